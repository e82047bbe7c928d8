// Printing through a real CUPS: the tests' own server, which CTest starts
// around this program (tools/test-cups.sh) and names in CUPS_SERVER. Its
// default printer "PDF" writes every job into ~/PDF, where the tests read the
// lists back and remove the files; "Hylkaa" refuses every job, and
// "Keskeyttaa" takes jobs and then fails them. Also the printer set-up dialog.
// Without that server the tests skip, except in CI (CI=true), where they fail.
// They never print on the machine's own printers.
#include "app/Form1.h"
#include "common/AppError.h"
#include "platform/ReportControl.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "platform/SharedPrinter.h"
#include "testsupport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

qint64 firstJobOfTheServer();

// Why there is no printer to test on, or "" when there is one.
QString noPrinterReason()
{
    // Only the tests' own server: never a printer of the machine.
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (!server.endsWith(QLatin1String("/cups.sock")) || !QFileInfo::exists(server))
        return QStringLiteral("the tests' own CUPS server is not running (ctest starts it as root)");
    if (firstJobOfTheServer() <= 0)
        return QStringLiteral("the tests' CUPS server did not say its first job number");
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull())
        return QStringLiteral("the tests' CUPS server has no default printer");
    for (const char* tool : {"lpstat", "pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    if (def.printerName() != QLatin1String("PDF"))
        return QStringLiteral("the default printer is %1, not the PDF printer").arg(def.printerName());
    return {};
}

#define REQUIRE_PDF_PRINTER()                                                                                          \
    do {                                                                                                               \
        const QString why = noPrinterReason();                                                                         \
        if (!why.isEmpty()) {                                                                                          \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                                   \
                QFAIL(qPrintable("CI needs the PDF printer: " + why));                                                 \
            QSKIP(qPrintable("no printing test here: " + why));                                                        \
        }                                                                                                              \
    } while (false)

// Where the PDF printer puts its files: its configured folder for this
// user, and the folder for jobs of unknown users.
QStringList outputFolders()
{
    QStringList out;
    // The printer knows the user's home from the password file, which need
    // not be $HOME.
    const passwd* pw = getpwuid(getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
    const QString user = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(conf.readAll()).split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String("Out ")))
                out.append(line.trimmed()
                               .mid(4)
                               .trimmed()
                               .replace(QStringLiteral("${HOME}"), home)
                               .replace(QStringLiteral("${USER}"), user));
    out << home + QStringLiteral("/PDF") << QDir::homePath() + QStringLiteral("/PDF")
        << QStringLiteral("/var/spool/cups-pdf/ANONYMOUS") << QStringLiteral("/var/spool/cups-pdf/") + user;
    out.removeDuplicates();
    return out;
}

// The first job number of the tests' server (tools/test-cups.sh): its PDFs
// are told from other files in the same folder by their job numbers.
qint64 firstJobOfTheServer()
{
    QFile f(QFileInfo(qEnvironmentVariable("CUPS_SERVER")).dir().filePath(QStringLiteral("first-job")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

// Every PDF that the tests' printer has written so far ("TITLE-job_N.pdf").
QStringList allPdfs()
{
    static const qint64 first = firstJobOfTheServer();
    static const QRegularExpression job(QStringLiteral("-job_(\\d+)\\.pdf$"));
    QStringList out;
    for (const QString& folder : outputFolders())
        for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            const QRegularExpressionMatch m = job.match(fi.fileName());
            // This server's jobs only: another test run's server on the same
            // machine writes into the same folder from a number far away.
            const qint64 id = m.hasMatch() ? m.captured(1).toLongLong() : -1;
            if (first > 0 && id >= first && id < first + 1000000)
                out.append(fi.absoluteFilePath());
        }
    return out;
}

// The PDFs the tests made; each test removes them when it ends.
QStringList& madePdfs()
{
    static QStringList files;
    return files;
}

// Waits until the PDF printer's queue is empty and a PDF of the job titled
// `title` that is not in `before` is there; returns the newest such.
QString waitForPdf(const QStringList& before, const QString& title = QStringLiteral("Nimivakka - Kaikki"))
{
    // The PDF printer names its file after the job's title.
    const QString prefix = QString(title).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral("-job_");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 90000) {
        QCoreApplication::processEvents();
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("PDF")}).trimmed().isEmpty()) {
            QFileInfo best;
            for (const QString& f : allPdfs())
                if (!before.contains(f) && !madePdfs().contains(f) && QFileInfo(f).fileName().startsWith(prefix)
                    && (!best.exists() || QFileInfo(f).lastModified() > best.lastModified()))
                    best = QFileInfo(f);
            if (best.exists() && best.size() > 0) {
                madePdfs().append(best.absoluteFilePath());
                return best.absoluteFilePath();
            }
        }
        QTest::qWait(250);
    }
    return {};
}

