#pragma once
// The preview window of a list: its pages on the screen, paged through and
// zoomed from a toolbar, and printed from it through the print dialog. It is
// an ordinary window of its own: it blocks nothing, and it deletes itself when
// closed.

#include "platform/ReportLayout.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;

namespace Report {

// What a list is laid out from; kept so that the pages can be laid out again
// for another paper.
struct Source {
    ReportTemplate tmpl;
    std::shared_ptr<const Rows> rows;
    QString title;
    QString date;
};

// Lays the whole list out for that sheet at once.
std::shared_ptr<ReportDocument> layOut(const Source& source, const PageGeometry& geometry);
// Paints the document's pages from..to (1-based, inclusive; 0 0 all) on a
// printer that has no painter yet; the pages are laid out again first when the
// printer's sheet differs. Returns false when the printer refuses them.
bool printDocument(QPrinter& printer, std::shared_ptr<const ReportDocument>& doc, const Source& source,
                   int from = 0, int to = 0);

} // namespace Report

class ReportPreview : public QWidget {
public:
    ReportPreview(std::shared_ptr<const Report::ReportDocument> doc, Report::Source source,
                  std::unique_ptr<QPrinter> printer);
    ~ReportPreview() override;

    QPrintPreviewWidget* view() const { return m_view; }
    std::shared_ptr<const Report::ReportDocument> document() const { return m_doc; }
    QPrinter* printer() const { return m_printer.get(); }
    // Called when printing from the window fails (error number and text).
    std::function<void(int, const QString&)> onPrintError;

    void print();               // the print dialog, then the pages on the chosen printer
    void showPage(int page);    // 1-based

private:
    void paintPages(QPrinter* printer);
    void updatePageNumber();

    std::shared_ptr<const Report::ReportDocument> m_doc;
    Report::Source m_source;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pages = nullptr;
};
