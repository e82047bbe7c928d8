#pragma once
// The two colour properties of a control as the windows set them: the
// background colour and the text colour.

class QColor;
class QWidget;

namespace Colours {
void setBackColor(QWidget* w, const QColor& c);
void setForeColor(QWidget* w, const QColor& c);
QColor backColor(const QWidget* w);
QColor foreColor(const QWidget* w);
} // namespace Colours
