// Laying out the list "Kaikki": the report layout against one plain
// QTextDocument table of the same rows on the same page size, for 1,000 and
// 10,000 cards; reading and ordering 10,000 cards from a card file, the
// part of a run that happens before lista returns; and previewing and printing
// 10,000 cards from the preview window, with the longest time the program
// then leaves events waiting, against painting the same pages in one go.
//
//   build/bench/bench_lists [repeats]
#include "cards/CardList.h"
#include "cards/CardTable.h"
#include "platform/ReportControl.h"
#include "platform/ReportLayout.h"
#include "platform/ReportPreview.h"
#include "platform/ReportTemplate.h"

#include "ScriptedModalCalls.h"
#include "benchsupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using CardTable::Values;

const QStringList kFirst{"Aino",   "Eero",  "Helmi", "Juhani", "Kaisa", "Lauri",  "Maija", "Niilo", "Oona",  "Pekka",
                         "Riikka", "Sampo", "Tuula", "Väinö",  "Åsa",   "Ilmari", "Elina", "Antti", "Sofia", "Ville"};
const QStringList kSur{"Virtanen", "Korhonen",  "Mäkinen",  "Nieminen", "Mäkelä",   "Hämäläinen",
                       "Laine",    "Heikkinen", "Koskinen", "Järvinen", "Lehtonen", "Lehtinen",
                       "Saarinen", "Salminen",  "Heinonen", "Niemi",    "Heikkilä", "Kinnunen",
                       "Salonen",  "Turunen",   "Åberg",    "Öhman"};

// Card i is built from i alone, with no random numbers, so runs give the same cards and the
// 1,000-card list equals the start of the 10,000-card one.
std::vector<Values> makeCards(int n)
{
    std::vector<Values> rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        Values v{};
        // The first names repeat every 20 cards and i * 7 modulo 22 every 22, so without i / 97
        // the same pairs would return after 220 cards. The extra step shifts the surname by one
        // place per 97 cards: card 0 is Aino Virtanen, card 220 is Aino Mäkinen, since (1540 + 2)
        // % 22 = 2.
        const QString e = kFirst[i % kFirst.size()], s = kSur[(i * 7 + i / 97) % kSur.size()];
        v[CardTable::Etunimi] = e;
        v[CardTable::Toinennnimi] = i % 3 ? QString() : QStringLiteral("Johannes");
        v[CardTable::Sukunimi] = s;
        // Days stay within 1 to 28, so the date exists in any month. Card 100 gives 17.5.1980: 1 +
        // 16, 1 + 4 and 40 + 40.
        v[CardTable::Syntymäpäivä] = QStringLiteral("%1.%2.19%3").arg(1 + i % 28).arg(1 + i % 12).arg(40 + i % 60);
        v[CardTable::Kotinumero] = QStringLiteral("09 %1 %2").arg(100 + i % 900).arg(1000 + i % 9000);
        // Even cards keep these four values empty, so the layouts also meet cells with less text.
        // The line break in the address makes that value two lines.
        if (i % 2) {
            v[CardTable::Työnumero] = QStringLiteral("09 %1 %2").arg(700 + i % 300).arg(1000 + i % 9000);
            v[CardTable::Kello1] = QStringLiteral("8.00");
            v[CardTable::Kello2] = QStringLiteral("16.00");
            v[CardTable::Työosoite] = QStringLiteral("Teollisuustie %1\n00510 Helsinki").arg(1 + i % 80);
        }
        v[CardTable::Matkapuhelin] = QStringLiteral("040 %1 %2").arg(100 + i % 900).arg(1000 + i % 9000);
        if (i % 5 == 0)
            v[CardTable::Hakulaite] = QStringLiteral("0800 %1").arg(100 + i % 900);
        if (i % 4 == 0)
            v[CardTable::Fax] = QStringLiteral("09 %1 %2").arg(300 + i % 600).arg(1000 + i % 9000);
        v[CardTable::Sähköposti] = QStringLiteral("%1.%2@posti.fi").arg(e.toLower(), s.toLower());
        if (i % 3 == 0)
            v[CardTable::Sähköposti2] = QStringLiteral("%1@tyopaikka.fi").arg(e.toLower());
        v[CardTable::Kotiosoite]
            = QStringLiteral("Koivukatu %1 B %2\n00%3 Helsinki").arg(1 + i % 90).arg(i % 20).arg(100 + i % 900);
        rows.push_back(v);
    }
    return rows;
}

