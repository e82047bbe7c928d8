// Printing on the real default printer: a list printed through CUPS and read
// back from the PDF it made, and the printer set-up dialog. Needs CUPS with a
// PDF printer as the default (tools/start-cups.sh). Where there is none the
// tests skip, except in CI (CI=true), where they fail.
#include "app/Form1.h"
#include "common/AppError.h"
#include "platform/ReportControl.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "platform/SharedPrinter.h"
#include "testsupport.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

namespace {

using CardTable::Values;

// Runs a program to its end and returns its standard output only. Output read after a timeout is
// whatever was written until then.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    // After the kill a second wait lets the process really end, so that its exit status is known
    // and p is not destroyed while it still runs.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
    }
    // A program that crashed or was killed gives -1, which keeps it apart from one that ended by
    // itself with a code.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Why there is no printer to test on, or "" when there is one.
QString noPrinterReason()
{
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull())
        return QStringLiteral("no default printer (as root, tools/start-cups.sh starts CUPS with one)");
    for (const char* tool : {"lpstat", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    // The name has to be exactly "PDF", because waitForPdf asks lpstat for the queue of that name.
    if (def.printerName() != QLatin1String("PDF"))
        return QStringLiteral("the default printer is %1, not the PDF printer").arg(def.printerName());
    return {};
}

// A macro and not a function, because QFAIL and QSKIP return from the function they stand in;
// inside a helper they would leave the test running. The do/while makes it a single statement.
#define REQUIRE_PDF_PRINTER()                                                                      \
    do {                                                                                           \
        const QString why = noPrinterReason();                                                     \
        if (!why.isEmpty()) {                                                                      \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(qPrintable("CI needs the PDF printer: " + why));                             \
            QSKIP(qPrintable("no printing test here: " + why));                                    \
        }                                                                                          \
    } while (false)

// Where the PDF printer puts its files: its configured folder for this
// user, and the folder for jobs of unknown users.
QStringList outputFolders()
{
    QStringList out;
    // The printer knows the user's home from the password file, which need
    // not be $HOME.
    const passwd* pw = getpwuid(getuid());
    // Without a password entry the environment's home and user name stand in.
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    // Takes the folder from each line starting with "Out ", so "Out ${HOME}/PDF" becomes the home
    // folder with /PDF after it. A line commented out with # does not match. If the file can't be
    // read, the fixed folders below are all there is.
    if (conf.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String("Out ")))
                out.append(line.trimmed().mid(4).trimmed().replace(QStringLiteral("${HOME}"), home)
                               .replace(QStringLiteral("${USER}"), user));
    // The usual folders are added even when the configuration named one. Duplicates then go, so
    // that no PDF is listed twice.
    out << home + QStringLiteral("/PDF") << QDir::homePath() + QStringLiteral("/PDF")
        << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS")
        << QStringLiteral("/var/spool/cups-pdf/") + user;
    out.removeDuplicates();
    return out;
}

// Every PDF the printer has written so far.
QStringList allPdfs()
{
    // A test takes this list before it prints and hands it to waitForPdf, which tells the new file
    // from the old ones by it. A folder that does not exist adds nothing.
    QStringList out;
    for (const QString& folder : outputFolders())
        for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            out.append(fi.absoluteFilePath());
    return out;
}

// Waits until the PDF printer's queue is empty and a PDF not in `before` is
// there; returns the newest such.
QString waitForPdf(const QStringList& before)
{
    // Looks again every 250 ms for at most 90 seconds, and returns an empty string when the time
    // is up. Callers must check for that.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000) {
        QCoreApplication::processEvents();
        // The queue is asked first, because a file can already be in the folder while its job is
        // still being written.
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")}).trimmed().isEmpty()) {
            // A default QFileInfo does not exist, so the first new file is taken without comparing
            // dates, and later ones only when they are newer.
            QFileInfo best;
            for (const QString& f : allPdfs())
                if (!before.contains(f) && (!best.exists() || QFileInfo(f).lastModified() > best.lastModified()))
                    best = QFileInfo(f);
            // An empty file counts as not ready, and the wait goes on.
            if (best.exists() && best.size() > 0)
                return best.absoluteFilePath();
        }
        QTest::qWait(250);
    }
    return {};
}

