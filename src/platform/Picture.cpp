#include "platform/Picture.h"

#include "common/AppError.h"
#include "platform/FileLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <optional>

namespace {

qint64 littleEndian(const QByteArray& d, int at, int bytes, bool isSigned = false)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(d.at(at + i));
    if (isSigned && bytes == 2)
        return qint16(v);
    if (isSigned && bytes == 4)
        return qint32(v);
    return v;
}

// What the headers of a bitmap file say about its pixel data.
struct BitmapLayout {
    qint64 width = 0;
    qint64 height = 0; // rows, top-down or bottom-up
    qint64 bits = 0;
    qint64 compression = 0;
    qint64 pixelStart = 0; // where Qt's reader takes the first row from

    bool uncompressed() const { return compression == 0 || compression == 3; } // plain, or bit fields
    bool runLengthCoded() const { return compression == 1 || compression == 2; }
    // The end of the pixel data of an uncompressed picture.
    qint64 pixelEnd() const { return pixelStart + (width * bits + 31) / 32 * 4 * height; }
};

std::optional<BitmapLayout> bitmapLayout(const QByteArray& d)
{
    if (d.size() < 26 || !d.startsWith("BM"))
        return std::nullopt;
    const qint64 offBits = littleEndian(d, 10, 4, true);
    const qint64 headerSize = littleEndian(d, 14, 4);
    BitmapLayout b;
    qint64 colours = 0;
    int entry = 4;
    if (headerSize == 12) { // the oldest header: 16-bit sizes, no compression
        b.width = littleEndian(d, 18, 2);
        b.height = littleEndian(d, 20, 2, true);
        b.bits = littleEndian(d, 24, 2);
        entry = 3;
    } else if (headerSize >= 40 && d.size() >= 54) {
        b.width = littleEndian(d, 18, 4, true);
        b.height = littleEndian(d, 22, 4, true);
        b.bits = littleEndian(d, 28, 2);
        b.compression = littleEndian(d, 30, 4);
        colours = littleEndian(d, 46, 4);
    } else {
        return std::nullopt;
    }
    b.height = qAbs(b.height);
    if (b.bits <= 8)
        colours = colours ? colours : qint64(1) << b.bits;
    else
        colours = 0;
    // Qt's reader takes the colour table right after the first 40 bytes of a
    // longer header, and the rows from the data offset unless that points
    // back into what it has read already.
    const qint64 afterColours = 14 + qMin<qint64>(headerSize, 40) + colours * entry;
    b.pixelStart = offBits > afterColours ? offBits : afterColours;
    return b;
}

// Reads the picture in an open file; null when it holds none. A bitmap whose
// rows run past the end of the file is no picture: Qt's reader would leave the
// missing rows as whatever memory the picture was given. Run-length coding may
// leave pixels uncoded on purpose, so such a picture is read into one that
// starts as colour 0 everywhere.
QImage readPicture(QFile& file)
{
    QImageReader reader(&file);
    QImage image;
    if (reader.format() == "bmp") {
        if (const std::optional<BitmapLayout> b = bitmapLayout(file.peek(54))) {
            if (b->uncompressed() && file.size() < b->pixelEnd())
                return {};
            const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            if (b->runLengthCoded() && b->width > 0 && b->width * b->height <= limit) {
                image = QImage(int(b->width), int(b->height), QImage::Format_Indexed8);
                image.fill(0); // the reader fills a picture of its size and format in place
            }
        }
    }
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

namespace Picture {

QPixmap load(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString found = FileLookup::resolve(path);
    const QFileInfo info(found);
    if (!info.exists()) {
        if (!info.absoluteDir().exists())
            throw AppError(ErrorNumber::PathNotFound, QStringLiteral("Kansiota ei löydy: %1").arg(path));
        throw AppError(ErrorNumber::FileNotFound, QStringLiteral("Tiedostoa ei löydy: %1").arg(path));
    }
    QFile file(found);
    const QImage image = file.open(QIODevice::ReadOnly) ? readPicture(file) : QImage();
    if (image.isNull())
        throw AppError(ErrorNumber::InvalidPicture, QStringLiteral("Tiedosto ei ole kuva: %1").arg(path));
    return QPixmap::fromImage(image);
}

} // namespace Picture

ImageBox::ImageBox(QWidget* parent) : QLabel(parent) { setScaledContents(true); }

void ImageBox::setPicture(const QPixmap& p)
{
    m_picture = p;
    m_given = true;
    setPixmap(p);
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
