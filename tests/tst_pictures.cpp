// The built-in pictures: the exact BMP layout the backgrounds and the splash
// are stored in, and that every picture loads at its size. The picture loader
// of the user's own picture: the bitmaps it reads, and the damaged ones it
// refuses rather than showing memory that no file filled.
#include "common/AppError.h"
#include "platform/Picture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <cstring>

namespace {

quint32 le(const QByteArray& data, int offset, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(data.at(offset + i));
    return v;
}

QImage thumbnail(const QString& name)
{
    return QImage(name)
        .convertToFormat(QImage::Format_RGB32)
        .scaled(32, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void putLe(QByteArray& d, int value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        d.append(char((quint32(value) >> (8 * i)) & 0xFF));
}

// A bitmap file: file header, a 40-byte information header (or the 12-byte
// one of the oldest bitmaps), the colour table and the pixel data as given.
// A negative height stores the rows top-down.
QByteArray bitmap(int width, int height, int bits, int compression, const QList<QRgb>& colours,
                  const QByteArray& pixels, bool coreHeader = false)
{
    const int headerSize = coreHeader ? 12 : 40;
    const int entry = coreHeader ? 3 : 4;
    const int offBits = 14 + headerSize + entry * int(colours.size());
    QByteArray d("BM");
    putLe(d, offBits + int(pixels.size()), 4);
    putLe(d, 0, 4);
    putLe(d, offBits, 4);
    putLe(d, headerSize, 4);
    if (coreHeader) {
        putLe(d, width, 2);
        putLe(d, height, 2);
        putLe(d, 1, 2);
        putLe(d, bits, 2);
    } else {
        putLe(d, width, 4);
        putLe(d, height, 4);
        putLe(d, 1, 2);
        putLe(d, bits, 2);
        putLe(d, compression, 4);
        putLe(d, int(pixels.size()), 4);
        putLe(d, 2835, 4);
        putLe(d, 2835, 4);
        putLe(d, int(colours.size()), 4);
        putLe(d, 0, 4);
    }
    for (QRgb c : colours) {
        d.append(char(qBlue(c)));
        d.append(char(qGreen(c)));
        d.append(char(qRed(c)));
        if (!coreHeader)
            d.append('\0');
    }
    return d + pixels;
}

// Rows of 24-bit pixels (blue, green, red), each padded to four bytes.
QByteArray rows24(const QList<QList<QRgb>>& rows)
{
    QByteArray d;
    for (const QList<QRgb>& row : rows) {
        for (QRgb c : row) {
            d.append(char(qBlue(c)));
            d.append(char(qGreen(c)));
            d.append(char(qRed(c)));
        }
        while (d.size() % 4)
            d.append('\0');
    }
    return d;
}

const QRgb red = qRgb(220, 20, 30), green = qRgb(10, 200, 40), blue = qRgb(30, 40, 210), white = qRgb(255, 255, 255),
           black = qRgb(0, 0, 0);

// The pixels of a picture, row by row from the top.
QList<QList<QRgb>> pixelsOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QList<QList<QRgb>> out;
    for (int y = 0; y < rgb.height(); ++y) {
        QList<QRgb> row;
        for (int x = 0; x < rgb.width(); ++x)
            row << (rgb.pixel(x, y) | 0xFF000000u);
        out << row;
    }
    return out;
}

using Pixels = QList<QList<QRgb>>;

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void bitmapLayout_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("entries");
        QTest::newRow("bg1") << "bg1.bmp" << 640 << 480 << 8 << 40;
        QTest::newRow("bg2") << "bg2.bmp" << 640 << 480 << 8 << 79;
        QTest::newRow("bg3") << "bg3.bmp" << 400 << 300 << 24 << 0;
        QTest::newRow("bg4") << "bg4.bmp" << 640 << 480 << 8 << 214;
        QTest::newRow("bg5") << "bg5.bmp" << 640 << 480 << 8 << 256;
        QTest::newRow("splash") << "splash.bmp" << 640 << 480 << 8 << 256;
        // clang-format on
    }

