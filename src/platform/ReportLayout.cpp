/*
 * Turns resolved template columns and card rows into pages of positioned texts and rules, then
 * paints those pages through a scaled painter. A Layout opens a page, wraps each card's cells,
 * places them line by line from a running height, and closes with the total and the page numbers,
 * which need the final page count. Measuring and painting share the fonts from fontOf, sized in
 * layout units, so widths found during layout hold on any device. Columns must be resolved before
 * a Layout is made, and a document is complete only once step has returned true.
 */
#include "platform/ReportLayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Report {

namespace {

// Points for each text style.
struct StyleLook {
    // For a text style this is the type size. For a rule it only sizes a font that no text uses:
    // the drawn thickness is the height of the rule's rectangle, given where the rule is added.
    double points;
    bool bold;
    QColor colour;
};

StyleLook styleOf(Style s)
{
    switch (s) {
    case Style::Title: return {16, true, QColor(0, 0, 0)};
    case Style::Date: return {9, false, QColor(0x30, 0x30, 0x30)};
    case Style::Heading: return {8.5, true, QColor(0x30, 0x30, 0x30)};
    case Style::Body: return {9, false, QColor(0, 0, 0)};
    case Style::Bold: return {9, true, QColor(0, 0, 0)};
    case Style::Footer: return {7.5, false, QColor(0x50, 0x50, 0x50)};
    case Style::Note: return {8.5, false, QColor(0x30, 0x30, 0x30)};
    case Style::RuleStrong: return {0.8, false, QColor(0, 0, 0)};
    case Style::RuleHeading: return {0.5, false, QColor(0x70, 0x70, 0x70)};
    case Style::RuleRow: return {0.3, false, QColor(0xb8, 0xb8, 0xb8)};
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler can warn
    // when a new style has no entry above.
    return {9, false, QColor(0, 0, 0)};
}

// Sizes the per-style tables here and in paintPage, so RuleRow must stay the last enumerator; a
// style added after it would index past their ends.
constexpr int kStyles = int(Style::RuleRow) + 1;

const double kRowPad = mm(0.9);  // above and below a row's text
const double kCellPad = mm(1.2); // each side of a column's text

} // namespace

const QFont& fontOf(Style s)
{
    // Built once, on first use, and kept, so the returned references stay valid for the rest of
    // the run.
    static const std::array<QFont, kStyles> fonts = [] {
        std::array<QFont, kStyles> f;
        for (int i = 0; i < kStyles; ++i) {
            const StyleLook look = styleOf(Style(i));
            QFont font;
            font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
            font.setStyleHint(QFont::SansSerif);
            // A pixel stands for one layout unit, which keeps the size independent of any screen's
            // resolution: 9 points is 9 * 1200 / 72 = 150. Pixel sizes are whole numbers, so 16
            // points, 266.67, becomes 267.
            font.setPixelSize(int(std::lround(pt(look.points))));
            font.setBold(look.bold);
            font.setKerning(true);
            // Hinting would fit glyphs to a device's pixel grid, and text could then come out
            // wider or narrower than it was measured.
            font.setHintingPreference(QFont::PreferNoHinting);
            f[size_t(i)] = font;
        }
        return f;
    }();
    return fonts[size_t(s)];
}

// ------------------------------------------------------------------ geometry

PageGeometry PageGeometry::of(const QPrinter& printer)
{
    const QPageLayout pl = printer.pageLayout();
    const QRectF full = pl.fullRect(QPageLayout::Point);
    const QRectF paint = pl.paintRect(QPageLayout::Point);
    // Qt gives the page in points, so each becomes 1200 / 72, about 16.67 units; a 595 point wide
    // sheet is about 9917 units.
    const double k = UnitsPerInch / 72.0;
    PageGeometry g;
    g.paper = full.size() * k;
    // In full-page mode the printer's (0, 0) is the corner of the paper, otherwise the corner of
    // its printable area. paintSheet subtracts this point, so a wrong choice would shift the whole
    // list by the printer's margins.
    g.origin = printer.fullPage() ? QPointF(0, 0) : paint.topLeft() * k;
    const QRectF printable(paint.topLeft() * k, paint.size() * k);
    const QRectF own(QPointF(mm(15), mm(12)), QPointF(g.paper.width() - mm(15), g.paper.height() - mm(12)));
    // The larger margin wins on each side: a printer that cannot print the left 20 mm moves the
    // list's left edge from 15 mm to 20 mm.
    g.content = own.intersected(printable);
    if (g.content.width() < mm(40) || g.content.height() < mm(40))
        g.content = own; // a printer that reports no printable area
    return g;
}

PageGeometry PageGeometry::a4()
{
    PageGeometry g;
    g.paper = QSizeF(mm(210), mm(297));
    g.content = QRectF(QPointF(mm(15), mm(12)), QPointF(mm(195), mm(285)));
    return g;
}

bool PageGeometry::sameAs(const PageGeometry& o) const
{
    // Edges less than one unit apart, about 0.02 mm, count as equal, so rounding in the conversion
    // from points does not make the same paper look different.
    const auto near = [](double a, double b) { return std::abs(a - b) < 1.0; };
    return near(paper.width(), o.paper.width()) && near(paper.height(), o.paper.height())
        && near(content.left(), o.content.left()) && near(content.top(), o.content.top())
        && near(content.right(), o.content.right()) && near(content.bottom(), o.content.bottom())
        && near(origin.x(), o.origin.x()) && near(origin.y(), o.origin.y());
}

QStringList ReportPage::texts() const
{
    // Sorts pointers, so the page's own items keep the order in which they are painted.
    std::vector<const PageItem*> t;
    for (const PageItem& i : items)
        if (!i.text.isEmpty())
            t.push_back(&i);
    std::stable_sort(t.begin(), t.end(), [](const PageItem* a, const PageItem* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 1.0)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* i : t)
        out.append(i->text);
    return out;
}

// ------------------------------------------------------------------ lines

namespace {

// Uses the same notion of space as trimmed() in lineText, so a column that counts as filled adds
// at least one character.
bool hasText(const QString& v)
{
    for (QChar c : v)
        if (!c.isSpace())
            return true;
    return false;
}

} // namespace

QString lineText(const TemplateLine& line, const Row& row)
{
    // A column that is unresolved (negative) or beyond a short row reads as empty. The static
    // string gives the returned reference something lasting to point to.
    const auto value = [&](const TemplateItem& it) -> const QString& {
        static const QString none;
        return it.column >= 0 && size_t(it.column) < row.size() ? row[size_t(it.column)] : none;
    };
    const size_t n = line.items.size();
    // Which column items have text, and where the first and last column stand.
    int firstColumn = -1, lastColumn = -1, firstFilled = -1, lastFilled = -1;
    for (size_t i = 0; i < n; ++i) {
        if (!line.items[i].isColumn)
            continue;
        if (firstColumn < 0)
            firstColumn = int(i);
        lastColumn = int(i);
        if (hasText(value(line.items[i]))) {
            if (firstFilled < 0)
                firstFilled = int(i);
            lastFilled = int(i);
        }
    }
    // Fixed text alone never makes a line: with every column blank, or no column in the line, the
    // result is empty and placeRow skips it.
    if (firstFilled < 0)
        return {};
    QString out;
    for (size_t i = 0; i < n; ++i) {
        const TemplateItem& it = line.items[i];
        const int k = int(i);
        if (it.isColumn) {
            out += value(it).trimmed();
            continue;
        }
        // Fixed text before the first or after the last column stays whenever the line prints.
        // Text between columns needs a filled column on both sides: for surname, ", ", first name,
        // an empty first name leaves lastFilled at 0, so the comma at index 1 is dropped.
        const bool outside = k < firstColumn || k > lastColumn;
        if (outside || (firstFilled < k && k < lastFilled))
            out += it.text;
    }
    // The pair goes first; replacing single carriage returns first would turn each pair into two
    // line breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// ------------------------------------------------------------------ layout

Layout::Layout(ReportTemplate tmpl, std::shared_ptr<const Rows> rows, QString title, QString date,
               PageGeometry geometry)
    : m_tmpl(std::move(tmpl)), m_rows(std::move(rows)), m_doc(std::make_shared<ReportDocument>()),
      m_body(fontOf(Style::Body)), m_bold(fontOf(Style::Bold))
{
    m_doc->title = std::move(title);
    m_doc->date = std::move(date);
    m_doc->geometry = geometry;
    m_doc->rows = int(m_rows->size());

    int shares = 0;
    for (const TemplateColumn& c : m_tmpl.columns)
        shares += c.width;
    const QRectF& r = geometry.content;
    double x = r.left();
    for (const TemplateColumn& c : m_tmpl.columns) {
        // Widths are shares of the content width: shares 2, 1 and 1 over 180 mm give 90, 45 and 45
        // mm, and the first column's text gets 90 - 2.4 = 87.6 mm. The lower bounds keep the
        // division and the text width above zero.
        const double w = r.width() * c.width / std::max(1, shares);
        m_colLeft.push_back(x + kCellPad);
        m_colWidth.push_back(std::max(1.0, w - 2 * kCellPad));
        x += w;
    }
    m_cells.resize(m_tmpl.columns.size());
}

void Layout::addText(ReportPage& p, Style s, double x, double top, const QString& text)
{
    const QFontMetricsF fm(fontOf(s));
    // The rectangle's top is the top of the line, not the baseline; paintPage adds the ascent when
    // it draws.
    p.items.push_back({s, QRectF(x, top, fm.horizontalAdvance(text), fm.lineSpacing()), text});
}

void Layout::newPage()
{
    // Growing the vector may move the pages, so a reference to a page must not be kept across a
    // call to this method. placeLines and placeRow fetch the last page again for that reason.
    m_doc->pages.emplace_back();
    ReportPage& p = m_doc->pages.back();
    const QRectF& r = m_doc->geometry.content;
    const QFontMetricsF title(fontOf(Style::Title));
    const QFontMetricsF date(fontOf(Style::Date));
    const QFontMetricsF heading(fontOf(Style::Heading));
    const QFontMetricsF footer(fontOf(Style::Footer));

    // The title at the top left, the date on the same baseline at the right.
    double y = r.top();
    addText(p, Style::Title, r.left(), y, m_doc->title);
    // A baseline lies at top plus ascent, so the smaller font starts lower: with ascents of 240
    // and 135 units the date begins 105 units below the title's top.
    const double dateTop = y + title.ascent() - date.ascent();
    addText(p, Style::Date, r.right() - date.horizontalAdvance(m_doc->date), dateTop, m_doc->date);
    y += title.lineSpacing() + mm(1.0);
    p.items.push_back({Style::RuleStrong, QRectF(r.left(), y, r.width(), pt(0.8)), {}});
    y += mm(3.0);

    for (size_t c = 0; c < m_tmpl.columns.size(); ++c) {
        // Headings are shortened to one line, never wrapped, so the rows begin at the same height
        // on every page.
        const QString h = heading.elidedText(m_tmpl.columns[c].heading, Qt::ElideRight, m_colWidth[c]);
        addText(p, Style::Heading, m_colLeft[c], y, h);
    }
    y += heading.lineSpacing() + mm(0.8);
    p.items.push_back({Style::RuleHeading, QRectF(r.left(), y, r.width(), pt(0.5)), {}});
    m_bodyTop = y + pt(0.5);
    m_y = m_bodyTop;

    // The foot: a thin rule, then the program's name and the page number,
    // written in when the number of pages is known.
    const double footTop = r.bottom() - footer.lineSpacing();
    p.items.push_back({Style::RuleHeading, QRectF(r.left(), footTop - mm(1.5), r.width(), pt(0.5)), {}});
    addText(p, Style::Footer, r.left(), footTop, QStringLiteral("Nimivakka"));
    m_bodyBottom = footTop - mm(3.0);
    m_rowsOnPage = 0;
}

// Blank paragraphs vanish. A paragraph that fits is kept as it stands, while one that is wrapped
// has its runs of spaces reduced to one. Widths are returned with the lines so that placeLines
// need not measure again.
std::vector<std::pair<QString, double>> Layout::wrap(const QString& text, const QFontMetricsF& fm, double width) const
{
    std::vector<std::pair<QString, double>> out;
    const auto push = [&](const QString& line) { out.emplace_back(line, fm.horizontalAdvance(line)); };
    const auto fits
        = [&](const QString& w, qsizetype from, qsizetype n) { return fm.horizontalAdvance(w.mid(from, n)) <= width; };
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const QString p = para.trimmed();
        if (p.isEmpty())
            continue;
        const double whole = fm.horizontalAdvance(p);
        if (whole <= width) {
            out.emplace_back(p, whole);
            continue;
        }
        QString line;
        const QStringList words = p.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& w : words) {
            const QString candidate = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
            if (fm.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                push(line);
            line.clear();
            // A word wider than the column (an e-mail address) is cut where
            // it no longer fits, after its last '@', '.' or '-' there if any.
            // The cut is found by halving, so that even a very long word
            // costs only a few measurements a line.
            qsizetype pos = 0;
            const qsizetype n = w.size();
            while (pos < n) {
                // Doubles the length until it fails, then halves the gap. If 13 of 40 characters
                // fit, 2, 4 and 8 pass and 16 fails; then 12 passes, 14 fails and 13 passes,
                // leaving lo at 13. Starting at 1 without a test makes sure a column narrower than
                // one character still moves on.
                qsizetype lo = 1, hi = 2;
                while (pos + hi <= n && fits(w, pos, hi)) {
                    lo = hi;
                    hi *= 2;
                }
                // One more than the characters left, a length that cannot be taken, so lo can
                // still reach the whole remainder: with 10 left, hi drops from 16 to 11 and lo can
                // end at 10.
                hi = std::min(hi, n - pos + 1);
                while (hi - lo > 1) { // lo fits (or is one character), hi does not or runs past the end
                    const qsizetype mid = (lo + hi) / 2;
                    (fits(w, pos, mid) ? lo : hi) = mid;
                }
                if (pos + lo >= n) {
                    line = w.mid(pos); // the rest fits and may take the next words
                    break;
                }
                qsizetype cut = lo;
                // Only the second half of the piece is searched, so a mark near the start does not
                // leave a very short line: with lo at 13, a mark at characters 7 to 13 is used,
                // one at 6 is not.
                for (qsizetype k = lo; k > lo / 2; --k) {
                    const QChar c = w[pos + k - 1];
                    if (c == QLatin1Char('@') || c == QLatin1Char('.') || c == QLatin1Char('-')) {
                        cut = k;
                        break;
                    }
                }
                push(w.mid(pos, cut));
                pos += cut;
            }
        }
        if (!line.isEmpty())
            push(line);
    }
    return out;
}

// A cell with fewer lines simply stops early, but the height returned covers the full range, so
// all columns of the row end together. Bold lines also advance by the body font's spacing.
double Layout::placeLines(size_t first, size_t last)
{
    const double ls = m_body.lineSpacing();
    ReportPage& p = m_doc->pages.back();
    for (size_t c = 0; c < m_tmpl.columns.size(); ++c) {
        double top = m_y + kRowPad;
        for (size_t k = first; k < last && k < m_cells[c].size(); ++k) {
            const Cell& cell = m_cells[c][k];
            p.items.push_back(
                {cell.bold ? Style::Bold : Style::Body, QRectF(m_colLeft[c], top, cell.width, ls), cell.text});
            top += ls;
        }
    }
    return double(last - first) * ls + 2 * kRowPad;
}

void Layout::placeRow(const Row& row)
{
    const double ls = m_body.lineSpacing();
    // Starts at one so that a card with nothing to show still takes the height of a line.
    size_t lines = 1;
    for (size_t c = 0; c < m_tmpl.columns.size(); ++c) {
        std::vector<Cell>& cell = m_cells[c];
        cell.clear();
        for (const TemplateLine& l : m_tmpl.columns[c].lines) {
            const QString t = lineText(l, row);
            if (t.isEmpty())
                continue;
            for (auto& [text, width] : wrap(t, l.bold ? m_bold : m_body, m_colWidth[c]))
                cell.push_back({std::move(text), width, l.bold});
        }
        lines = std::max(lines, cell.size());
    }
    // How many lines fit below the current position.
    const auto room = [&] { return size_t(std::max(0.0, std::floor((m_bodyBottom - m_y - 2 * kRowPad) / ls + 1e-9))); };
    const size_t pageLines = std::max<size_t>(1, size_t(std::floor((m_bodyBottom - m_bodyTop - 2 * kRowPad) / ls)));
    // A row that fits on a page starts the next page when it does not fit on
    // this one; a taller row starts here unless hardly a line of it would.
    const size_t need = lines <= pageLines ? lines : std::min<size_t>(3, pageLines);
    // The row count keeps a page that has only its headings from being left empty. With 60 lines
    // to a page and 10 left, a 12-line row moves on; a 100-line row needs only 3, so it stays and
    // is split 10, 60 and 30.
    if (m_rowsOnPage > 0 && room() < need)
        newPage();
    size_t first = 0;
    for (;;) {
        // Takes at least one line each time round, so the loop ends even when no whole line fits.
        const size_t last = std::min(lines, first + std::max<size_t>(1, room()));
        m_y += placeLines(first, last);
        first = last;
        if (first >= lines)
            break;
        newPage(); // the rest of the card goes on over the page
    }
    const QRectF& r = m_doc->geometry.content;
    // m_y is not moved past the rule; its 5 units lie within the next row's top padding of about
    // 42.
    m_doc->pages.back().items.push_back({Style::RuleRow, QRectF(r.left(), m_y, r.width(), pt(0.3)), {}});
    ++m_rowsOnPage;
}

void Layout::finish()
{
    const QFontMetricsF note(fontOf(Style::Note));
    const QString total = m_rows->empty() ? QStringLiteral("Ei kortteja.")
                                          : QStringLiteral("Kortteja yhteensä: %1").arg(m_rows->size());
    // Must come before the pages are counted below: the total may open a page of its own, which
    // the "n/N" texts have to include.
    if (m_y + mm(2) + note.lineSpacing() > m_bodyBottom)
        newPage();
    addText(m_doc->pages.back(), Style::Note, m_doc->geometry.content.left() + kCellPad, m_y + mm(2), total);

    const QFontMetricsF footer(fontOf(Style::Footer));
    const int n = int(m_doc->pages.size());
    const QRectF& r = m_doc->geometry.content;
    for (int i = 0; i < n; ++i) {
        const QString s = QStringLiteral("Sivu %1/%2").arg(i + 1).arg(n);
        addText(m_doc->pages[size_t(i)], Style::Footer, r.right() - footer.horizontalAdvance(s),
                r.bottom() - footer.lineSpacing(), s);
    }
    // Makes later calls to step return at once; finishing twice would write the total and the page
    // numbers again.
    m_done = true;
}

bool Layout::step(int budgetMs)
{
    if (m_done)
        return true;
    QElapsedTimer clock;
    clock.start();
    // The first page is opened here, not by the first row, so an empty list still gets a page with
    // headings and "Ei kortteja.".
    if (m_doc->pages.empty())
        newPage();
    const Rows& rows = *m_rows;
    // Time is checked after each row, so a budget of 0 still places one and a slice may overrun by
    // the length of a row. When time runs out on the last row, the next call does the finishing.
    do {
        if (m_next >= rows.size()) {
            finish();
            return true;
        }
        placeRow(rows[m_next++]);
    } while (clock.elapsed() < budgetMs);
    return false;
}

void Layout::run()
{
    // The budget is about 12 days in milliseconds, so in practice one call completes the list.
    while (!step(1 << 30)) {}
}

std::shared_ptr<ReportDocument> layOut(const Source& source, const PageGeometry& geometry)
{
    // Copies the template and shares the rows, leaving the source unchanged for another layout on
    // other paper.
    Layout layout(source, geometry);
    layout.run();
    return layout.document();
}

// ------------------------------------------------------------------ painting

void paintPage(QPainter& painter, const ReportPage& page)
{
    // drawText takes the baseline, while items store the top of the line, so each style's ascent
    // is measured once and added below.
    static const std::array<double, kStyles> ascents = [] {
        std::array<double, kStyles> a{};
        for (int i = 0; i < kStyles; ++i)
            a[size_t(i)] = QFontMetricsF(fontOf(Style(i))).ascent();
        return a;
    }();
    int current = -1;
    for (const PageItem& item : page.items) {
        const int s = int(item.style);
        if (item.text.isEmpty()) {
            // A rule as a line of its thickness: however small the preview
            // draws it, it stays at least a pixel wide.
            QPen pen(styleOf(item.style).colour, item.rect.height());
            // A flat cap ends the line exactly at the rectangle's edges; a square one would add
            // half the thickness at both ends.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // The pen spreads evenly around the line, so drawing through the middle fills the
            // rectangle: a rule 5 units high at 1000 is drawn at 1002.5 and covers 1000 to 1005.
            const double y = item.rect.center().y();
            painter.drawLine(QPointF(item.rect.left(), y), QPointF(item.rect.right(), y));
            // The rule has replaced the pen, so the next text must set its font and colour again
            // even if its style is the one used before the rule.
            current = -1;
            continue;
        }
        if (s != current) {
            painter.setFont(fontOf(item.style));
            painter.setPen(styleOf(item.style).colour);
            current = s;
        }
        painter.drawText(QPointF(item.rect.left(), item.rect.top() + ascents[size_t(s)]), item.text);
    }
}

// The page counts from 0 and must exist, as it is not checked here. The painter's transform, font
// and pen are put back afterwards.
void paintSheet(QPainter& painter, const ReportDocument& doc, int page, double dotsPerInch)
{
    painter.save();
    const double k = dotsPerInch / UnitsPerInch;
    painter.scale(k, k);
    // Coming after the scale, the shift is in layout units. At 600 dots per inch k is 0.5, so with
    // the origin at 200 a text at 700 lands on dot (700 - 200) * 0.5 = 250.
    painter.translate(-doc.geometry.origin);
    paintPage(painter, doc.pages[size_t(page)]);
    painter.restore();
}

} // namespace Report
