#include "platform/SharedPrinter.h"

#include "common/AppError.h"
#include "platform/ModalCalls.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace SharedPrinter {

namespace {
// The job options that Qt's print dialogs keep on a printer of the platform
// (pages per sheet, banners, the printer's own options ...).
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

QPrinter& printer()
{
    // Made at the first call and not at program start, so the application object must exist by
    // then.
    static QPrinter p(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    // Made while there was no printer: take the default printer once there is one.
    if (p.printerName().isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            // A QPrinter with no printer to use falls back to PDF output, so the native format is
            // set again along with the name.
            p.setOutputFormat(QPrinter::NativeFormat);
            p.setPrinterName(info.printerName());
        }
    }
    return p;
}

bool hasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

std::unique_ptr<QPrinter> previewPrinter()
{
    auto out = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!hasDefaultPrinter()) {
        out->setOutputFormat(QPrinter::PdfFormat);
        out->setPageSize(QPageSize(QPageSize::A4));
        out->setPageOrientation(QPageLayout::Portrait);
        return out;
    }
    const QPrinter& from = printer();
    // A printer removed since the set-up leaves the default printer.
    if (!QPrinterInfo::printerInfo(from.printerName()).isNull())
        out->setPrinterName(from.printerName());
    out->setPageLayout(from.pageLayout());
    out->setFullPage(from.fullPage());
    out->setCopyCount(from.copyCount());
    out->setCollateCopies(from.collateCopies());
    out->setDuplex(from.duplex());
    out->setColorMode(from.colorMode());
    out->setPageOrder(from.pageOrder());
    const QVariant options = from.printEngine()->property(kCupsOptions);
    if (options.isValid())
        out->printEngine()->setProperty(kCupsOptions, options);
    return out;
}

// The flags are separate bits: 192 is 64 and 128 together, the set-up dialog with no warning. Bit
// 128 silences only the message box; the error is thrown either way.
void printSetup(int flags)
{
    if (!hasDefaultPrinter()) {
        if (!(flags & 128))
            modal().msgBox(QStringLiteral("Oletuskirjoitinta ei ole asennettu."), 48,
                           QStringLiteral("Kirjoittimen asetukset"));
        throw AppError(ErrorNumber::NoDefaultPrinterDialog, QStringLiteral("Oletuskirjoitinta ei ole asennettu!"));
    }
    QPrintDialog dialog(&printer(), QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (flags & 64) {
        // The set-up: choose the printer and its settings; nothing prints.
        dialog.setWindowTitle(QStringLiteral("Kirjoittimen asetukset"));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // Nothing is printed in this mode, so the button must not promise it; with no such button
        // found, the dialog stays as it is.
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
    } else {
        dialog.setWindowTitle(QStringLiteral("Tulosta"));
    }
    dialog.exec(); // OK keeps the choices in the shared printer; cancel changes nothing
}

bool printDialog(QPrinter& printer, int minPage, int maxPage)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace SharedPrinter
