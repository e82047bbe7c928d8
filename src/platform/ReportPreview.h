#pragma once
// The preview window of a list: Qt's print preview dialog over the list's
// pages, shown without blocking anything (the main window stays usable), and
// deleted when closed (Esc closes it). Its print button asks the print dialog
// through the modal calls and hands the pages to the report control, which
// prints them in the background like a list sent to the printer.

#include "platform/ReportLayout.h"

#include <QPointer>
#include <QPrintPreviewDialog>

#include <memory>

class QAction;
class QPrintPreviewWidget;
class QPrinter;
class ReportControl;

namespace Report {
// Holds the preview's printer so that it is made before the dialog that
// draws on it and outlives it.
struct PreviewPrinterHolder {
    std::unique_ptr<QPrinter> ownPrinter;
};
} // namespace Report

class ReportPreview : private Report::PreviewPrinterHolder, public QPrintPreviewDialog {
public:
    ReportPreview(std::shared_ptr<const Report::ReportDocument> doc, Report::Source source,
                  std::unique_ptr<QPrinter> printer, ReportControl* control);
    ~ReportPreview() override;

    QPrintPreviewWidget* view() const { return m_view; }
    std::shared_ptr<const Report::ReportDocument> document() const { return m_doc; }
    QAction* printAction() const { return m_print; }

    // What the print button does: the print dialog on a printer with the
    // run's settings and this window's paper, then the chosen pages on it.
    void print();

private:
    void paintPages(QPrinter* printer);

    std::shared_ptr<const Report::ReportDocument> m_doc;
    Report::Source m_source;
    QPointer<ReportControl> m_control;
    QPrintPreviewWidget* m_view = nullptr;
    QAction* m_print = nullptr;
};