    void bitmapLayout()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bits);
        QFETCH(int, entries);
        QFile file(":/pictures/" + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray d = file.readAll();
        QVERIFY(d.size() > 54);

        const int rowBytes = (width * bits + 31) / 32 * 4;
        const int offBits = 14 + 40 + 4 * entries;
        QCOMPARE(d.left(2), QByteArray("BM"));
        QCOMPARE(le(d, 2, 4), quint32(d.size()));
        QCOMPARE(le(d, 10, 4), quint32(offBits));
        QCOMPARE(le(d, 14, 4), 40u);
        QCOMPARE(le(d, 18, 4), quint32(width));
        QCOMPARE(le(d, 22, 4), quint32(height)); // positive: bottom-up
        QCOMPARE(le(d, 26, 2), 1u);
        QCOMPARE(le(d, 28, 2), quint32(bits));
        QCOMPARE(le(d, 30, 4), 0u);
        QCOMPARE(le(d, 46, 4), quint32(entries));
        // Exactly the table and the padded rows, nothing missing or extra.
        QCOMPARE(d.size(), offBits + rowBytes * height);

        if (bits == 8) {
            for (int row = 0; row < height; ++row) {
                const char* pixels = d.constData() + offBits + row * rowBytes;
                for (int x = 0; x < width; ++x)
                    if (quint8(pixels[x]) >= entries)
                        QFAIL(qPrintable(
                            QStringLiteral("index %1 at row %2, column %3").arg(quint8(pixels[x])).arg(row).arg(x)));
            }
        }
    }

    void picturesLoad_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // False only leaves out the transparency checks; it does not claim that the picture is
        // opaque.
        QTest::addColumn<bool>("transparent");
        QTest::newRow("bg1") << "bg1.bmp" << QSize(640, 480) << false;
        QTest::newRow("bg2") << "bg2.bmp" << QSize(640, 480) << false;
        QTest::newRow("bg3") << "bg3.bmp" << QSize(400, 300) << false;
        QTest::newRow("bg4") << "bg4.bmp" << QSize(640, 480) << false;
        QTest::newRow("bg5") << "bg5.bmp" << QSize(640, 480) << false;
        QTest::newRow("splash") << "splash.bmp" << QSize(640, 480) << false;
        for (int i = 1; i <= 9; ++i) {
            const QString name = QStringLiteral("toolbar%1.png").arg(i);
            QTest::newRow(qPrintable(name)) << name << QSize(48, 38) << true;
        }
        QTest::newRow("cardfile") << "cardfile.png" << QSize(101, 89) << true;
        QTest::newRow("icon") << "icon.png" << QSize(32, 32) << false;
        QTest::newRow("icon16") << "icon16.png" << QSize(16, 16) << false;
        QTest::newRow("tipicon") << "tipicon.png" << QSize(32, 32) << true;
        // clang-format on
    }

    void picturesLoad()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, transparent);
        const QImage image(":/pictures/" + name);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), size);
        if (transparent) {
            // Drawn on a see-through ground, with something opaque on it.
            QVERIFY(image.hasAlphaChannel());
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            bool opaque = false;
            for (int y = 0; y < image.height() && !opaque; ++y)
                for (int x = 0; x < image.width() && !opaque; ++x)
                    opaque = qAlpha(image.pixel(x, y)) == 255;
            QVERIFY(opaque);
        }
    }

    // The five backgrounds are clearly different pictures, not variations of one.
    void backgroundsDiffer()
    {
        QList<QImage> thumbs;
        for (int i = 1; i <= 5; ++i)
            thumbs << thumbnail(QStringLiteral(":/pictures/bg%1.bmp").arg(i));
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b) {
                qint64 sum = 0;
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const QRgb p = thumbs[a].pixel(x, y), q = thumbs[b].pixel(x, y);
                        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                             + std::abs(qBlue(p) - qBlue(q));
                    }
                const double mean = double(sum) / (32 * 24 * 3);
                QVERIFY2(mean > 10,
                         qPrintable(
                             QStringLiteral("bg%1 and bg%2 differ by %3 on average").arg(a + 1).arg(b + 1).arg(mean)));
            }
    }

    // Bitmaps as other programs write them load as they are: bottom-up and
    // top-down rows, a colour table, 1, 8 and 24 bits, the oldest header, and
    // run-length coding, whose pixels that no run covers are colour 0.
    void ownBitmapsLoad_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Pixels>("pixels");
        const Pixels twoRows{{red, green, blue}, {white, black, red}};
        QTest::newRow("24 bits, bottom-up")
            << bitmap(3, 2, 24, 0, {}, rows24({twoRows[1], twoRows[0]})) << twoRows;
        QTest::newRow("24 bits, top-down") << bitmap(3, -2, 24, 0, {}, rows24(twoRows)) << twoRows;
        QTest::newRow("24 bits, oldest header")
            << bitmap(3, 2, 24, 0, {}, rows24({twoRows[1], twoRows[0]}), true) << twoRows;
        QTest::newRow("8 bits, colour table")
            << bitmap(3, 2, 8, 0, {red, green, blue}, QByteArray("\x02\x02\x01\0\0\x01\x02\0", 8))
            << Pixels{{red, green, blue}, {blue, blue, green}};
        QTest::newRow("1 bit") << bitmap(2, 2, 1, 0, {black, white}, QByteArray("\x80\0\0\0\x40\0\0\0", 8))
                               << Pixels{{black, white}, {white, black}};
        // Row 0 (the bottom) is a run of four of colour 2, then the end of the
        // picture: the top row is not coded.
        QTest::newRow("8 bits, run-length coded, ended early")
            << bitmap(4, 2, 8, 1, {green, red, blue}, QByteArray("\x04\x02\0\x01", 4))
            << Pixels{{green, green, green, green}, {blue, blue, blue, blue}};
        QTest::newRow("8 bits, run-length coded, cut short")
            << bitmap(4, 2, 8, 1, {green, red, blue}, QByteArray("\x02\x01", 2))
            << Pixels{{green, green, green, green}, {red, red, green, green}};
        // clang-format on
    }

    void ownBitmapsLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(Pixels, pixels);
        QTemporaryDir dir;
        const QString path = dir.filePath("oma.bmp");
        QVERIFY(writeFile(path, file));
        // Memory that the loader is given has held other pictures before.
        for (int round = 0; round < 8; ++round) {
            {
                QImage junk(pixels.at(0).size(), int(pixels.size()), QImage::Format_Indexed8);
                std::memset(junk.bits(), 0x5A, size_t(junk.sizeInBytes()));
            }
            const QPixmap p = Picture::load(path);
            QCOMPARE(pixelsOf(p.toImage()), pixels);
        }
    }

    // A bitmap whose pixel data is shorter than its header says holds no
    // whole picture: refused as a file that is no picture, not shown with
    // whatever memory the missing rows would have come from.
    void damagedBitmapsAreRefused_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("file");
        const QByteArray full = bitmap(3, 2, 24, 0, {}, rows24({{red, green, blue}, {white, black, red}}));
        QTest::newRow("last byte missing") << full.left(full.size() - 1);
        QTest::newRow("last row missing") << full.left(full.size() - 12);
        QTest::newRow("no pixel data") << full.left(54);
        QTest::newRow("top-down, cut") << bitmap(3, -2, 24, 0, {}, rows24({{red, green, blue}}));
        QTest::newRow("8 bits, cut") << bitmap(3, 2, 8, 0, {red, green, blue}, QByteArray("\x02\x02\x01\0", 4));
        QTest::newRow("oldest header, cut") << bitmap(3, 2, 24, 0, {}, rows24({{red, green, blue}}), true);
        QTest::newRow("640 x 480 header, 2000 bytes of pixels")
            << bitmap(640, 480, 24, 0, {}, QByteArray(2000, '\x7f'));
        const QByteArray table = bitmap(3, 2, 8, 0, {red, green, blue}, QByteArray("\x02\x02\x01\0\0\x01\x02\0", 8));
        QTest::newRow("colour table cut") << table.left(14 + 40 + 6);
        QTest::newRow("header cut") << full.left(30);
        // clang-format on
    }

    void damagedBitmapsAreRefused()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath("vioittunut.bmp");
        QVERIFY(writeFile(path, file));
        try {
            const QPixmap p = Picture::load(path);
            QFAIL(qPrintable(QStringLiteral("loaded as %1 x %2").arg(p.width()).arg(p.height())));
        } catch (const AppError& e) {
            QCOMPARE(e.number(), ErrorNumber::InvalidPicture);
        }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