// A PDF that should not be there: any new one within a moment.
QString waitForPdfBriefly(const QStringList& before)
{
    QTest::qWait(1000);
    for (const QString& f : allPdfs())
        if (!before.contains(f) && !madePdfs().contains(f)) {
            madePdfs().append(f);
            return f;
        }
    return {};
}

QString pdfText(const QString& path)
{
    QString t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const std::pair<const char16_t*, const char*> ligatures[]
        = {{u"\uFB00", "ff"}, {u"\uFB01", "fi"}, {u"\uFB02", "fl"}, {u"\uFB03", "ffi"}, {u"\uFB04", "ffl"}};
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
        card("Örjan", "Öhman"),   card("Zacharias", "Zetterberg"), card("Åsa", "Åberg"),
        card("Äijö", "Ähtäri"),   card("Aino", "Aalto", "Maria"),  card("Ville", "Virtanen"),
        card("Matti", "Mäkinen"), card("Wilhelmiina", "Wallin"),   card("Eero", "Aalto"),
    };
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

// Runs lista with the preview and returns its window.
ReportPreview* openPreview(MainWindowFixture& fx)
{
    Form1& f = fx.form();
    f.lista();
    [&] {
        QVERIFY(f.CrystalReport1);
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy(), 30000);
        QCOMPARE(f.CrystalReport1->previews().size(), 1);
    }();
    return QTest::currentTestFailed() ? nullptr : dynamic_cast<ReportPreview*>(f.CrystalReport1->previews()[0]);
}

// Makes a queue of the test server that can be removed again.
bool addQueue(const QString& name)
{
    int rc = -1;
    run(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "file:/dev/null"}, &rc);
    return rc == 0 && !QPrinterInfo::printerInfo(name).isNull();
}

