// Qt's own windows speak Finnish: the catalogue that the program loads at start
// is there and reaches what Qt draws itself (a field's context menu, the
// preview's toolbar, the print and file dialogs), whatever the machine's locale.
#include "platform/QtFinnish.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTest>

#include <memory>

class TestFinnish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // a machine set to English
        QVERIFY2(QtFinnish::install(),
                 "qtbase_fi.qm is missing (tools/install-deps.sh installs qt6-translations-l10n)");
        QCOMPARE(QLocale().language(), QLocale::Finnish);
    }

    void qtTexts_data()
    {
        // clang-format off
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("finnish");
        QTest::newRow("print dialog") << "QPrintDialog" << "Print" << "Tulosta";
        QTest::newRow("print dialog options") << "QPrintDialog" << "&Options >>" << "&Asetukset >>";
        QTest::newRow("preview caption") << "QPrintPreviewDialog" << "Print Preview" << "Tulostuksen esikatselu";
        QTest::newRow("file dialog folder") << "QFileDialog" << "Look in:" << "Lähde:";
        QTest::newRow("file dialog open") << "QFileDialog" << "&Open" << "&Avaa";
        QTest::newRow("page set-up margins") << "QPageSetupWidget" << "Margins" << "Reunukset";
        // clang-format on
    }

    void qtTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QFETCH(QString, finnish);
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData()), finnish);
    }

    // A card field's right-click menu.
    void fieldContextMenu()
    {
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                texts.append(a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
        QCOMPARE(texts,
                 (QStringList{"Kumoa", "Tee uudelleen", "Leikkaa", "Kopioi", "Liitä", "Poista", "Valitse kaikki"}));
    }

    // The preview's toolbar.
    void previewToolbar()
    {
        QPrintPreviewDialog preview;
        QStringList texts;
        for (const QAction* a : preview.findChildren<QAction*>())
            texts.append(a->text());
        for (const char* finnish : {"Tulosta", "Seuraava sivu", "Edellinen sivu", "Sovita leveys"})
            QVERIFY2(texts.contains(finnish), qPrintable(texts.join(", ")));
        for (const char* english : {"Print", "Next page", "Previous page", "Fit width"})
            QVERIFY2(!texts.contains(english), english);
    }
};

QTEST_MAIN(TestFinnish)
#include "tst_finnish.moc"
