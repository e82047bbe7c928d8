/*
 * Lays a list out in pages, shows them in a preview window and sends them to a printer. The
 * constructor wires the view's signals and then asks for the first preview; the view answers with
 * paintRequested, which leads to paintPages. Both paintPages and printDocument compare the
 * printer's sheet with the one the document was laid out for and replace the document when they
 * differ, so m_doc follows the sheet last used. The view and the print dialog work on the same
 * m_printer, so a paper chosen for printing also changes the preview.
 */
#include "platform/ReportPreview.h"

#include "platform/ReportErrors.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Report {

std::shared_ptr<ReportDocument> layOut(const Source& source, const PageGeometry& geometry)
{
    Layout layout(source.tmpl, source.rows, source.title, source.date, geometry);
    layout.run();
    return layout.document();
}

// The caller's doc is an in-out argument: after a change of sheet it points to the new layout,
// even when printing then fails.
bool printDocument(QPrinter& printer, std::shared_ptr<const ReportDocument>& doc, const Source& source, int from,
                   int to)
{
    const PageGeometry g = PageGeometry::of(printer);
    if (!g.sameAs(doc->geometry))
        doc = layOut(source, g);
    // Counted only after the possible new layout, since another paper can give another number of
    // pages. With 3 pages, from 2 and to 5 become indexes 1 and 2, which are pages 2 and 3; 0 and
    // 0 become indexes 0 to 2.
    const int n = int(doc->pages.size());
    const int first = from > 0 ? std::min(from, n) - 1 : 0;
    const int last = to > 0 ? std::min(to, n) - 1 : n - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = first; i <= last; ++i) {
        // begin() has already opened the first page, so newPage() belongs only between pages; one
        // more would put out a blank sheet.
        if (i > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        paintSheet(painter, *doc, i, printer.resolution());
    }
    // end() finishes the print job, so the printer's state is read after it to catch an error that
    // shows up only then.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace Report

// The document must not be null, as its title is read here. The signals are connected before
// updatePreview(), because that call makes the view ask for its pages at once.
ReportPreview::ReportPreview(std::shared_ptr<const Report::ReportDocument> doc, Report::Source source,
                             std::unique_ptr<QPrinter> printer)
    : m_doc(std::move(doc)), m_source(std::move(source)), m_printer(std::move(printer))
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The window must therefore be created with new, and a plain pointer to it is dead once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_doc->title);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolbar"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setObjectName(QStringLiteral("previewPages"));

    // Qt's own preview pictures, where the library has them; text otherwise.
    const auto action = [&](const QString& text, const char* icon, const QKeySequence& key,
                            const std::function<void()>& f) {
        QAction* a = bar->addAction(text);
        const QString base = QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/%1-%2.png");
        // The name and the size are filled in turn: "go-first" and 24 give go-first-24.png. Only
        // the 24 pixel picture is looked for, and a null icon skips the search.
        if (icon && QFile::exists(base.arg(QLatin1String(icon)).arg(24))) {
            QIcon i;
            i.addFile(base.arg(QLatin1String(icon)).arg(24));
            i.addFile(base.arg(QLatin1String(icon)).arg(32));
            a->setIcon(i);
        }
        a->setShortcut(key);
        a->setToolTip(key.isEmpty() ? text
                                    : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    QAction* printAction = action(QStringLiteral("Tulosta..."), "printer", QKeySequence::Print, [this] { print(); });
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(printAction)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addSeparator();
    action(QStringLiteral("Ensimmäinen sivu"), "go-first", QKeySequence(Qt::Key_Home), [this] { showPage(1); });
    // On page 1 this asks for page 0; showPage brings it back into range, so the buttons need no
    // checks of their own.
    action(QStringLiteral("Edellinen sivu"), "go-previous", QKeySequence(Qt::Key_PageUp),
           [this] { showPage(m_view->currentPage() - 1); });
    m_page = new QSpinBox(bar);
    m_page->setObjectName(QStringLiteral("pageNumber"));
    m_page->setPrefix(QStringLiteral("Sivu "));
    // Without this, typing 12 would jump to page 1 on the way; now the value counts when the entry
    // is finished.
    m_page->setKeyboardTracking(false);
    bar->addWidget(m_page);
    m_pages = new QLabel(bar);
    m_pages->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_pages);
    action(QStringLiteral("Seuraava sivu"), "go-next", QKeySequence(Qt::Key_PageDown),
           [this] { showPage(m_view->currentPage() + 1); });
    action(QStringLiteral("Viimeinen sivu"), "go-last", QKeySequence(Qt::Key_End),
           [this] { showPage(m_view->pageCount()); });
    bar->addSeparator();
    action(QStringLiteral("Sovita leveys"), "zoom-fit-width", QKeySequence(), [this] { m_view->fitToWidth(); });
    action(QStringLiteral("Koko sivu"), "zoom-fit-page", QKeySequence(), [this] { m_view->fitInView(); });
    action(QStringLiteral("Loitonna"), "zoom-out", QKeySequence::ZoomOut, [this] { m_view->zoomOut(); });
    action(QStringLiteral("Lähennä"), "zoom-in", QKeySequence::ZoomIn, [this] { m_view->zoomIn(); });
    bar->addSeparator();
    action(QStringLiteral("Sulje"), nullptr, QKeySequence::Close, [this] { close(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintPages(p); });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, [this] { updatePageNumber(); });
    connect(m_page, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != m_view->currentPage())
            m_view->setCurrentPage(v);
    });

    // A whole sheet in view, as tall as the screen allows.
    QSize size(900, 1000);
    // Width and height are limited separately: an available area of 1920 x 1040 allows 1728 x 936,
    // so the window becomes 900 x 936.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
    m_view->fitInView();
    m_view->updatePreview();
    updatePageNumber();
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the whole type to
// delete it.
ReportPreview::~ReportPreview() = default;

