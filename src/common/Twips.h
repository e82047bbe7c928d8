#pragma once
// Positions and colours as the windows are laid out: twips (1/1440 inch) at
// 96 dots per inch, and colours as 0x00BBGGRR with red in the lowest byte.

#include <QColor>
#include <QRect>

constexpr int px(int twips) { return (twips + 7) / 15; }

inline QRect twipRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline QColor bgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
