#pragma once
// Laying out a list onto pages. The layout works in its own units, 1/1200
// inch, on a sheet of a given size, and makes a page model: every text and
// rule of every page with its place. Painting the model on a printer, a
// preview or an image is a separate step that only scales it.
//
// Each page: the title and the date at the top, the column headings, the
// cards' rows, and "Nimivakka" and "Sivu n/N" at the foot. After the last row
// comes "Kortteja yhteensä: N". A row that does not fit on what is left of a
// page starts the next page; a row taller than a whole page begins where it
// is and goes on over as many pages as it needs, so no line is ever lost.
//
// A layout runs in steps of a given time so that the caller can lay out a long
// list in slices between events; run() does it all at once.

#include "platform/ReportTemplate.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace Report {

inline constexpr double UnitsPerInch = 1200.0;
inline constexpr double mm(double v) { return v * UnitsPerInch / 25.4; }
inline constexpr double pt(double v) { return v * UnitsPerInch / 72.0; }

// Text styles and rule kinds of the page model.
enum class Style { Title, Date, Heading, Body, Bold, Footer, Note, RuleStrong, RuleHeading, RuleRow };
// The font of a text style, sized in layout units.
const QFont& fontOf(Style s);

struct PageGeometry {
    QSizeF paper;   // the whole sheet
    QRectF content; // where the list goes, on the sheet
    QPointF origin; // where the painting device's (0, 0) lies on the sheet

    // The printer's sheet with the list's own margins (15 mm at the sides,
    // 12 mm at the top and the foot), never outside what the printer prints.
    static PageGeometry of(const QPrinter& printer);
    // An A4 sheet printed to the edges (tests, the benchmark).
    static PageGeometry a4();
    bool sameAs(const PageGeometry& o) const;
};

struct PageItem {
    Style style;
    QRectF rect;  // a text's line box (its left edge is where it starts), or the rule itself
    QString text; // empty for rules
};

struct ReportPage {
    std::vector<PageItem> items;
    // The texts of the page, top to bottom and left to right within a line.
    QStringList texts() const;
};

struct ReportDocument {
    QString title;
    QString date;
    PageGeometry geometry;
    std::vector<ReportPage> pages;
    int rows = 0;
};

// One row of a list: its values by column, in the order of the columns the
// template was resolved against (resolveColumns); a row may be shorter.
using Row = std::vector<QString>;
using Rows = std::vector<Row>;

// The text of one template line for one row, or nothing (all its columns
// empty), by the rule in ReportTemplate.h.
QString lineText(const TemplateLine& line, const Row& row);

// What a list is laid out from; kept so that the pages can be laid out again
// for another paper.
struct Source {
    ReportTemplate tmpl;
    std::shared_ptr<const Rows> rows;
    QString title;
    QString date;
};

class Layout {
public:
    // The template's columns must be resolved (resolveColumns).
    Layout(ReportTemplate tmpl, std::shared_ptr<const Rows> rows, QString title, QString date, PageGeometry geometry);
    Layout(const Source& source, const PageGeometry& geometry)
        : Layout(source.tmpl, source.rows, source.title, source.date, geometry)
    {
    }

    // Lays out rows for about `budgetMs` milliseconds (at least one row);
    // true when the document is complete.
    bool step(int budgetMs);
    void run();
    bool done() const { return m_done; }
    int rowsDone() const { return int(m_next); }
    std::shared_ptr<ReportDocument> document() const { return m_doc; }

private:
    struct Cell {
        QString text;
        double width;
        bool bold;
    };
    void newPage();
    void placeRow(const Row& row);
    // Places lines first..last (exclusive) of every cell of the row being
    // placed at the current position; returns the height used.
    double placeLines(size_t first, size_t last);
    void finish();
    void addText(ReportPage& p, Style s, double x, double top, const QString& text);
    // The lines of a text in a column of that width, each with its own width.
    std::vector<std::pair<QString, double>> wrap(const QString& text, const QFontMetricsF& fm, double width) const;

    ReportTemplate m_tmpl;
    std::shared_ptr<const Rows> m_rows;
    std::shared_ptr<ReportDocument> m_doc;
    size_t m_next = 0;
    bool m_done = false;

    // Fixed for the whole layout.
    QFontMetricsF m_body;
    QFontMetricsF m_bold;
    std::vector<double> m_colLeft;  // text start of each column
    std::vector<double> m_colWidth; // text width of each column
    double m_bodyTop = 0;           // first row's top on every page
    double m_bodyBottom = 0;        // no row goes below
    double m_y = 0;                 // next row's top
    int m_rowsOnPage = 0;
    std::vector<std::vector<Cell>> m_cells; // scratch: the cells of the row being placed
};

// Lays the whole list out for that sheet at once.
std::shared_ptr<ReportDocument> layOut(const Source& source, const PageGeometry& geometry);

// Paints one page of the model in layout units on the sheet; the painter is
// set up for the device by the caller (see paintSheet).
void paintPage(QPainter& painter, const ReportPage& page);
// Sets the painter's transform for a device of `dotsPerInch` whose (0, 0) lies
// at geometry.origin, then paints the page.
void paintSheet(QPainter& painter, const ReportDocument& doc, int page, double dotsPerInch);

} // namespace Report
