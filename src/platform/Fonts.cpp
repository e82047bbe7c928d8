/*
 * Maps two old font names to free substitutes, once per process, and builds the fonts and the icon
 * on request. The font functions still name the old family, so the mapping decides what is drawn
 * where that family is missing.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>

namespace Fonts {

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

QFont dialogFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

QFont boldLabelFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/icon.png"));
    // Both files go into one icon, so Qt can pick the better size for each use.
    icon.addFile(QStringLiteral(":/pictures/icon16.png"));
    return icon;
}

} // namespace Fonts
