#pragma once
// The fonts the windows are drawn in, and the program's icon. The old font
// names are kept and mapped once to free fonts of the same kind.

#include <QFont>
#include <QIcon>

namespace Fonts {
void install();        // font substitutes and the program's pictures; idempotent
QFont dialogFont();    // "MS Sans Serif" 8.25
QFont boldLabelFont(); // "MS Sans Serif" 9.75 bold
QIcon programIcon();
} // namespace Fonts
