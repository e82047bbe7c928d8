#include "platform/ReportPreview.h"

#include "platform/ModalCalls.h"
#include "platform/ReportControl.h"
#include "platform/SharedPrinter.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace {

// One of the dialog's own toolbar actions, found by its text as Qt names it.
QAction* dialogAction(const QObject* dialog, const char* qtText)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", qtText);
    for (QAction* a : dialog->findChildren<QAction*>())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const Report::ReportDocument> doc, Report::Source source,
                             std::unique_ptr<QPrinter> printer, ReportControl* control)
    : PreviewPrinterHolder{std::move(printer)}, QPrintPreviewDialog(ownPrinter.get(), nullptr), m_doc(std::move(doc)),
      m_source(std::move(source)), m_control(control)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_doc->title);
    m_view = findChild<QPrintPreviewWidget*>();

    // Printing goes through the modal calls and the report control rather
    // than the dialog's own print, which would block the program while it
    // paints every page. Page set-up is the menu's "Kirjoittimen Asetukset".
    m_print = dialogAction(this, "Print");
    if (m_print) {
        m_print->disconnect(this);
        m_print->setShortcut(QKeySequence::Print);
        connect(m_print, &QAction::triggered, this, [this] { print(); });
    }
    if (QAction* pageSetup = dialogAction(this, "Page setup"))
        pageSetup->setVisible(false);

    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { paintPages(p); });

    // A whole sheet in view, as tall as the screen allows.
    QSize size(900, 1000);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

// Defined here because the header only declares QPrinter, and unique_ptr needs the whole type to
// delete it.
ReportPreview::~ReportPreview() = default;

void ReportPreview::paintPages(QPrinter* printer)
{
    const Report::PageGeometry g = Report::PageGeometry::of(*printer);
    if (!g.sameAs(m_doc->geometry))
        m_doc = Report::layOut(m_source, g); // the paper was turned in the window
    QPainter painter(printer);
    for (int i = 0; i < int(m_doc->pages.size()); ++i) {
        if (i > 0)
            printer->newPage();
        Report::paintSheet(painter, *m_doc, i, printer->resolution());
    }
}

void ReportPreview::print()
{
    if (!m_control)
        return;
    std::unique_ptr<QPrinter> printer = SharedPrinter::previewPrinter();
    printer->setPageLayout(ownPrinter->pageLayout());
    printer->setDocName(ReportControl::documentName(m_doc->title));
    const int pages = std::max(1, int(m_doc->pages.size()));
    if (!modal().printDialog(*printer, 1, pages))
        return;
    int from = 0, to = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        from = printer->fromPage();
        to = printer->toPage();
    }
    m_control->printPages(std::move(printer), m_doc, m_source, from, to);
}
