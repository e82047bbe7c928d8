/*
 * Maps colour numbers to colours and colour groups to the main window's controls. A number held as
 * text goes through indexOf and then colour, and ApplyGroupColour paints the result on the
 * controls that groupMembers lists for the group. Separately, builtIn tells the numbered
 * background choices from other text.
 */
#include "appearance/Palette.h"

#include "app/Form1.h"
#include "appearance/Colours.h"
#include "cards/CardFields.h"
#include "common/Twips.h"
#include "platform/Picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace ColourPalette {

namespace {
// The position is the colour's number, counted from 1: number 3 is 0x00FFFFFF. Reordering entries
// changes what an existing number selects.
constexpr unsigned kColours[Count] = {
    0x00C0C0C0, 0x00808080, 0x00FFFFFF, 0x00C0C0FF, 0x008080FF, 0x000000FF, 0x00C0E0FF, 0x0080C0FF, 0x000080FF,
    0x00C0FFFF, 0x0080FFFF, 0x0000FFFF, 0x00C0FFC0, 0x0080FF80, 0x0000FF00, 0x00FFFFC0, 0x00FFFF80, 0x00FFFF00,
    0x00FFC0C0, 0x00FF8080, 0x00FF0000, 0x00FFC0FF, 0x00FF80FF, 0x00FF00FF, 0x000000C0, 0x00000080, 0x00404080,
    0x0000C0C0, 0x00008080, 0x0000C000, 0x00008000, 0x00C0C000, 0x00808000, 0x00C00000, 0x00800000, 0x00800080,
    0x00000000,
};
} // namespace

// The index must be 1 to Count and is not checked here. indexOf returns 0 for no match, so rule
// that out before calling.
QColor colour(int index)
{
    return bgr(kColours[index - 1]);
}

// Compares with the plain decimal form, so "7" gives 7, while "07", " 7" and an empty text give 0.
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
    case ColourGroup::FrameBackground: return QStringLiteral("Kehysten Taustaväri");
    case ColourGroup::FrameText: return QStringLiteral("Kehysten Teksti");
    case ColourGroup::FieldBackground: return QStringLiteral("Kenttien Tausta");
    case ColourGroup::FieldText: return QStringLiteral("Kenttien Teksti");
    case ColourGroup::LabelText: return QStringLiteral("Tekstin Väri");
    case ColourGroup::CardFileBackground: return QStringLiteral("Kortiston Tausta");
    }
    // Reached only by a value outside the enumeration. With no default label, compilers can warn
    // when a new group lacks a case.
    return {};
}

// A control added to the main window takes a group's colour only if it is listed here.
QList<QWidget*> groupMembers(const Form1& f, ColourGroup g)
{
    switch (g) {
    case ColourGroup::FrameBackground:
    case ColourGroup::FrameText:
        // Background and text share this list; ApplyGroupColour picks which of the two colours to
        // set.
        return {f.OptionEtunimi,    f.Option2nimi,     f.OptionSukunimi,   f.OptionSyntymäpäivä, f.OptionKotinumero,
                f.OptionTyönumero,  f.OptionMatkapuhelin, f.OptionFax,     f.OptionHakulaite,    f.OptionSähköposti,
                f.OptionKotiosoite, f.OptionTyöosoite, f.OptionKaikki,     f.FrameMitäEtsitään,  f.FrameLista};
    case ColourGroup::FieldBackground:
    case ColourGroup::FieldText:
        return {f.txtEtunimi,   f.txt2nimi,       f.txtSukunimi,    f.txtSyntymäpäivä, f.txtKotinumero,
                f.txtTyönumero, f.txtMatkaPuhelin, f.txtFax,        f.txtHakulaite,    f.txtSähköposti,
                f.txtSähköposti2, f.txtKotiosoite, f.txttyöosoite,  f.txtKello1,       f.txtKello2};
    case ColourGroup::LabelText:
        return {f.LabelEtunimi,    f.Label2nimi,       f.LabelSukunimi,   f.LabelSyntymäpäivä, f.LabelKotinumero,
                f.Labeltyönumero,  f.LabelMatkapuhelin, f.LabelFax,       f.LabelHakulaite,    f.LabelSähköposti,
                f.LabelSähköposti2, f.LabelKotiosoite, f.LabelTyöosoite,  f.LabelViiva,        f.lblKorttejaYhteensä};
    case ColourGroup::CardFileBackground:
        return {static_cast<QWidget*>(f.Picture1)};
    }
    return {};
}

void ApplyGroupColour(const Form1& f, ColourGroup g, const QColor& c)
{
    // A new background group must be added here too, or its colour would be set as text colour.
    const bool background = g == ColourGroup::FrameBackground || g == ColourGroup::FieldBackground
        || g == ColourGroup::CardFileBackground;
    for (QWidget* w : groupMembers(f, g)) {
        if (background)
            Colours::setBackColor(w, c);
        else
            Colours::setForeColor(w, c);
    }
}

namespace BackgroundChoice {

// Gives 1 to 5 for exactly those texts and 0 for anything else, such as "6" or a file name.
int builtIn(const QString& choice)
{
    for (int i = 1; i <= 5; ++i)
        if (choice == QString::number(i))
            return i;
    return 0;
}

} // namespace BackgroundChoice
