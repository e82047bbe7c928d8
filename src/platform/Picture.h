#pragma once
// Pictures: the loader that reads a picture file, and the image control that
// shows a picture drawn stretched over its whole area.

#include <QLabel>
#include <QPixmap>

#include <functional>

namespace Picture {
// The empty path gives an empty picture; a missing file fails with AppError 53,
// a missing folder with 76, a file that holds no picture with 481.
QPixmap load(const QString& path);
} // namespace Picture

class ImageBox : public QLabel {
public:
    explicit ImageBox(QWidget* parent = nullptr);
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return m_picture; }
    // A picture, or the empty one, was given since the box was made.
    bool pictureGiven() const { return m_given; }
    // false: drawn at its own size, not stretched
    void setStretch(bool on) { setScaledContents(on); }

    // Runs on a double-click with the left button.
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A picture keeps its colours when its window is disabled.
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_given = false;
};
