/*
 * Reads picture files and draws them in a label that keeps its own copy of the pixmap.
 * Picture::load() reports failures as AppError numbers, which let a caller tell a missing file
 * from other trouble.
 */
#include "platform/Picture.h"

#include "common/AppError.h"
#include "platform/FileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStyle>
#include <QMouseEvent>

namespace Picture {

QPixmap load(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString found = FileLookup::resolve(path);
    const QFileInfo info(found);
    if (!info.exists()) {
        // A missing file is split in two: the error is PathNotFound when its folder is missing
        // too, otherwise FileNotFound.
        if (!info.absoluteDir().exists())
            throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Kansiota ei löydy: %1").arg(path));
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Tiedostoa ei löydy: %1").arg(path));
    }
    QImageReader reader(found);
    const QImage image = reader.read();
    if (image.isNull())
        throw AppError(ErrorNumber::InvalidPicture, QStringLiteral("Tiedosto ei ole kuva: %1").arg(path));
    return QPixmap::fromImage(image);
}

} // namespace Picture

ImageBox::ImageBox(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

void ImageBox::setPicture(const QPixmap& p)
{
    m_picture = p;
    setPixmap(p);
    // A null picture leaves the label without content, and paintEvent() then draws just the frame.
    if (p.isNull())
        clear();
}

void ImageBox::paintEvent(QPaintEvent* event)
{
    // Calls QFrame and skips QLabel on purpose: QLabel would draw the pixmap greyed in a disabled
    // window.
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QRect area = contentsRect();
    if (hasScaledContents()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(area, m_picture);
    } else {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        p.drawPixmap(QStyle::alignedRect(layoutDirection(), alignment(), size, area), m_picture);
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onDoubleClick) {
        event->accept();
        onDoubleClick();
        return;
    }
    QLabel::mouseDoubleClickEvent(event);
}