Report::ReportTemplate kaikki()
{
    Report::ReportTemplate t = Report::loadTemplate(QStringLiteral(NV_SOURCE_DIR "/data/kaikki.rpt"));
    CardList::resolveColumns(t, CardList::columns());
    return t;
}

// The fastest of `repeats` runs, in milliseconds.
double best(int repeats, const std::function<void()>& f)
{
    // The start value is above any real time, so the first run replaces it. With repeats below 1
    // it would come back as the result, hence the lower limit of 1 in main.
    double out = 1e300;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer clock;
        clock.start();
        f();
        out = std::min(out, clock.nsecsElapsed() / 1e6);
    }
    return out;
}

int ourLayout(const Report::ReportTemplate& t, const std::shared_ptr<const Report::Rows>& rows)
{
    // Constructing the layout counts in the measured time. The rows come in through a shared
    // pointer that the caller made beforehand, so copying them does not.
    Report::Layout layout(t, rows, QStringLiteral("Kaikki"), QStringLiteral("1.1.2026"), Report::PageGeometry::a4());
    layout.run();
    return int(layout.document()->pages.size());
}

// The same cells as one QTextDocument table, laid out to pages of the same
// content size and the same font.
int textDocumentLayout(const Report::ReportTemplate& t, const Report::Rows& rows)
{
    // Filling the table is part of the time measured for this side, as the cells have to be
    // inserted as text before the document can be laid out.
    const Report::PageGeometry g = Report::PageGeometry::a4();
    QTextDocument doc;
    doc.setDefaultFont(Report::fontOf(Report::Style::Body));
    doc.setPageSize(g.content.size());
    // The page size is already the content area without the sheet's margins. QTextDocument's own
    // default margin would narrow the text further and change the page count.
    doc.setDocumentMargin(0);
    QTextCursor cursor(&doc);
    const int columns = int(t.columns.size());
    QTextTableFormat format;
    format.setCellPadding(Report::mm(0.9));
    format.setCellSpacing(0);
    format.setBorder(Report::pt(0.3));
    format.setBorderCollapse(true);
    // The first row is repeated as a heading at the top of the pages the table continues on, which
    // takes room there and so affects the page count.
    format.setHeaderRowCount(1);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QList<QTextLength> widths;
    for (const Report::TemplateColumn& c : t.columns)
        widths.append(QTextLength(QTextLength::PercentageLength, c.width));
    format.setColumnWidthConstraints(widths);
    // One row more than there are cards: row 0 holds the headings, and card r goes to row r + 1
    // below.
    QTextTable* table = cursor.insertTable(int(rows.size()) + 1, columns, format);
    for (int c = 0; c < columns; ++c)
        table->cellAt(0, c).firstCursorPosition().insertText(t.columns[size_t(c)].heading);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c) {
            QTextCursor cell = table->cellAt(int(r) + 1, c).firstCursorPosition();
            // Tells whether the cell is still empty. The break goes in front of a line that has
            // text, so lines "", "A", "B" give "A" and "B" with no blank line before, between or
            // after them.
            bool first = true;
            for (const Report::TemplateLine& l : t.columns[size_t(c)].lines) {
                const QString s = Report::lineText(l, rows[r]);
                if (s.isEmpty())
                    continue;
                if (!first)
                    cell.insertText(QStringLiteral("\n"));
                // The plain format is passed explicitly because insertText without one goes on in
                // the cursor's current format, and a line after a bold one would turn bold too.
                cell.insertText(s, l.bold ? bold : QTextCharFormat());
                first = false;
            }
        }
    return doc.pageCount(); // lays the whole document out
}

double readAndSort(const QString& path)
{
    // The template is loaded once, outside the clock. The three runs are fixed and do not follow
    // the repeats argument.
    Report::ReportTemplate t = kaikki();
    return best(3, [&] { CardList::read(path, t); });
}