// Runs whenever the view wants its pages anew, and always paints the whole document.
void ReportPreview::paintPages(QPrinter* printer)
{
    const Report::PageGeometry g = Report::PageGeometry::of(*printer);
    if (!g.sameAs(m_doc->geometry))
        m_doc = Report::layOut(m_source, g);
    QPainter painter(printer);
    for (int i = 0; i < int(m_doc->pages.size()); ++i) {
        if (i > 0)
            printer->newPage();
        Report::paintSheet(painter, *m_doc, i, printer->resolution());
    }
}

void ReportPreview::updatePageNumber()
{
    const int n = m_view->pageCount();
    // Signals are held back because setRange can itself change the value: going from 9 pages to 4
    // while on page 9 would send out 4 and turn the view's page in the middle of the update.
    m_page->blockSignals(true);
    m_page->setRange(n > 0 ? 1 : 0, std::max(n, 0));
    m_page->setValue(m_view->currentPage());
    m_page->blockSignals(false);
    m_pages->setText(QStringLiteral("/ %1").arg(n));
}

void ReportPreview::showPage(int page)
{
    const int n = m_view->pageCount();
    // std::clamp needs a lower bound no greater than the upper one, which 1 and 0 would break.
    if (n <= 0)
        return;
    m_view->setCurrentPage(std::clamp(page, 1, n));
    updatePageNumber();
}

void ReportPreview::print()
{
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Tulosta"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, m_view->pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Page numbers left on the printer count only when a page range was chosen; otherwise 0 and 0
    // ask printDocument for all pages.
    const int from = m_printer->printRange() == QPrinter::PageRange ? m_printer->fromPage() : 0;
    const int to = m_printer->printRange() == QPrinter::PageRange ? m_printer->toPage() : 0;
    const bool ok = Report::printDocument(*m_printer, m_doc, m_source, from, to);
    // The printer lives on with the window, so the range is cleared lest it carry over to the next
    // print.
    m_printer->setPrintRange(QPrinter::AllPages);
    m_printer->setFromTo(0, 0);
    m_view->updatePreview(); // the paper may have changed in the dialog
    if (!ok && onPrintError)
        onPrintError(ReportError::PrintFailed, QStringLiteral("Listaa ei voitu tulostaa."));
}
