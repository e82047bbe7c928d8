/*
 * Turns saved setting texts into the main window's colours and picture numbers. A stored text goes
 * through indexOf to a palette index, colour turns that index into a QColor, and ApplyGroupColour
 * puts it on the group's widgets. A result of 0 from either text lookup means that the text names
 * no choice.
 */
#include "appearance/Palette.h"

#include "appearance/Colours.h"
#include "appearance/MainWindowLook.h"
#include "common/SettingKeys.h"
#include "common/Twips.h"

#include <QWidget>

namespace ColourPalette {

namespace {
// A saved index is a position in this table, so moving or removing an entry changes what existing
// settings mean.
constexpr unsigned kColours[Count] = {
    0x00C0C0C0, 0x00808080, 0x00FFFFFF, 0x00C0C0FF, 0x008080FF, 0x000000FF, 0x00C0E0FF, 0x0080C0FF,
    0x000080FF, 0x00C0FFFF, 0x0080FFFF, 0x0000FFFF, 0x00C0FFC0, 0x0080FF80, 0x0000FF00, 0x00FFFFC0,
    0x00FFFF80, 0x00FFFF00, 0x00FFC0C0, 0x00FF8080, 0x00FF0000, 0x00FFC0FF, 0x00FF80FF, 0x00FF00FF,
    0x000000C0, 0x00000080, 0x00404080, 0x0000C0C0, 0x00008080, 0x0000C000, 0x00008000, 0x00C0C000,
    0x00808000, 0x00C00000, 0x00800000, 0x00800080, 0x00000000,
};
} // namespace

// The index must be 1 to Count and is not checked here, so a 0 from indexOf has to be caught
// first.
QColor colour(int index) { return bgr(kColours[index - 1]); }

// Comparing with the number's own spelling rejects near forms: "7" gives 7, but "07" and " 7" give
// 0.
int indexOf(const QString& text)
{
    for (int i = 1; i <= Count; ++i)
        if (text == QString::number(i))
            return i;
    return 0;
}

} // namespace ColourPalette

QString groupKey(ColourGroup g)
{
    switch (g) {
    case ColourGroup::FrameBackground: return SettingKey::FrameBackground;
    case ColourGroup::FrameText: return SettingKey::FrameText;
    case ColourGroup::FieldBackground: return SettingKey::FieldBackground;
    case ColourGroup::FieldText: return SettingKey::FieldText;
    case ColourGroup::LabelText: return SettingKey::LabelText;
    case ColourGroup::CardFileBackground: return SettingKey::CardFileBackground;
    }
    return {};
}

void ApplyGroupColour(const MainWindowLook& w, ColourGroup g, const QColor& c)
{
    const bool background = g == ColourGroup::FrameBackground || g == ColourGroup::FieldBackground
                         || g == ColourGroup::CardFileBackground;
    for (QWidget* member : w.groupMembers(g)) {
        if (background)
            Colours::setBackColor(member, c);
        else
            Colours::setForeColor(member, c);
    }
}

namespace BackgroundChoice {

int builtIn(const QString& choice)
{
    for (int i = 1; i <= 5; ++i)
        if (choice == QString::number(i))
            return i;
    return 0;
}

} // namespace BackgroundChoice
