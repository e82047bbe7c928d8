// The lists: which list each option prints, preview or printer from the
// setting, the report control's failures as virhe shows them, the template
// format, the Finnish order, the pages and the preview window, and the
// printer set-up. This program sees no printer at all (CUPS is pointed at a
// server that is not there); printing on a real printer is in tst_print.
#include "app/Form1.h"
#include "cards/CardFields.h"
#include "cards/CardList.h"
#include "cards/ListReports.h"
#include "common/AppError.h"
#include "platform/ReportControl.h"
#include "platform/ReportErrors.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "platform/ReportTemplate.h"
#include "platform/SharedPrinter.h"
#include "testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

namespace {

// Before anything asks CUPS: no printer in this program.
const bool kNoPrinter = [] {
    // This initialiser runs before main, so the variable is in the environment before the
    // application object exists and before anything can look for printers. Moved into initTestCase
    // it would come after the application is built, when a printer lookup may already have used
    // the machine's own server.
    qputenv("CUPS_SERVER", "/nonexistent/nimivakka-test/cups.sock");
    return true;
}();

using CardTable::Values;
using Settings = std::vector<std::pair<QString, QString>>;

// Puts the program's own report templates beside the card file of a test folder. It can be called
// again on the same folder, which is how failuresReachVirhe mends a template it has spoilt. A
// QVERIFY that fails here returns from this helper only: the test is marked failed, but the caller
// goes on.
void copyTemplates(const TestFolder& folder)
{
    const QDir data(QStringLiteral(NV_SOURCE_DIR "/data"));
    for (const QString& name : data.entryList({QStringLiteral("*.rpt")}, QDir::Files)) {
        // QFile::copy refuses to overwrite, so an earlier copy has to go first. The result of
        // remove is left unread because on the first call there is nothing to remove.
        QFile::remove(folder.file(name));
        QVERIFY(QFile::copy(data.filePath(name), folder.file(name)));
    }
}

// Replaces the whole content: Truncate drops what a longer old file would leave after the new
// text. As in copyTemplates, a failed check leaves this helper only.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A card with every field filled, each value its own.
Values fullCard(const QString& etunimi, const QString& sukunimi, const QString& toinen, int n)
{
    Values v{};
    // The number ends or begins the values, so two cards with different n share no detail value: n
    // = 1 gives 2.3.1970, 7.41 and Kotitie 1, n = 2 gives 3.3.1970, 7.42 and Kotitie 2. A test can
    // then search a page's text for one card's value. Large numbers are allowed, since the values
    // are plain text: n = 40 gives 41.3.1970.
    const QString k = QString::number(n);
    v[CardTable::Etunimi] = etunimi;
    v[CardTable::Toinennnimi] = toinen;
    v[CardTable::Sukunimi] = sukunimi;
    v[CardTable::Syntymäpäivä] = QStringLiteral("%1.3.1970").arg(n + 1);
    v[CardTable::Kotinumero] = QStringLiteral("09 100 10") + k;
    v[CardTable::Työnumero] = QStringLiteral("09 200 20") + k;
    v[CardTable::Kello1] = QStringLiteral("7.4") + k;
    v[CardTable::Kello2] = QStringLiteral("16.1") + k;
    v[CardTable::Matkapuhelin] = QStringLiteral("040 300 30") + k;
    v[CardTable::Hakulaite] = QStringLiteral("0800 40") + k;
    v[CardTable::Fax] = QStringLiteral("09 500 50") + k;
    v[CardTable::Sähköposti] = QStringLiteral("koti%1@posti.fi").arg(k);
    v[CardTable::Sähköposti2] = QStringLiteral("tyo%1@posti.fi").arg(k);
    v[CardTable::Kotiosoite] = QStringLiteral("Kotitie ") + k;
    v[CardTable::Työosoite] = QStringLiteral("Työkatu ") + k;
    return v;
}

// All texts of all pages, in page order.
QStringList allTexts(const Report::ReportDocument& doc)
{
    QStringList out;
    for (const Report::ReportPage& p : doc.pages)
        out += p.texts();
    return out;
}

// Gives null when there is no report control, no preview, more than one preview or a window of
// another type, so a QVERIFY on the result also checks that exactly one preview is open.
ReportPreview* onlyPreview(Form1& f)
{
    if (!f.CrystalReport1)
        return nullptr;
    const QList<QWidget*> w = f.CrystalReport1->previews();
    return w.size() == 1 ? dynamic_cast<ReportPreview*>(w.first()) : nullptr;
}

// Runs lista and waits until the control has finished with it.
void runList(Form1& f)
{
    // lista only starts the work, and the control goes on from the event loop, which the QTRY
    // macro keeps turning until busy is false. Checks made straight after a bare lista would see
    // no preview yet. If the wait runs out, only this helper returns, and the caller's own checks
    // follow.
    f.lista();
    if (f.CrystalReport1)
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 20000);
}

// Closing alone does not finish a window: its deletion is deferred, and flushDeletes carries it
// out while the form still exists. previewWindow checks with a QPointer that a closed preview is
// really gone after these two steps.
void closePreviews(Form1& f)
{
    if (f.CrystalReport1)
        for (QWidget* w : f.CrystalReport1->previews())
            w->close();
    flushDeletes();
}

// A parsed template knows its columns by name. resolveColumns matches the names with the card
// columns and gives each item the index by which a row is read, so both steps come before any row
// goes through the template.
Report::ReportTemplate resolved(const QString& text)
{
    Report::ReportTemplate t = Report::parseTemplate(text);
    CardList::resolveColumns(t, CardList::columns());
    return t;
}

// n cards, every field filled, under 97 surnames.
std::vector<Values> manyCards(int n)
{
    // The surnames run from Suku0 to Suku96 and then start again, so card 97 is another Suku0,
    // while the first names Etu0, Etu1 and so on never repeat. The sort therefore has equal
    // surnames to settle by first name.
    std::vector<Values> cards;
    for (int i = 0; i < n; ++i)
        cards.push_back(fullCard(QStringLiteral("Etu%1").arg(i), QStringLiteral("Suku%1").arg(i % 97), "", i));
    return cards;
}

// While it lives, a list's work goes a row or a page a slice, so that how
// many slices it takes is the same on any machine.
struct SliceByRow {
    // SliceMs is shared by all controls, so the old value is kept and put back by the destructor.
    // That also works when a failed check leaves the test early; otherwise the tests after it
    // would run a row at a time. Zero does not stop the work, because a slice with no time left
    // still does one unit.
    SliceByRow() : m_was(ReportControl::SliceMs) { ReportControl::SliceMs = 0; }
    ~SliceByRow() { ReportControl::SliceMs = m_was; }

private:
    int m_was;
};

