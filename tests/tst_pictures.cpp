// The built-in pictures: the exact BMP layout the backgrounds and the splash
// are stored in, and that every picture loads at its size.
#include "pictures.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <cstdlib>

namespace {

// Reads an unsigned little-endian number of up to four bytes. There is no range check here, so the
// caller must know that offset + bytes lies within the data.
quint32 le(const QByteArray &data, int offset, int bytes)
{
    quint32 v = 0;
    // Goes from the last byte, the most significant, down to the first: bytes 28 00 00 00 (hex)
    // give 40. The quint8 cast keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(data.at(offset + i));
    return v;
}

// Brings palette and 24-bit pictures to one pixel format and averages them down to 32 x 24, so
// that a comparison sees broad areas of colour and not single pixels. The backgrounds are all 4:3,
// so ignoring the aspect ratio distorts none of them.
QImage thumbnail(const QString &name)
{
    return QImage(name).convertToFormat(QImage::Format_RGB32).scaled(32, 24, Qt::IgnoreAspectRatio,
                                                                      Qt::SmoothTransformation);
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the test slots, which then read the pictures under ":/pictures/".
    void initTestCase() { nvInitPictures(); }

    void bitmapLayout_data()
    {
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
        // The two headers take 54 bytes. Stopping here on a shorter file keeps the le() calls
        // below within the data, as the last of them ends at byte 50.
        QVERIFY(d.size() > 54);

        // A row is padded to a multiple of four bytes, and the integer division does the rounding:
        // 400 pixels of 24 bits are 9600 bits, (9600 + 31) / 32 = 300, times 4 = 1200 bytes.
        const int rowBytes = (width * bits + 31) / 32 * 4;
        // File header, info header and four bytes for each palette entry: 40 entries put the
        // pixels at 54 + 160 = 214, and no palette puts them at 54.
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
        // The count must be written out even for a full palette of 256.
        QCOMPARE(le(d, 46, 4), quint32(entries));
        // Exactly the table and the padded rows, nothing missing or extra.
        QCOMPARE(d.size(), offBits + rowBytes * height);

        // Only palette pictures hold indices. With 256 entries no byte can be too large, so the
        // loop can fail only for bg1, bg2 and bg4.
        if (bits == 8) {
            for (int row = 0; row < height; ++row) {
                // Rows are taken in file order, bottom-up, so row 0 in the failure text is the
                // lowest line of the picture.
                const char *pixels = d.constData() + offBits + row * rowBytes;
                for (int x = 0; x < width; ++x)
                    if (quint8(pixels[x]) >= entries)
                        QFAIL(qPrintable(QStringLiteral("index %1 at row %2, column %3")
                                             .arg(quint8(pixels[x])).arg(row).arg(x)));
            }
        }
    }

    void picturesLoad_data()
    {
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
        // Taking b from a + 1 compares each of the ten pairs once and no picture with itself.
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b) {
                qint64 sum = 0;
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 32; ++x) {
                        const QRgb p = thumbs[a].pixel(x, y), q = thumbs[b].pixel(x, y);
                        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                               std::abs(qBlue(p) - qBlue(q));
                    }
                // The mean over 768 pixels with three channels each, on a scale of 0 to 255. To
                // pass, a pair needs a sum above 23040.
                const double mean = double(sum) / (32 * 24 * 3);
                QVERIFY2(mean > 10, qPrintable(QStringLiteral("bg%1 and bg%2 differ by %3 on average")
                                                   .arg(a + 1).arg(b + 1).arg(mean)));
            }
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