QString makeCardFile(const QTemporaryDir& dir, const std::vector<Values>& rows)
{
    // The file lies in the temporary folder and is removed with it, so `dir` has to outlive the
    // use of the returned path.
    const QString path = dir.filePath(QStringLiteral("Nimivakka.mdb"));
    bench::makeDatabase(path, int(rows.size()), [&rows](int i, int) { return rows[size_t(i)]; });
    return path;
}

// The longest wait between turns of the event loop while it runs until
// `done`, in milliseconds, and the whole time in `totalMs`.
double longestStall(const std::function<bool()>& done, double* totalMs)
{
    QElapsedTimer clock, sinceLast;
    clock.start();
    sinceLast.start();
    double longest = 0;
    QTimer tick;
    // Qt's default coarse timer may shift its ticks by some per cent to save wakeups, which would
    // blur waits measured in milliseconds.
    tick.setTimerType(Qt::PreciseTimer);
    // The gap between two ticks is the measure: work that holds the event loop for 80 ms delays
    // the next tick, and the gap shows about 80. A free loop still shows about 1 ms, the timer's
    // interval, not 0.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceLast.nsecsElapsed() / 1e6);
        sinceLast.restart();
    });
    tick.start(1);
    // The wait ends after 600,000 ms, ten minutes, even if `done` is still false.
    while (!done() && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The stretch after the last tick counts too. If the final piece of work blocks the loop and
    // makes `done` true, no further tick comes to record it.
    longest = std::max(longest, sinceLast.nsecsElapsed() / 1e6);
    *totalMs = clock.nsecsElapsed() / 1e6;
    return longest;
}

// Previews the card file's "Kaikki" and prints it from the preview into a
// PDF file, as the user's print button does.
void previewAndPrint(const QString& cardFile, const QTemporaryDir& dir)
{
    ScriptedModalCalls calls;
    const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
    // Stands in for the user in the print dialog: it sends the output to the file and accepts. It
    // holds `pdf` by reference; `calls` and `pdf` are declared before `control` and so are
    // destroyed after it.
    calls.printDialogAnswer = [&](QPrinter& p) {
        p.setOutputFileName(pdf);
        return true;
    };
    ReportControl control(CardList::read);
    control.onLateError = [](const AppError& e) { bench::die(e.message()); };
    control.DataFiles[0] = cardFile;
    control.ReportFileName = QStringLiteral(NV_SOURCE_DIR "/data/kaikki.rpt");
    control.WindowTitle = QStringLiteral("Kaikki");
    control.Destination = 0;
    QElapsedTimer clock;
    clock.start();
    // This assignment starts the report, so the file names, title and destination must be set
    // above it.
    control.Action = 1;
    const double returned = clock.nsecsElapsed() / 1e6;
    double total = 0;
    // longestStall starts a clock of its own, so `total` begins where `returned` ends and the two
    // are added for the time to the open window: 100 ms and 900 ms make 1,000. A wait inside the
    // assignment itself is not part of layoutStall.
    const double layoutStall = longestStall([&] { return !control.busy(); }, &total);
    // The cast gives null for a missing window as well as for one of another type, so the check
    // has to come before the first use.
    auto* preview = dynamic_cast<ReportPreview*>(control.previews().value(0));
    bench::check(preview, "no preview window");
    const int pages = int(preview->document()->pages.size());
    // The layout runs in slices; the longest wait is the window drawing every
    // page at once when it opens (Qt's preview has no other way).
    std::printf("\npreviewing 10,000 cards (%d pages): lista returns after %.0f ms, the window is open after "
                "%.0f ms, longest wait for events %.0f ms\n",
                pages, returned, returned + total, layoutStall);

    double printTotal = 0;
    clock.restart();
    // trigger() runs the connected slots before it returns. That part is timed separately, and the
    // rest of the print goes on in the event loop below.
    preview->printAction()->trigger();
    const double printReturned = clock.nsecsElapsed() / 1e6;
    const double printStall = longestStall([&] { return !control.busy(); }, &printTotal);
    // QFile gives size 0 for a file that does not exist, so this catches a missing PDF as well as
    // an empty one.
    bench::check(QFile(pdf).size() > 0, "no PDF printed");

    // The same pages painted in one go, as a print that blocks the program.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(dir.filePath(QStringLiteral("yhdella.pdf")));
    // Taking over the preview's page layout keeps paper and margins equal, so both prints paint
    // the same sheets.
    printer.setPageLayout(preview->printer()->pageLayout());
    const auto doc = preview->document();
    clock.restart();
    {
        // The painter's destructor ends the print and finishes the PDF. The inner block makes that
        // happen before the clock is read.
        QPainter painter(&printer);
        for (int i = 0; i < pages; ++i) {
            // A new print starts with its first page open; calling newPage before page 0 would
            // leave a blank sheet in front.
            if (i > 0)
                printer.newPage();
            Report::paintSheet(painter, *doc, i, printer.resolution());
        }
    }
    const double inOneGo = clock.nsecsElapsed() / 1e6;
    std::printf("printing them from the preview: the button returns after %.0f ms, printed after %.0f ms, "
                "longest wait for events %.0f ms (goal <= 100)\n",
                printReturned, printReturned + printTotal, printStall);
    std::printf("the same pages painted in one go: %.0f ms, all of it without events; "
                "ratio printed in slices / in one go: %.2f\n",
                inOneGo, (printReturned + printTotal) / inOneGo);
    // The window is deleted last, as its document and printer are used above, and while `control`
    // still exists.
    delete preview;
}

} // namespace

