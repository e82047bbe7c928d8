#pragma once
// The 37 colours the user can give the main window's colour groups, the six
// groups, and the background choice.

#include <QColor>
#include <QList>
#include <QString>

class MainWindowLook;

namespace ColourPalette {
inline constexpr int Count = 37;
QColor colour(int index); // 1 to 37
// The index that a stored text names: exactly "1" to "37"; 0 for anything else.
int indexOf(const QString& text);
} // namespace ColourPalette

enum class ColourGroup { FrameBackground, FrameText, FieldBackground, FieldText, LabelText, CardFileBackground };

// The group's setting key.
QString groupKey(ColourGroup g);
// Gives every member of the group on the main window the colour, in the
// group's order, through the group's one property.
void ApplyGroupColour(const MainWindowLook& w, ColourGroup g, const QColor& c);

namespace BackgroundChoice {
// "1" to "5": the built-in picture; 0 for any other text.
int builtIn(const QString& choice);
inline const QString None = QStringLiteral("Ei Mitään");
inline const QString Own = QStringLiteral("Oma Kuva");
} // namespace BackgroundChoice