// The -layout option keeps the columns and lines of the sheet, which the checks on line starts
// rely on.
QString pdfText(const QString& path)
{
    QString t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Text read from a PDF can hold joined letters as one character. Replacing them lets a plain
    // search match: a name with U+FB01 in it is found by "fi".
    const std::pair<const char16_t*, const char*> ligatures[] = {
        {u"\uFB00", "ff"}, {u"\uFB01", "fi"}, {u"\uFB02", "fl"}, {u"\uFB03", "ffi"}, {u"\uFB04", "ffl"}};
    for (const auto& [lig, plain] : ligatures)
        t.replace(QString::fromUtf16(lig), QString::fromLatin1(plain));
    return t;
}

// The box of the first word `word` on the PDF's first page, in points.
QRectF wordBox(const QString& pdf, const QString& word)
{
    const QString xml = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The word must fill the whole element, so "Kaikki" does not match a longer word that contains
    // it. It is escaped so that its characters are taken literally.
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                               "yMax=\"([0-9.]+)\">%1</word>")
                                    .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = re.match(xml);
    // The empty box has width and height 0, so a caller's test that one is greater than the other
    // fails when the word is missing.
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// The fixture: Finnish names, stored out of order.
std::vector<Values> finnishCards()
{
    std::vector<Values> cards{
        card("Örjan", "Öhman"),        card("Zacharias", "Zetterberg"), card("Åsa", "Åberg"),
        card("Äijö", "Ähtäri"),        card("Aino", "Aalto", "Maria"),  card("Ville", "Virtanen"),
        card("Matti", "Mäkinen"),      card("Wilhelmiina", "Wallin"),   card("Eero", "Aalto"),
    };
    // Index 4 is Aino Aalto. Her place in the list above must stay the same, or these details land
    // on another card.
    cards[4][CardTable::Kotinumero] = QStringLiteral("09 123 4567");
    cards[4][CardTable::Sähköposti] = QStringLiteral("aino@posti.fi");
    cards[4][CardTable::Kotiosoite] = QStringLiteral("Kuusitie 5\n00270 Helsinki");
    return cards;
}

// Finnish order: å, ä and ö follow z, in that order. Aalto stands here once although two cards
// have it, as the reading test takes one step forward in the text for each name.
const QStringList kOrder{"Aalto", "Mäkinen", "Virtanen", "Wallin", "Zetterberg", "Åberg", "Ähtäri", "Öhman"};

// The report templates must be in the fixture's folder before lista runs. QFile::copy does not
// overwrite, so a second call for the same folder would fail.
void copyTemplates(const TestFolder& folder)
{
    const QDir data(QStringLiteral(NV_SOURCE_DIR "/data"));
    for (const QString& name : data.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QVERIFY(QFile::copy(data.filePath(name), folder.file(name)));
}

// Prints "Kaikki" of the fixture through lista and returns the PDF's path.
QString printKaikki(MainWindowFixture& fx)
{
    Form1& f = fx.form();
    // Taken before lista starts the job; taken later, the list could already hold the new PDF, and
    // waitForPdf would never report it.
    const QStringList before = allPdfs();
    f.lista();
    // QVERIFY and QCOMPARE return without a value, which this function cannot do. The lambda gives
    // them something to return from, and the check after it turns a failure into an empty path.
    [&] {
        QVERIFY(f.CrystalReport1);
        QCOMPARE(f.CrystalReport1->Destination, 1);
        // The report is worked on after lista has returned, so the checks on messages and previews
        // have to wait for it to finish.
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 30000);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QCOMPARE(f.CrystalReport1->previews().size(), 0);
    }();
    if (QTest::currentTestFailed())
        return {};
    return waitForPdf(before);
}

// A scripted set-up that shows the real dialog.
class RealPrintSetup : public ScriptedModalCalls {
public:
    // The base class records the call, so that kinds() can be checked, and then the real dialog
    // runs. This returns only when the dialog is closed.
    void printSetup(int flags) override
    {
        ScriptedModalCalls::printSetup(flags);
        SharedPrinter::printSetup(flags);
    }
};