// Posts an event and lets the program take one turn of its event loop, five
// times, while the control is busy; returns how many of the events were
// handled while it still was. Work done in one go, rather than a slice a
// turn, leaves the control done before the last events come.
int eventsHandledWhileBusy(const ReportControl& control)
{
    // The result is 5 only if the control was busy in every one of the five turns. The caller
    // needs a SliceByRow and a list with more than five units of work left; with ordinary slices a
    // quick machine could finish sooner and give a lower count.
    int handled = 0;
    for (int i = 0; i < 5; ++i) {
        bool busyThen = false;
        // The queued call holds busyThen by reference, so it has to run in the processEvents just
        // below, before the variable ends with this round. If it is not handled there, busyThen
        // stays false and the round counts as nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { busyThen = control.busy(); }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        handled += busyThen ? 1 : 0;
    }
    return handled;
}

// Reads the template from the source tree and not from a test folder, so the layout tests need no
// window, no card file and no copied templates.
Report::ReportTemplate kaikkiTemplate()
{
    Report::ReportTemplate t = Report::loadTemplate(QStringLiteral(NV_SOURCE_DIR "/data/kaikki.rpt"));
    CardList::resolveColumns(t, CardList::columns());
    return t;
}

// The number of pages of a PDF that Qt wrote.
int pdfPages(const QString& path)
{
    // Counts page objects in the raw bytes, which works as long as their dictionaries stand
    // uncompressed in the file. The word boundary keeps the page tree out: in "/Type /Pages" an s
    // follows Page, so it does not match. Latin-1 turns each byte into one character, so binary
    // streams do no harm. An unreadable file gives -1, which no page count equals.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page\\b")));
}

// A scripted set-up that goes through the real dialog code.
class RealPrintSetup : public ScriptedModalCalls {
public:
    // The base call comes first so that the set-up is recorded before the message box that its
    // failure leads to, the order which printerSetupWithoutPrinter checks. The error from the real
    // code is not caught here and goes on to the form that asked for the dialog.
    void printSetup(int flags) override
    {
        ScriptedModalCalls::printSetup(flags); // recorded
        SharedPrinter::printSetup(flags);
    }
};

} // namespace