void removeQueue(const QString& name) { run(QStringLiteral("lpadmin"), {"-x", name}); }

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        for (const QString& f : madePdfs())
            QFile::remove(f);
        madePdfs().clear();
        SharedPrinter::printer().setPrinterName(QStringLiteral("PDF"));
    }

    void printedListReadsBack()
    {
        REQUIRE_PDF_PRINTER();
        MainWindowFixture fx(finnishCards(), true, {{"Tulosta Paperille", "1"}});
        copyTemplates(fx.folder);
        const QString pdf = printKaikki(fx);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!pdf.isEmpty(),
                 qPrintable("no PDF of the job \"Nimivakka - Kaikki\" in " + outputFolders().join(", ")));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Kaikki"), qPrintable(text));
        QVERIFY2(text.contains("Sivu 1/1"), qPrintable(text));
        QVERIFY2(text.contains(QLocale(QLocale::Finnish).toString(QDate::currentDate(), "d.M.yyyy")), qPrintable(text));
        int at = -1;
        for (const QString& name : kOrder) {
            // Each surname begins its line in the name column.
            const QRegularExpression line("^" + name + "\\s", QRegularExpression::MultilineOption);
            const int i = text.indexOf(line, at + 1);
            QVERIFY2(i > at, qPrintable(name + " out of order in:\n" + text));
            at = i;
        }
        const QRectF title = wordBox(pdf, "Kaikki");
        QVERIFY2(title.width() > title.height(), "the title runs across a portrait sheet");
        for (const char* s : {"Aino Maria", "Eero", "Äijö", "Wilhelmiina", "Koti 09 123 4567", "aino@posti.fi",
                              "Kuusitie 5", "00270 Helsinki", "Kortteja yhteensä: 9"})
            QVERIFY2(text.contains(s), qPrintable(QString(s) + " missing in:\n" + text));
        QVERIFY(text.indexOf("Aino Maria") < text.indexOf("Eero")); // same surname: by first name
        // The printer took the job and printed it: nothing is reported later.
        QTRY_VERIFY_WITH_TIMEOUT(!fx.form().CrystalReport1->watchingJobs(), 30000);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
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

    // Printing from the preview window: the print dialog on the run's
    // printer, then every page on it, as a job titled like a direct print.
    void printFromPreview()
    {
        REQUIRE_PDF_PRINTER();
        std::vector<Values> cards = finnishCards();
        for (int i = 0; i < 50; ++i)
            cards.push_back(card(QStringLiteral("Henkilö%1").arg(i), QStringLiteral("Korhonen")));
        MainWindowFixture fx(cards);
        copyTemplates(fx.folder);
        ReportPreview* w = openPreview(fx);
        QVERIFY(w);
        const int pages = int(w->document()->pages.size());
        QVERIFY(pages >= 2);
        const QStringList before = allPdfs();
        w->printAction()->trigger();
        QCOMPARE(fx.calls.kinds(), QStringList{"printDialog"});
        QCOMPARE(fx.calls.calls[0].text, QString("PDF"));
        const QString pdf = waitForPdf(before, "Nimivakka - Kaikki");
        QVERIFY2(!pdf.isEmpty(), "no PDF of the job \"Nimivakka - Kaikki\"");
        QVERIFY2(run("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))),
                 qPrintable(run("pdfinfo", {pdf})));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Sivu %1/%1").arg(pages)));
        QVERIFY(text.indexOf("Korhonen") < text.indexOf("Öhman"));
        QTRY_VERIFY_WITH_TIMEOUT(!fx.form().CrystalReport1->watchingJobs(), 30000);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 0);
        QVERIFY(w->isVisible()); // the window stays for another print
        w->close();
    }

    // A job that the printing system refuses or later fails is reported by
    // virhe once it is known, after lista or the print button has returned;
    // the list prints nowhere else.
    void failedJobsReachVirhe_data()
    {
        // clang-format off
        QTest::addColumn<bool>("fromPreview");
        QTest::addColumn<QString>("queue");
        QTest::newRow("lista, queue refuses jobs") << false << "Hylkaa";
        QTest::newRow("lista, job fails in the printer") << false << "Keskeyttaa";
        QTest::newRow("lista, printer removed after the set-up") << false << "Poistuva";
        QTest::newRow("preview, queue refuses jobs") << true << "Hylkaa";
        QTest::newRow("preview, job fails in the printer") << true << "Keskeyttaa";
        // clang-format on
    }

    void failedJobsReachVirhe()
    {
        REQUIRE_PDF_PRINTER();
        QFETCH(bool, fromPreview);
        QFETCH(QString, queue);
        MainWindowFixture fx(finnishCards(), true, {{"Tulosta Paperille", fromPreview ? "0" : "1"}});
        copyTemplates(fx.folder);
        Form1& f = fx.form();
        const QStringList before = allPdfs();
        QPrinter& printer = SharedPrinter::printer();
        if (queue == "Poistuva") {
            QVERIFY(addQueue(queue));
            printer.setPrinterName(queue); // chosen in the set-up
            removeQueue(queue);
            QVERIFY(QPrinterInfo::printerInfo(queue).isNull());
        } else if (!fromPreview) {
            printer.setPrinterName(queue);
        }
        QCOMPARE(printer.printerName(), fromPreview ? QString("PDF") : queue);

        if (fromPreview) {
            ReportPreview* w = openPreview(fx);
            QVERIFY(w);
            fx.calls.printDialogAnswer = [&](QPrinter& p) {
                p.setPrinterName(queue);
                return p.printerName() == queue;
            };
            w->printAction()->trigger();
            QCOMPARE(fx.calls.kinds(), QStringList{"printDialog"});
        } else {
            f.lista();
            QCOMPARE(fx.calls.kinds(), QStringList{});
        }
        QTRY_COMPARE_WITH_TIMEOUT(fx.calls.callsOf("msgBox").size(), 1, 30000);
        const auto box = fx.calls.callsOf("msgBox")[0];
        QCOMPARE(box.text, QString("Ohjelmassa tapahtui virhe 20530"));
        QCOMPARE(box.style, 16);
        QCOMPARE(box.title, QString("Nimivakka"));
        QCOMPARE(f.Err.Number, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!f.CrystalReport1->busy() && !f.CrystalReport1->watchingJobs(), 30000);
        QTest::qWait(500);
        QCOMPARE(fx.calls.callsOf("msgBox").size(), 1);
        QCOMPARE(waitForPdfBriefly(before), QString());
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