int main(int argc, char** argv)
{
    // A platform set by the user is kept. It has to be settled before QApplication is constructed,
    // which loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::programName = "bench_lists";
    // The preview and its print go to a PDF file; no printer of the machine is asked.
    qputenv("CUPS_SERVER", "/nonexistent/bench_lists/cups.sock");
    QApplication app(argc, argv);
    // Without an argument there are 2 repeats. Zero, a negative number or text that atoi reads as
    // 0 becomes 1.
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 2;
    const Report::ReportTemplate t = kaikki();

    { // fonts and glyph caches warm before anything is timed
        Report::Rows warm = CardList::rows(makeCards(200));
        ourLayout(t, std::make_shared<const Report::Rows>(warm));
        textDocumentLayout(t, warm);
    }
    std::printf("Laying out the list \"Kaikki\" on A4 (best of %d)\n\n", repeats);
    std::printf("%8s %14s %8s %18s %8s %7s\n", "cards", "report ms", "pages", "QTextDocument ms", "pages", "ratio");
    double ours[2] = {}, theirs[2] = {};
    const int sizes[2] = {1000, 10000};
    for (int k = 0; k < 2; ++k) {
        Report::Rows rows = CardList::rows(makeCards(sizes[k]));
        CardList::sort(rows);
        // Sorting and this copy of the rows are done before the clock starts, so both sides are
        // timed on the same rows in the same order.
        const auto shared = std::make_shared<const Report::Rows>(rows);
        int pagesOurs = 0, pagesDoc = 0;
        ours[k] = best(repeats, [&] { pagesOurs = ourLayout(t, shared); });
        theirs[k] = best(repeats, [&] { pagesDoc = textDocumentLayout(t, rows); });
        std::printf("%8d %14.1f %8d %18.1f %8d %7.2f\n", sizes[k], ours[k], pagesOurs, theirs[k], pagesDoc,
                    ours[k] / theirs[k]);
    }
    std::printf("\nratio report / QTextDocument at 10,000 cards: %.2f (goal <= 1.5)\n", ours[1] / theirs[1]);
    // Ten times the cards should take about ten times as long; 40 ms growing to 480 ms prints
    // 12.0x, more than proportional.
    std::printf("growth 1,000 -> 10,000 cards (10x the cards): report %.1fx, QTextDocument %.1fx\n", ours[1] / ours[0],
                theirs[1] / theirs[0]);
    // Milliseconds times 1,000 over the number of cards gives microseconds per card: 500 ms for
    // 10,000 cards is 50 us.
    std::printf("per card: report %.1f us, QTextDocument %.1f us\n", ours[1] * 1000 / sizes[1],
                theirs[1] * 1000 / sizes[1]);

    QTemporaryDir dir;
    // The cards are written in the order they were made, not sorted, which leaves the ordering to
    // the timed read.
    const QString path = makeCardFile(dir, makeCards(10000));
    std::printf("\nreading and ordering 10,000 cards from the card file (before lista returns): %.1f ms\n",
                readAndSort(path));
    previewAndPrint(path, dir);
    return 0;
}
