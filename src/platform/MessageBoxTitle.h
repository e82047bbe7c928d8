#pragma once
// A message box as wide as its title needs. The window manager draws the
// title in a font of its own, often bolder and wider than the program's,
// beside the window's icon and buttons, and cuts a title that does not fit
// ("Tiet... asta"); Qt sizes a message box by its text and buttons.

#include <QString>

class QMessageBox;

namespace MessageBoxTitle {
// The width of a window whose title bar shows `title` whole.
int neededWidth(const QString& title);
// Makes the box at least that wide. Call it when the box is otherwise set up.
void fit(QMessageBox& box);
} // namespace MessageBoxTitle