// Runs `inside` on the modal print dialog once it is open.
void whenDialogOpens(const std::function<void(QPrintDialog*)>& inside)
{
    // Must be called before the dialog is opened, since opening it blocks the caller. The timer
    // then fires inside the dialog's own event loop. Whatever `inside` captures by reference has
    // to live until the dialog has opened.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, inside] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            // Stopped before `inside` runs, so that it cannot fire again on the same dialog. It is
            // deleted later because this code runs from its own signal.
            poll->stop();
            poll->deleteLater();
            inside(d);
        }
    });
    poll->start();
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void printedListReadsBack()
    {
        REQUIRE_PDF_PRINTER();
        // The "Tulosta Paperille" setting of 1 sends the list to the printer; printFromPreview
        // leaves it out and gets a preview window.
        MainWindowFixture fx(finnishCards(), true, {{"Tulosta Paperille", "1"}});
        copyTemplates(fx.folder);
        const QString pdf = printKaikki(fx);
        // A failure inside printKaikki ends only that helper, so the test has to stop itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!pdf.isEmpty(), qPrintable("no PDF in " + outputFolders().join(", ")));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Kaikki"), qPrintable(text));
        QVERIFY2(text.contains("Sivu 1/1"), qPrintable(text));
        QVERIFY2(text.contains(QLocale(QLocale::Finnish).toString(QDate::currentDate(), "d.M.yyyy")), qPrintable(text));
        // Starting at -1 makes the first search begin at 0 and also makes a name that is not
        // found, index -1, fail the comparison.
        int at = -1;
        for (const QString& name : kOrder) {
            // Each surname begins its line in the name column.
            const QRegularExpression line("^" + name + "\\s", QRegularExpression::MultilineOption);
            // Searching on from behind the last hit makes the loop check the order and not just
            // the presence of each name.
            const int i = text.indexOf(line, at + 1);
            QVERIFY2(i > at, qPrintable(name + " out of order in:\n" + text));
            at = i;
        }
        // A word printed across the page has a box wider than it is high, so the box shows which
        // way the text runs.
        const QRectF title = wordBox(pdf, "Kaikki");
        QVERIFY2(title.width() > title.height(), "the title runs across a portrait sheet");
        for (const char* s : {"Aino Maria", "Eero", "Äijö", "Wilhelmiina", "Koti 09 123 4567", "aino@posti.fi",
                                 "Kuusitie 5", "00270 Helsinki", "Kortteja yhteensä: 9"})
            QVERIFY2(text.contains(s), qPrintable(QString(s) + " missing in:\n" + text));
        QVERIFY(text.indexOf("Aino Maria") < text.indexOf("Eero")); // same surname: by first name
    }

    // What the set-up chose stays in the run's printer and later lists print
    // with it: a landscape sheet.
    void listsPrintWithTheSetUpsChoices()
    {
        REQUIRE_PDF_PRINTER();
        // One printer serves the whole run, so a change made here would reach the tests that
        // follow.
        QPrinter& printer = SharedPrinter::printer();
        const QPageLayout before = printer.pageLayout();
        printer.setPageOrientation(QPageLayout::Landscape);
        MainWindowFixture fx(finnishCards(), true, {{"Tulosta Paperille", "1"}});
        copyTemplates(fx.folder);
        const QString pdf = printKaikki(fx);
        // Put back before any check can leave the test; otherwise a failure would leave the later
        // lists in landscape.
        printer.setPageLayout(before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!pdf.isEmpty());
        // The list was laid out across the sheet, and the printer turned it
        // onto its paper: the title runs up the page.
        QVERIFY(fx.form().CrystalReport1->lastDocument());
        // The paper size of the laid-out document shows that the landscape choice reached the
        // layout and not only the printer.
        const QSizeF paper = fx.form().CrystalReport1->lastDocument()->geometry.paper;
        QVERIFY(paper.width() > paper.height());
        const QRectF title = wordBox(pdf, "Kaikki");
        QVERIFY2(title.height() > title.width(), qPrintable(run("pdfinfo", {pdf})));
        QVERIFY(pdfText(pdf).contains("Öhman"));
    }

    // Printing from the preview window: the print dialog, then every page on
    // the printer chosen there.
    void printFromPreview()
    {
        REQUIRE_PDF_PRINTER();
        std::vector<Values> cards = finnishCards();
        // Makes 59 cards in all, to fill more than one page; the check on `pages` confirms that
        // they do.
        for (int i = 0; i < 50; ++i)
            cards.push_back(card(QStringLiteral("Henkilö%1").arg(i), QStringLiteral("Korhonen")));
        MainWindowFixture fx(cards);
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        f.lista();
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 30000);
        QCOMPARE(f.CrystalReport1->previews().size(), 1);
        auto* w = dynamic_cast<ReportPreview*>(f.CrystalReport1->previews()[0]);
        QVERIFY(w);
        const int pages = int(w->document()->pages.size());
        QVERIFY(pages >= 2);
        const QStringList before = allPdfs();
        QString printerName;
        // Set up before print(), which does not return until the dialog is closed.
        whenDialogOpens([&](QPrintDialog* d) {
            printerName = d->printer()->printerName();
            d->accept();
        });
        w->print();
        // Stays empty if no dialog appeared, so this also checks that there was one.
        QCOMPARE(printerName, QString("PDF"));
        const QString pdf = waitForPdf(before);
        QVERIFY(!pdf.isEmpty());
        // The \b keeps a count of 2 from matching a PDF of 20 pages.
        QVERIFY2(run("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))),
                 qPrintable(run("pdfinfo", {pdf})));
        const QString text = pdfText(pdf);
        // The one argument replaces both places, so two pages give "Sivu 2/2", the footer of the
        // last page.
        QVERIFY(text.contains(QStringLiteral("Sivu %1/%1").arg(pages)));
        QVERIFY(text.indexOf("Korhonen") < text.indexOf("Öhman"));
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        w->close();
    }

    void setUpDialog()
    {
        REQUIRE_PDF_PRINTER();
        MainWindowFixture fx({card("Aino", "Aalto")});
        Form1& f = fx.form();
        QPrinter& printer = SharedPrinter::printer();
        // A known start, so that the 3 of the cancelled dialog and the 2 of the accepted one can
        // both be told from it.
        printer.setCopyCount(1);
        {
            RealPrintSetup calls;
            QString title, okText;
            // Cancelled: nothing shown, nothing changed.
            whenDialogOpens([&](QPrintDialog* d) {
                title = d->windowTitle();
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->isDefault())
                        okText = b->text();
                // Setting 3 before the cancel shows that a rejected value is dropped. If the box
                // were not there this would prove nothing, but the second dialog requires it
                // through `found`.
                if (auto* copies = d->findChild<QSpinBox*>("copies"))
                    copies->setValue(3);
                d->reject();
            });
            // Blocks until the dialog is closed, so title and okText are filled in when it
            // returns.
            f.mnuKirjoittimenAsetukset->trigger();
            QCOMPARE(calls.kinds(), QStringList{"printSetup"});
            QCOMPARE(calls.calls[0].style, 192);
            QCOMPARE(title, QString("Kirjoittimen asetukset"));
            QCOMPARE(okText, QString("OK"));
            QCOMPARE(printer.copyCount(), 1);
            // OK: the choice stays in the run's printer.
            calls.clear();
            bool found = false;
            whenDialogOpens([&](QPrintDialog* d) {
                if (auto* copies = d->findChild<QSpinBox*>("copies")) {
                    found = true;
                    copies->setValue(2);
                }
                d->accept();
            });
            // The second time the method is called directly, the first time it was the menu item;
            // both must lead to the same single call.
            f.kirjoittimenAsetukset();
            QCOMPARE(calls.kinds(), QStringList{"printSetup"});
            QVERIFY(found);
            QCOMPARE(printer.copyCount(), 2);
            QCOMPARE(printer.printerName(), QString("PDF"));
        }
        // The printer outlives this test, so the copy count goes back to 1.
        printer.setCopyCount(1);
        // The calls object of the block above took the modal calls and no longer exists. The
        // fixture's own has to be put back before anything else asks for a dialog.
        ModalCalls::install(&fx.calls);
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
