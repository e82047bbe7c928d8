/*
 * Keeps one printer for the whole run, lets a dialog change it and makes separate printers with
 * its settings for previews. The default printer is looked up anew on each call, so one installed
 * during the run is noticed.
 */
#include "platform/SharedPrinter.h"

#include "common/AppError.h"
#include "platform/ModalCalls.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace SharedPrinter {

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

bool hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::unique_ptr<QPrinter> previewPrinter()
{
    auto out = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!hasDefaultPrinter()) {
        out->setOutputFormat(QPrinter::PdfFormat);
        out->setPageSize(QPageSize(QPageSize::A4));
        out->setPageOrientation(QPageLayout::Portrait);
        return out;
    }
    // The settings are copied as they stand now; later changes to either printer do not reach the
    // other.
    const QPrinter& from = printer();
    out->setPrinterName(from.printerName());
    // The page layout carries paper, orientation and margins together, and is set after the name
    // so that it applies to the chosen printer.
    out->setPageLayout(from.pageLayout());
    out->setFullPage(from.fullPage());
    out->setCopyCount(from.copyCount());
    out->setCollateCopies(from.collateCopies());
    out->setDuplex(from.duplex());
    out->setColorMode(from.colorMode());
    out->setPageOrder(from.pageOrder());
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

} // namespace SharedPrinter