// The tests of the lists build a MainWindowFixture with its own folder and scripted modal calls,
// copy the templates there and run lista on the form. The tests of the template format, the order
// and the pages call Report and CardList directly and need no window. A slot ending in _data gives
// the rows for the slot it is named after.
class TestLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The tests of destination 1 and of the printer set-up expect the error for a missing
        // printer, so both Qt's view and the program's own are checked first. If a printer were
        // visible, those tests would fail, and some could put pages on paper. A failure here keeps
        // the other tests from running.
        QVERIFY(kNoPrinter);
        QVERIFY2(QPrinterInfo::defaultPrinter().isNull(), "this program must see no printer");
        QVERIFY(!SharedPrinter::hasDefaultPrinter());
    }

    // ------------------------------------------------------------ lista

    void listForEachOption_data()
    {
        // clang-format off
        QTest::addColumn<QString>("option");      // "" none of the ten chosen
        QTest::addColumn<QString>("reportFile");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("shown");    // detail columns the list shows beside the names
        using namespace CardTable;
        // These are the twelve columns from Syntymäpäivä to the end of the table, the same range
        // that the loop in listForEachOption goes through. A new card column has to be added here
        // too, or the Kaikki rows fail when its value is printed.
        const QList<int> all{Syntymäpäivä, Kotinumero, Työnumero, Kello1, Kello2, Matkapuhelin,
                             Hakulaite, Fax, Sähköposti, Sähköposti2, Kotiosoite, Työosoite};
        QTest::newRow("Kaikki") << "OptionKaikki" << "kaikki.rpt" << "Kaikki" << all;
        QTest::newRow("Syntymäpäivä") << "OptionSyntymäpäivä" << "syntymäpäivä.rpt" << "Syntymäpäivä"
                                      << QList<int>{Syntymäpäivä};
        QTest::newRow("Kotinumero") << "OptionKotinumero" << "kotinumero.rpt" << "Kotinumero"
                                    << QList<int>{Kotinumero};
        // A list may show more than the column it is named after: the work number comes with both
        // times, and the e-mail list below has both addresses.
        QTest::newRow("Työnumero") << "OptionTyönumero" << "työnumero.rpt" << "Työnumero"
                                   << QList<int>{Työnumero, Kello1, Kello2};
        QTest::newRow("Matkapuhelin") << "OptionMatkapuhelin" << "matkapuhelin.rpt" << "Matkapuhelin"
                                      << QList<int>{Matkapuhelin};
        QTest::newRow("Hakulaite") << "OptionHakulaite" << "hakulaite.rpt" << "Hakulaite" << QList<int>{Hakulaite};
        QTest::newRow("Fax") << "OptionFax" << "fax.rpt" << "Fax" << QList<int>{Fax};
        QTest::newRow("Sähköposti") << "OptionSähköposti" << "sähköposti.rpt" << "Sähköposti"
                                    << QList<int>{Sähköposti, Sähköposti2};
        QTest::newRow("Kotiosoite") << "OptionKotiosoite" << "kotiosoite.rpt" << "Kotiosoite"
                                    << QList<int>{Kotiosoite};
        QTest::newRow("Työosoite") << "OptionTyöosoite" << "työosoite.rpt" << "Työosoite" << QList<int>{Työosoite};
        // With no button chosen the program falls back to the full list, so this row expects the
        // same as the first one, though OptionKaikki is not checked.
        QTest::newRow("none chosen") << "" << "kaikki.rpt" << "Kaikki" << all;
        // clang-format on
    }

    void listForEachOption()
    {
        QFETCH(QString, option);
        QFETCH(QString, reportFile);
        QFETCH(QString, title);
        QFETCH(QList<int>, shown);
        const Values aino = fullCard("Aino", "Aalto", "Maria", 1);
        // Öhman is given first and Aalto second, so finding Aalto earlier in the text shows that
        // the list was sorted and not printed in file order. The cards have different numbers, so
        // a detail value of Aino's cannot be found by way of the other card.
        MainWindowFixture fx({fullCard("Örjan", "Öhman", "", 2), aino});
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        // Qt does not let the checked button of an exclusive group be unchecked, so
        // setChecked(false) would do nothing while autoExclusive is on. It is switched back on at
        // once, so that the group behaves as usual afterwards.
        if (option.isEmpty()) {
            f.OptionKaikki->setAutoExclusive(false);
            f.OptionKaikki->setChecked(false);
            f.OptionKaikki->setAutoExclusive(true);
        } else {
            auto* o = f.FrameLista->findChild<QRadioButton*>(option);
            QVERIFY(o);
            Form1::choose(o);
        }
        // With an option given, exactly that button may be checked. With the empty option no
        // button's name matches, so all of them have to be unchecked, which shows that the step
        // above really cleared the choice.
        for (QRadioButton* o : f.FrameLista->findChildren<QRadioButton*>())
            QCOMPARE(o->isChecked(), o->objectName() == option);
        QCOMPARE(QString::fromUtf8(f.chosenList().reportFile), reportFile);

        runList(f);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QVERIFY(f.CrystalReport1);
        QCOMPARE(f.CrystalReport1->DataFiles[0], QString("nimivakka.mdb")); // the file is Nimivakka.mdb
        QCOMPARE(f.CrystalReport1->ReportFileName, reportFile);
        QCOMPARE(f.CrystalReport1->WindowTitle, title);
        QCOMPARE(f.CrystalReport1->Destination, 0);
        QCOMPARE(int(f.CrystalReport1->Action), 1);

        ReportPreview* w = onlyPreview(f);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), title);
        const QString text = allTexts(*w->document()).join(QLatin1Char('\n'));
        QVERIFY(text.startsWith(title + "\n"));
        QVERIFY2(text.contains("Aalto") && text.contains("Aino") && text.contains("Öhman"), qPrintable(text));
        QVERIFY(text.indexOf("Aalto") < text.indexOf("Öhman"));
        // Comparing the two truths catches both errors at once: a column that should be shown and
        // is missing, and one that should not be there and is. The value has to stand unbroken on
        // one line to be found, since the texts are joined with line ends.
        for (int c = CardTable::Syntymäpäivä; c < CardTable::ColumnCount; ++c)
            QVERIFY2(text.contains(aino[size_t(c)]) == shown.contains(c),
                     qPrintable(CardTable::columnName(c) + ": " + text));
        closePreviews(f);
    }

    // The printer is chosen by the exact text 1 and by none of the other values tried. Blanks are
    // not trimmed, so " 1" and "1 " both open the preview, as do a missing setting and any other
    // text here.
    void destinationFromSetting_data()
    {
        // clang-format off
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("destination");
        QTest::newRow("missing") << false << "" << 0;
        QTest::newRow("0") << true << "0" << 0;
        QTest::newRow("1") << true << "1" << 1;
        QTest::newRow("blank 1") << true << " 1" << 0;
        QTest::newRow("1 blank") << true << "1 " << 0;
        QTest::newRow("other text") << true << "kyllä" << 0;
        // clang-format on
    }

    // With no printer, the printer gives 20526 and the preview opens as ever.
    void destinationFromSetting()
    {
        QFETCH(bool, stored);
        QFETCH(QString, value);
        QFETCH(int, destination);
        Settings s;
        // For the row "missing" the setting is left out altogether, which is a different case from
        // one stored with an empty value.
        if (stored)
            s.push_back({"Tulosta Paperille", value});
        MainWindowFixture fx({card("Aino", "Aalto")}, true, s);
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        runList(f);
        QCOMPARE(f.CrystalReport1->Destination, destination);
        const auto boxes = fx.calls.callsOf("msgBox");
        // Destination 1 without a printer ends in one message and no window: the program does not
        // turn to the preview instead. Err is back to 0 in both cases, so the error does not stay
        // behind after it has been shown.
        if (destination == 1) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].text, QString("Oletuskirjoitinta ei ole asennettu!"));
            QCOMPARE(boxes[0].style, 16);
            QCOMPARE(boxes[0].title, QString("Nimivakka"));
            QCOMPARE(f.CrystalReport1->previews().size(), 0);
        } else {
            QCOMPARE(boxes.size(), 0);
            QVERIFY(onlyPreview(f));
        }
        QCOMPARE(f.Err.Number, 0);
        closePreviews(f);
    }

    // Several faults share a number: the three column faults all give ColumnMissing, and a file
    // that is no database, lacks the card table or is held gives DataFileUnreadable. Only a card
    // file that is not there has DataFileNotFound.
    void failuresReachVirhe_data()
    {
        // clang-format off
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::newRow("template missing") << "no template" << ReportError::TemplateNotFound;
        QTest::newRow("template malformed") << "malformed" << ReportError::BadTemplate;
        QTest::newRow("column unknown") << "unknown column" << ReportError::ColumnMissing;
        QTest::newRow("rowid is not a card column") << "rowid" << ReportError::ColumnMissing;
        QTest::newRow("column the table lacks") << "table lacks" << ReportError::ColumnMissing;
        QTest::newRow("data file missing") << "no data" << ReportError::DataFileNotFound;
        QTest::newRow("not a card file") << "not a database" << ReportError::DataFileUnreadable;
        QTest::newRow("no card table") << "no table" << ReportError::DataFileUnreadable;
        QTest::newRow("card file held by another program") << "held" << ReportError::DataFileUnreadable;
        // clang-format on
    }

    // Each row spoils one thing in a folder that is otherwise whole, runs the Kaikki list and
    // expects one message, no window and an idle control. Then everything is mended and another
    // list is run on the same form, which shows that the failure left nothing behind that stops
    // the next run.
    void failuresReachVirhe()
    {
        QFETCH(QString, fault);
        QFETCH(int, number);
        MainWindowFixture fx({card("Aino", "Aalto")});
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        const QString tmpl = fx.folder.file("kaikki.rpt");
        const QString db = fx.dbPath();
        sqlite3* h = nullptr;
        // Declared outside the branches because the file has to stay held during runList. It is
        // released only before the mended run; for the other faults it stays empty and the reset
        // does nothing.
        std::unique_ptr<FileHolder> holder;
        if (fault == "no template") {
            QVERIFY(QFile::remove(tmpl));
        } else if (fault == "malformed") {
            writeFile(tmpl, "nimivakka-lista 1\nsarake 20 \"Nimi\n  rivi sukunimi\n");
        } else if (fault == "unknown column") {
            writeFile(tmpl, "nimivakka-lista 1\nsarake 20 \"Nimi\"\n  rivi sukunimi puhelin\n");
        } else if (fault == "rowid") {
            // SQLite answers to rowid in an ordinary table although no such column was declared,
            // so a query would not fail on it. The refusal has to come from comparing the name
            // with the card's columns.
            writeFile(tmpl, "nimivakka-lista 1\nsarake 20 \"Nimi\"\n  rivi rowid\n");
        } else if (fault == "table lacks") {
            // Here the template is whole and the card file is at fault: kaikki.rpt prints fax,
            // which is a proper card column, but the table in this file no longer has it.
            QCOMPARE(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "ALTER TABLE \"Nimivakka\" DROP COLUMN \"fax\"", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(h);
        } else if (fault == "no data") {
            QVERIFY(QFile::remove(db));
        } else if (fault == "not a database") {
            QVERIFY(QFile::remove(db));
            // SQLite does not read a file's header when it opens it, so a file of plain text is
            // refused only at the first real read. The error has to be picked up there and not
            // just from the opening.
            writeFile(db, QByteArray(4096, 'x'));
        } else if (fault == "no table") {
            QCOMPARE(sqlite3_open(db.toUtf8().constData(), &h), SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "ALTER TABLE \"Nimivakka\" RENAME TO \"Muut\"", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(h);
        } else if (fault == "held") {
            holder = std::make_unique<FileHolder>(db);
        }
        // The bytes are taken after the fault is made and before the list runs, so the later
        // comparison shows what the list did and not what the test did. With the file removed the
        // array is empty, and the comparison is skipped.
        const QByteArray before = QFile(db).exists() ? [&] {
            QFile file(db);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }() : QByteArray();

        runList(f);
        const auto boxes = fx.calls.callsOf("msgBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, "Ohjelmassa tapahtui virhe " + QString::number(number));
        QCOMPARE(boxes[0].style, 16);
        QCOMPARE(boxes[0].title, QString("Nimivakka"));
        QCOMPARE(f.CrystalReport1->previews().size(), 0);
        // A control left busy would hold up the mended run below, which uses the same form and
        // waits for busy to end.
        QVERIFY(!f.CrystalReport1->busy());
        // The settings made before the failure stay; the card file is untouched.
        QCOMPARE(f.CrystalReport1->ReportFileName, QString("kaikki.rpt"));
        QCOMPARE(f.CrystalReport1->WindowTitle, QString("Kaikki"));
        QCOMPARE(f.CrystalReport1->DataFiles[0], QString("nimivakka.mdb"));
        if (!before.isEmpty()) {
            QFile file(db);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }

        // Mended, the next run sets everything again and shows the list.
        holder.reset();
        fx.calls.clear();
        // This overwrites the spoilt kaikki.rpt, and the next line gives the folder a fresh card
        // file, so one pair of steps mends all the faults.
        copyTemplates(fx.folder);
        fx.folder.makeDatabase({card("Aino", "Aalto")});
        // Another option is chosen so that the result tells something: fax.rpt in ReportFileName
        // can only come from this run, whereas kaikki.rpt could be left over from the failed one.
        Form1::choose(f.OptionFax);
        runList(f);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QCOMPARE(f.CrystalReport1->ReportFileName, QString("fax.rpt"));
        QVERIFY(onlyPreview(f));
        closePreviews(f);
    }

    // The file system may tell upper case from lower, and the report asks for työosoite.rpt and
    // nimivakka.mdb. Both have to be found under names in capitals, and the Ö shows that the
    // comparison is not limited to the letters A to Z.
    void fileNamesInAnyCase()
    {
        MainWindowFixture fx({card("Aino", "Aalto")});
        copyTemplates(fx.folder);
        QVERIFY(QFile::rename(fx.folder.file("työosoite.rpt"), fx.folder.file("TYÖOSOITE.RPT")));
        QVERIFY(QFile::rename(fx.dbPath(), fx.folder.file("NIMIVAKKA.MDB")));
        Form1& f = fx.form();
        Form1::choose(f.OptionTyöosoite);
        runList(f);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QVERIFY(onlyPreview(f));
        closePreviews(f);
    }

    // ------------------------------------------------------------ template format

    void malformedTemplates_data()
    {
        // clang-format off
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("empty") << "# nothing\n\n" << 1;
        QTest::newRow("no header") << "sarake 20 \"Nimi\"\n" << 1;
        QTest::newRow("other version") << "nimivakka-lista 2\n" << 1;
        QTest::newRow("unknown word") << "nimivakka-lista 1\nsarake 20 \"Nimi\"\nrivi sukunimi\nsivu 2\n" << 4;
        QTest::newRow("row before column") << "nimivakka-lista 1\nrivi sukunimi\n" << 2;
        QTest::newRow("width zero") << "nimivakka-lista 1\nsarake 0 \"Nimi\"\nrivi sukunimi\n" << 2;
        QTest::newRow("width text") << "nimivakka-lista 1\nsarake leveä \"Nimi\"\nrivi sukunimi\n" << 2;
        QTest::newRow("heading unquoted") << "nimivakka-lista 1\nsarake 20 Nimi\nrivi sukunimi\n" << 2;
        QTest::newRow("open quote") << "nimivakka-lista 1\nsarake 20 \"Nimi\"\nrivi \"x sukunimi\n" << 3;
        // A row needs at least one column name. Fixed texts are printed only along with a value,
        // as lineTexts shows, so a row of texts alone would never print.
        QTest::newRow("texts only") << "nimivakka-lista 1\nsarake 20 \"Nimi\"\nrivi \"x\"\n" << 3;
        // The name is refused while parsing, with the line number, and does not get as far as the
        // comparison with the card columns, which would give ColumnMissing.
        QTest::newRow("not a name") << "nimivakka-lista 1\nsarake 20 \"N\"\nrivi sukunimi);DROP\n" << 3;
        QTest::newRow("column without rows") << "nimivakka-lista 1\nsarake 20 \"Nimi\"\n" << 3;
        QTest::newRow("no columns") << "nimivakka-lista 1\n" << 2;
        // clang-format on
    }

    void malformedTemplates()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        const AppError e = errorOf([&] { Report::parseTemplate(text); });
        QCOMPARE(e.number(), ReportError::BadTemplate);
        QVERIFY2(e.message().contains(QStringLiteral("rivi %1:").arg(line)), qPrintable(e.message()));
    }

    void templateParses()
    {
        // The text starts with the bytes of a UTF-8 byte order mark, mixes CRLF and LF line ends,
        // has a comment after the header and quotes escaped inside a heading. None of these may
        // show in the parsed values: the heading comes out as Nimi "koko".
        const Report::ReportTemplate t
            = Report::parseTemplate("\xEF\xBB\xBF# pohja\r\nnimivakka-lista 1 # versio\r\n"
                                    "sarake 30 \"Nimi \\\"koko\\\"\"\r\n  rivi lihava SUKUNIMI \", \" etunimi\r\n"
                                    "sarake 70 \"Työ\"\n  rivi työnumero\n  rivi \"klo \" kello1 \"–\" kello2\n");
        QCOMPARE(t.columns.size(), size_t(2));
        QCOMPARE(t.columns[0].heading, QString("Nimi \"koko\""));
        QCOMPARE(t.columns[0].width, 30);
        QVERIFY(t.columns[0].lines[0].bold);
        QVERIFY(!t.columns[1].lines[1].bold);
        // The names come in the order of the template, in the letter case written there, and
        // without the fixed texts between them.
        QCOMPARE(t.columnNames(), (QStringList{"SUKUNIMI", "etunimi", "työnumero", "kello1", "kello2"}));
        // Names match in any letter case, against the table's columns.
        Report::ReportTemplate r = t;
        // The list given here has no kello2, which the last row of the template names, so the
        // match fails although the other four names are found.
        QCOMPARE(errorOf([&] {
                     CardList::resolveColumns(r, {"sukunimi", "etunimi", "työnumero", "kello1"});
                 }).number(),
                 ReportError::ColumnMissing);
        CardList::resolveColumns(r, {"SUKUNIMI", "Etunimi", "TYÖNUMERO", "kello1", "kello2"});
        QCOMPARE(r.columns[0].lines[0].items[0].column, int(CardTable::Sukunimi));
        QCOMPARE(errorOf([] { Report::loadTemplate(QStringLiteral("/ei/ole/kaikki.rpt")); }).number(),
                 ReportError::TemplateNotFound);
    }

    // Every template of the program parses and names only card columns.
    void programTemplates()
    {
        // Goes through the program's own table of lists, so a list added there is checked without
        // a change here. A template that names an unknown column throws in resolveColumns and
        // fails the test.
        for (const ListReport& l : ListReports) {
            const QString path = QStringLiteral(NV_SOURCE_DIR "/data/") + QString::fromUtf8(l.reportFile);
            Report::ReportTemplate t = Report::loadTemplate(path);
            CardList::resolveColumns(t, CardList::columns());
            QVERIFY2(t.columnNames().contains("sukunimi") && t.columnNames().contains("etunimi"), l.reportFile);
        }
    }

    void lineTexts_data()
    {
        // clang-format off
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("kello1");
        QTest::addColumn<QString>("kello2");
        QTest::addColumn<QString>("text");
        // A text between two values is printed only if both are there, while the first and last
        // texts need just one value in the row. With 8.00 alone the dash goes and "klo 8.00."
        // remains; with 16.00 alone it is "klo 16.00."; with neither the whole row is empty.
        // Values are trimmed first, so a single blank counts as no value.
        const QString l = "rivi \"klo \" kello1 \"–\" kello2 \".\"";
        QTest::newRow("both") << l << "8.00" << "16.00" << "klo 8.00–16.00.";
        QTest::newRow("first only") << l << "8.00" << "" << "klo 8.00.";
        QTest::newRow("second only") << l << "" << "16.00" << "klo 16.00.";
        QTest::newRow("blank counts as empty") << l << " " << "" << "";
        QTest::newRow("none") << l << "" << "" << "";
        QTest::newRow("trimmed") << l << " 8.00 " << "16.00" << "klo 8.00–16.00.";
        // clang-format on
    }

    void lineTexts()
    {
        QFETCH(QString, line);
        QFETCH(QString, kello1);
        QFETCH(QString, kello2);
        QFETCH(QString, text);
        // This is the smallest whole template that can hold the row. The column width of 1 does
        // not matter, since lineText joins the texts without fitting them to the page.
        const Report::ReportTemplate t = resolved("nimivakka-lista 1\nsarake 1 \"x\"\n" + line + "\n");
        Values v{};
        v[CardTable::Kello1] = kello1;
        v[CardTable::Kello2] = kello2;
        QCOMPARE(Report::lineText(t.columns[0].lines[0], CardList::row(v)), text);
    }

    // ------------------------------------------------------------ order and pages

    void finnishOrder()
    {
        const QStringList surnames{"Öhman",  "Wallin", "Åberg",  "Zetterberg", "Ähtäri", "aalto",   "Vainio",
                                   "Östman", "Ylönen", "Müller", "Aalto",      "Ärväs",  "Mäkinen", "Makinen"};
        std::vector<Values> cards;
        for (const QString& s : surnames)
            cards.push_back(card("", s));
        cards.push_back(card("Eero", "Aalto"));
        cards.push_back(card("Ari", "Aalto"));
        cards.push_back(card("Ari", "Aalto", "Juhani"));
        cards.push_back(card("Ari", "Aalto", "Antero"));
        Report::Rows rows = CardList::rows(cards);
        CardList::sort(rows);
        QStringList got;
        // The three names are joined with blanks even when some are empty, so "Aalto" with no
        // other names would end in two blanks. simplified removes these and makes the result
        // comparable with the list below.
        for (const Report::Row& r : rows)
            got.append(
                (r[CardTable::Sukunimi] + " " + r[CardTable::Etunimi] + " " + r[CardTable::Toinennnimi]).simplified());
        // Å, Ä and Ö are letters of their own after Z, so Mäkinen comes after Müller, and Ärväs
        // after Zetterberg. The ü does not go to the end of the alphabet: Müller stays between
        // Makinen and Mäkinen. An empty name comes before a filled one, so Aalto alone precedes
        // Aalto Ari, and Aalto Ari precedes Aalto Ari Antero.
        const QStringList want{
            "aalto",   "Aalto",  "Aalto Ari", "Aalto Ari Antero", "Aalto Ari Juhani", "Aalto Eero", "Makinen", "Müller",
            "Mäkinen", "Vainio", "Wallin",    "Ylönen",           "Zetterberg",       "Åberg",      "Ähtäri",  "Ärväs",
            "Öhman",   "Östman"};
        QCOMPARE(got, want);
    }

    // Sixty cards over pages: every page has its title, date and number, no
    // row leaves the page body, every card is there once and in order.
    void pagesOfALongList()
    {
        Report::Rows rows;
        const QStringList surnames{"Virtanen", "Korhonen", "Mäkinen",   "Nieminen", "Ärväs",    "Öhman",
                                   "Åberg",    "Laine",    "Heikkinen", "Koskinen", "Järvinen", "Lehtonen"};
        // Sixty cards share twelve surnames, five cards each. The first names are padded to two
        // digits, Etu00 to Etu59, so each is unique and their order as text is also their order as
        // numbers.
        for (int i = 0; i < 60; ++i)
            rows.push_back(CardList::row(fullCard(QStringLiteral("Etu%1").arg(i, 2, 10, QLatin1Char('0')),
                                                  surnames[i % surnames.size()], "", i)));
        // The layout keeps the rows in the order it is given, so they have to be sorted before
        // they are handed over.
        CardList::sort(rows);
        const Report::ReportTemplate t = kaikkiTemplate();
        const Report::PageGeometry g = Report::PageGeometry::a4();
        Report::Layout layout(t, std::make_shared<const Report::Rows>(rows), "Kaikki", "1.2.2026", g);
        int steps = 0;
        // step returns true when the last page is done. The loop ends only because a call with no
        // time left still moves forward; if it did not, the test would hang here.
        while (!layout.step(0))
            ++steps;
        QVERIFY(steps > 10); // a step with no time left still lays out one card
        const auto doc = layout.document();
        const int n = int(doc->pages.size());
        QVERIFY2(n >= 3, qPrintable(QString::number(n)));
        QStringList firstNames;
        for (int i = 0; i < n; ++i) {
            const Report::ReportPage& p = doc->pages[size_t(i)];
            const QStringList texts = p.texts();
            QCOMPARE(texts.value(0), QString("Kaikki"));
            QCOMPARE(texts.value(1), QString("1.2.2026"));
            // Each page carries the total as well, such as Sivu 1/3, and that is known only after
            // the last card is placed. The document is therefore read after the layout has
            // finished.
            QVERIFY(texts.contains(QStringLiteral("Sivu %1/%2").arg(i + 1).arg(n)));
            QVERIFY(texts.contains("Nimi") && texts.contains("Osoite"));
            for (const Report::PageItem& item : p.items) {
                // The rectangle is drawn in by one unit on each side, so that a rounding
                // difference at the edge of the page body does not count as leaving it.
                QVERIFY2(g.content.contains(item.rect.adjusted(1, 1, -1, -1)), qPrintable(item.text));
                // Only a first name starts with Etu in these cards, and with the middle name empty
                // it stands alone in its text. The collected list therefore has one entry for each
                // card, and a card lost or printed twice changes it.
                if (item.style == Report::Style::Body && item.text.startsWith("Etu"))
                    firstNames.append(item.text);
            }
        }
        QCOMPARE(firstNames.size(), 60);
        QStringList expected;
        for (const Report::Row& r : rows)
            expected.append(r[CardTable::Etunimi]);
        QCOMPARE(firstNames, expected);
        QVERIFY(doc->pages.back().texts().contains("Kortteja yhteensä: 60"));
    }

    // "Kaikki" has room for a Finnish street address and an e-mail address of
    // usual length on one line each, on A4 upright.
    void kaikkiKeepsAddressesOnOneLine()
    {
        Values v = fullCard("Wilhelmiina", "Hämäläinen-Koskinen", "Johanna", 1);
        v[CardTable::Kotiosoite] = QStringLiteral("Mannerheimintie 12 B 34\n00100 Helsinki");
        v[CardTable::Työosoite] = QStringLiteral("Hämeentie 135 A 12\n00560 Helsinki");
        v[CardTable::Sähköposti] = QStringLiteral("pekka.hamalainen@elisanet.fi");
        v[CardTable::Sähköposti2] = QStringLiteral("wilhelmiina.koskinen@gmail.com");
        v[CardTable::Matkapuhelin] = QStringLiteral("040 123 4567");
        Report::Layout layout(kaikkiTemplate(), std::make_shared<const Report::Rows>(CardList::rows({v})), "Kaikki",
                              "1.2.2026", Report::PageGeometry::a4());
        layout.run();
        const QStringList texts = allTexts(*layout.document());
        // contains on a string list compares whole texts, so an address broken over two lines
        // would not be found. The line end inside an address is a real break, which is why only
        // its first line is looked for, together with its label.
        for (const char* line :
             {"Koti: Mannerheimintie 12 B 34", "Työ: Hämeentie 135 A 12", "pekka.hamalainen@elisanet.fi",
              "wilhelmiina.koskinen@gmail.com", "Hämäläinen-Koskinen", "Wilhelmiina Johanna", "Matka 040 123 4567"})
            QVERIFY2(texts.contains(line), qPrintable(line + (" not on one line in: " + texts.join(" | "))));
    }

    // A card taller than a page begins where it is and goes on over the next
    // pages; nothing of it is lost, not even of one long word cut to fit.
    void tallCardContinuesOnTheNextPage()
    {
        Values tall = card("Pitkä", "Osoitteinen");
        QStringList addressLines;
        for (int i = 1; i <= 150; ++i)
            addressLines.append(QStringLiteral("Rivi %1").arg(i));
        tall[CardTable::Kotiosoite] = addressLines.join('\n');
        QString word;
        // The word has no blanks, so it can only be cut inside. Its pieces are numbered,
        // sana0.sana1. and so on, so that a piece lost or out of place at a cut changes the joined
        // text.
        for (int i = 0; word.size() < 30000; ++i)
            word += QStringLiteral("sana%1.").arg(i);
        tall[CardTable::Työosoite] = word;
        const Report::Rows rows = CardList::rows({card("Aino", "Aalto"), tall, card("Örjan", "Öhman")});
        const Report::PageGeometry g = Report::PageGeometry::a4();
        Report::Layout layout(kaikkiTemplate(), std::make_shared<const Report::Rows>(rows), "Kaikki", "1.2.2026", g);
        layout.run();
        const auto doc = layout.document();
        QStringList body;
        for (const Report::ReportPage& p : doc->pages)
            for (const Report::PageItem& item : p.items) {
                QVERIFY2(g.content.contains(item.rect.adjusted(1, 1, -1, -1)), qPrintable(item.text));
                // Titles, dates, headings and page numbers come again on every page and have other
                // styles. Leaving them out makes the body one unbroken run over the page ends,
                // which the index checks below need.
                if (item.style == Report::Style::Body || item.style == Report::Style::Bold)
                    body.append(item.text);
            }
        QVERIFY(doc->pages.size() > 5);
        // The second page goes on with the card: no new card starts there.
        QVERIFY(doc->pages[0].texts().contains("Aalto") && doc->pages[0].texts().contains("Osoitteinen"));
        QVERIFY(!doc->pages[1].texts().contains("Öhman"));
        QCOMPARE(body.mid(0, 5), (QStringList{"Aalto", "Aino", "Osoitteinen", "Pitkä", "Koti: Rivi 1"}));
        // The first five texts end with Koti: Rivi 1 at index 4, so Rivi 2 is at 5 and Rivi 150 at
        // 153. Työ: stands alone at 154, because the long word does not fit beside it, and the
        // pieces of the word fill the places from 155 up to Öhman.
        for (int i = 2; i <= 150; ++i)
            QCOMPARE(body.value(3 + i), QStringLiteral("Rivi %1").arg(i));
        QCOMPARE(body.value(154), QString("Työ:"));
        const qsizetype end = body.indexOf("Öhman");
        QCOMPARE(body.mid(155, end - 155).join(QString()), word);
        QCOMPARE(body.mid(end), (QStringList{"Öhman", "Örjan"}));
    }

    // The preview on the screen holds the names in Finnish order on its pages,
    // pages through, and leaves the main window usable.
    void previewWindow()
    {
        std::vector<Values> cards;
        const QStringList surnames{"Öhman", "Zetterberg", "Åberg", "Ähtäri", "Aalto", "Virtanen"};
        for (int i = 0; i < 60; ++i)
            cards.push_back(fullCard(QStringLiteral("Henkilö%1").arg(i), surnames[i % surnames.size()], "", i));
        MainWindowFixture fx(cards);
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        f.show();
        f.lista();
        QVERIFY(f.CrystalReport1->busy()); // lista returned before the pages were made
        QVERIFY(f.CrystalReport1->previews().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 20000);
        ReportPreview* w = onlyPreview(f);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Kaikki"));
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QVERIFY(f.isEnabled());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The print button is there; the page set-up is the menu's.
        QVERIFY(w->printAction() && w->printAction()->isVisible());

        const auto doc = w->document();
        QVERIFY(doc->pages.size() >= 2);
        // Each surname belongs to ten cards, so it is added only when it differs from the one
        // before. A surname that came back later in the list would be added a second time and fail
        // the comparison, so the check covers the order of all the cards.
        QStringList order;
        for (const QString& t : allTexts(*doc))
            if (surnames.contains(t) && (order.isEmpty() || order.last() != t))
                order.append(t);
        QCOMPARE(order, (QStringList{"Aalto", "Virtanen", "Zetterberg", "Åberg", "Ähtäri", "Öhman"}));
        const QString today = QLocale(QLocale::Finnish).toString(QDate::currentDate(), "d.M.yyyy");
        QCOMPARE(doc->pages[0].texts().value(1), today);

        QPrintPreviewWidget* view = w->view();
        QVERIFY(view);
        QCOMPARE(view->pageCount(), int(doc->pages.size()));
        // The view counts its pages from 1, while the document's own list counts from 0.
        view->setCurrentPage(2);
        QCOMPARE(view->currentPage(), 2);
        const double zoom = view->zoomFactor();
        view->zoomIn();
        QVERIFY(view->zoomFactor() > zoom);
        // Something is drawn on the page shown.
        view->setCurrentPage(1);
        // The page is painted from the event loop, so the view needs a moment before its picture
        // is taken.
        QTest::qWait(50);
        const QImage shot = view->grab().toImage();
        // Every second pixel in both directions is looked at. A grey value under 80 of 255 is dark
        // enough for print but not for white paper, so more than 200 such points mean that text
        // was drawn.
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                dark += qGray(shot.pixel(x, y)) < 80;
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));

        // A second list opens a second window beside the first.
        Form1::choose(f.OptionKotinumero);
        runList(f);
        QCOMPARE(f.CrystalReport1->previews().size(), 2);
        // The windows are listed in the order they were opened, so the newer one has index 1.
        QWidget* second = f.CrystalReport1->previews()[1];
        QCOMPARE(second->windowTitle(), QString("Kotinumero"));
        // Esc closes the window it is pressed in, and only that one.
        QPointer<QWidget> first = w;
        second->activateWindow();
        QTest::keyClick(second, Qt::Key_Escape);
        flushDeletes();
        QCOMPARE(f.CrystalReport1->previews(), QList<QWidget*>{w});
        // This time the key goes to the view inside the window and not to the window itself, so
        // Esc has to work from there as well.
        QTest::keyClick(w->view(), Qt::Key_Escape);
        flushDeletes();
        QVERIFY(first.isNull());
        QCOMPARE(f.CrystalReport1->previews().size(), 0);
        QCOMPARE(fx.calls.calls.size(), 0);
    }

    // The preview's print: the print dialog through the modal calls, then the
    // chosen pages sent in the background, the program answering meanwhile.
    void printFromPreview()
    {
        // The document has to be long enough for printing to last over the five turns counted
        // below, which is why its page count is checked before anything is printed.
        MainWindowFixture fx(manyCards(1500));
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        runList(f);
        ReportPreview* w = onlyPreview(f);
        QVERIFY(w);
        const int pages = int(w->document()->pages.size());
        QVERIFY(pages > 20);

        // Cancelled: nothing printed, nothing shown.
        fx.calls.printDialogAnswer = [](QPrinter&) { return false; };
        w->printAction()->trigger();
        QCOMPARE(fx.calls.kinds(), QStringList{"printDialog"});
        QCOMPARE(fx.calls.calls[0].title, QString("Nimivakka - Kaikki"));
        // For a print dialog the record's style holds the number of pages offered to it, not a
        // message box style.
        QCOMPARE(fx.calls.calls[0].style, pages);
        QVERIFY(!f.CrystalReport1->busy());

        // To a file chosen in the dialog, all pages: print returns at once and
        // the pages follow in slices between events.
        const QString pdf = fx.folder.file("lista.pdf");
        fx.calls.clear();
        fx.calls.printDialogAnswer = [&](QPrinter& p) {
            p.setOutputFileName(pdf);
            return true;
        };
        {
            // The block ends the slicing by row once the first print is done, so the later prints
            // run with ordinary slices.
            const SliceByRow byRow;
            w->printAction()->trigger();
            QVERIFY(f.CrystalReport1->busy());
            QCOMPARE(eventsHandledWhileBusy(*f.CrystalReport1), 5);
            QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 60000);
        }
        QCOMPARE(fx.calls.kinds(), QStringList{"printDialog"});
        QCOMPARE(pdfPages(pdf), pages);

        // A page range: only those pages.
        fx.calls.printDialogAnswer = [&](QPrinter& p) {
            // The same file is written again. The range 2 to 4 includes both ends and gives 3
            // pages, a number that cannot be left from the first print, which had more than 20.
            p.setOutputFileName(pdf);
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 4);
            return true;
        };
        w->printAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 60000);
        QCOMPARE(pdfPages(pdf), 3);

        // Accepted with no printer and no file: the program has no printer.
        fx.calls.clear();
        // With no answer function set, the scripted dialog accepts and leaves the printer as it
        // came: with no output file and, in this program, no printer behind it.
        fx.calls.printDialogAnswer = {};
        w->printAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 60000);
        QCOMPARE(fx.calls.kinds(), (QStringList{"printDialog", "msgBox"}));
        QCOMPARE(fx.calls.calls[1].text, QString("Oletuskirjoitinta ei ole asennettu!"));
        QCOMPARE(fx.calls.calls[1].style, 16);
        QCOMPARE(f.Err.Number, 0);
        closePreviews(f);
    }

    // With both Nimivakka.mdb and nimivakka.mdb in the folder, the lists read
    // the one that the window shows.
    void listsReadTheWindowsCardFile()
    {
        MainWindowFixture fx({card("Aino", "Ikkunassa")});
        copyTemplates(fx.folder);
        {
            // The second folder is needed only to make a card file with other content, which is
            // then copied beside the window's file under the lower-case name.
            TestFolder other;
            other.makeDatabase({card("Eero", "Toisessa")});
            // The report asks for nimivakka.mdb, and this file has exactly that name while the
            // window's is Nimivakka.mdb. A search that took the exact match first would print
            // Toisessa, so the file open in the window has to come before the name.
            QVERIFY(QFile::copy(other.file("Nimivakka.mdb"), fx.folder.file("nimivakka.mdb")));
        }
        Form1& f = fx.form();
        QCOMPARE(f.txtSukunimi->text(), QString("Ikkunassa"));
        runList(f);
        ReportPreview* w = onlyPreview(f);
        QVERIFY(w);
        const QStringList texts = allTexts(*w->document());
        QVERIFY2(texts.contains("Ikkunassa") && !texts.contains("Toisessa"), qPrintable(texts.join(", ")));
        closePreviews(f);
    }

    // A long list is laid out in slices: lista returns before the list is
    // laid out, and events keep being handled meanwhile.
    void longListLeavesTheWindowResponsive()
    {
        MainWindowFixture fx(manyCards(4000));
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        // Kept to the end of the test, so the whole layout goes a row at a time and cannot finish
        // within the five turns, however fast the machine is.
        const SliceByRow byRow;
        f.lista();
        QVERIFY(f.CrystalReport1->busy());
        QVERIFY(f.CrystalReport1->previews().isEmpty());
        QCOMPARE(eventsHandledWhileBusy(*f.CrystalReport1), 5);
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 60000);
        QVERIFY(onlyPreview(f));
        closePreviews(f);
    }

    // ------------------------------------------------------------ printer set-up

    void printerSetup()
    {
        MainWindowFixture fx({card("Aino", "Aalto")});
        Form1& f = fx.form();
        // Removes anything recorded while the window was opened, so that the first call in the
        // record is the printer set-up.
        fx.calls.clear();
        // Closed normally (OK or cancel): nothing is shown.
        f.mnuKirjoittimenAsetukset->trigger();
        QCOMPARE(fx.calls.kinds(), QStringList{"printSetup"});
        // For a set-up the record's style holds the flags: 192 is 128 + 64, and the 128 keeps the
        // dialog from giving a warning of its own.
        QCOMPARE(fx.calls.calls[0].style, 192);
        // The dialog's error reaches virhe.
        fx.calls.clear();
        fx.calls.printSetupError = ErrorNumber::NoDefaultPrinterDialog;
        f.kirjoittimenAsetukset();
        QCOMPARE(fx.calls.kinds(), (QStringList{"printSetup", "msgBox"}));
        QCOMPARE(fx.calls.calls[1].text, QString("Oletuskirjoitinta ei ole asennettu!"));
        QCOMPARE(fx.calls.calls[1].style, 16);
        QCOMPARE(fx.calls.calls[1].title, QString("Nimivakka"));
        fx.calls.clear();
        // A number with no text of its own gets the general message with the number in it, unlike
        // the missing printer above. Err is 0 again afterwards here too.
        fx.calls.printSetupError = 32755;
        f.kirjoittimenAsetukset();
        QCOMPARE(fx.calls.callsOf("msgBox").value(0).text, QString("Ohjelmassa tapahtui virhe 32755"));
        QCOMPARE(f.Err.Number, 0);
    }

    // The real dialog code with no printer: 28663, and its own warning only
    // without flag 128.
    void printerSetupWithoutPrinter()
    {
        MainWindowFixture fx({card("Aino", "Aalto")});
        Form1& f = fx.form();
        {
            RealPrintSetup calls; // installed over the fixture's until the block ends
            f.kirjoittimenAsetukset();
            // The form's flags include 128, so the real code gives no warning and the single box
            // is the form's own, with style 16.
            QCOMPARE(calls.kinds(), (QStringList{"printSetup", "msgBox"}));
            QCOMPARE(calls.calls[1].text, QString("Oletuskirjoitinta ei ole asennettu!"));
            QCOMPARE(calls.calls[1].style, 16);
            calls.clear();
            // Called directly, the set-up is not recorded as a call, so the first record is the
            // dialog's own warning, with style 48. The error is still thrown: the flag decides
            // only about the warning.
            QCOMPARE(errorOf([] { SharedPrinter::printSetup(64); }).number(), ErrorNumber::NoDefaultPrinterDialog);
            QCOMPARE(calls.callsOf("msgBox").size(), 1);
            QCOMPARE(calls.calls[0].style, 48);
        }
        // The object of the block is gone, so the fixture's calls are installed again before
        // anything else can ask for a modal call.
        ModalCalls::install(&fx.calls);
    }
};

// Builds the QApplication that the form and the preview windows need, then runs the slots in the
// order they are declared.
QTEST_MAIN(TestLists)
#include "tst_lists.moc"
