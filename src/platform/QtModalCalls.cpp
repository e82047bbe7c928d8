// The modal calls as the running program makes them, with Qt's dialogs.
#include "platform/ModalCalls.h"

#include "common/AppError.h"
#include "platform/MessageBoxTitle.h"
#include "platform/ProgramStart.h"
#include "platform/SharedPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

// Blocks in each dialog until the user answers. The message, input and file dialogs take the
// active window as their parent; the print dialogs are left to SharedPrinter.
class QtModalCalls : public ModalCalls {
public:
    int msgBox(const QString& text, int style, const QString& title) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(QString(text).replace(QChar(13), QChar(10)));
        // The style is a sum of separate bit groups. For example 305 = 1 + 48 + 256: the mask 0x70
        // leaves 48, a warning; 0x7 leaves 1, OK and Cancel; and bit 256 makes Cancel the default.
        switch (style & 0x70) {
        case 16: box.setIcon(QMessageBox::Critical); break;
        case 32: box.setIcon(QMessageBox::Question); break;
        case 48: box.setIcon(QMessageBox::Warning); break;
        case 64: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if ((style & 0x7) == 1) {
            cancel = box.addButton(QStringLiteral("Peruuta"), QMessageBox::RejectRole);
            // Escape and closing the window count as this button. With Cancel present they give 2;
            // in a box with OK alone they give 1.
            box.setEscapeButton(cancel);
        } else {
            box.setEscapeButton(ok);
        }
        box.setDefaultButton((style & 256) && cancel ? cancel : ok);
        // Measures the title and adds a row to the layout as it stands, so it comes after the
        // title, text, icon and buttons and before the box is shown.
        MessageBoxTitle::fit(box);
        box.exec();
        return box.clickedButton() == ok ? 1 : 2;
    }

    QString inputBox(const QString& prompt, const QString& title) override
    {
        QInputDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Peruuta"));
        // Cancelling and accepting an empty field both give an empty string, so the caller cannot
        // tell them apart.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }

    void beep() override { QApplication::beep(); }

    QString fileOpen(int, const QString& filter) override
    {
        // "Bitmap (*.bmp)|*.bmp|" -> "Bitmap (*.bmp)"
        QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        QStringList filters;
        // The parts come in pairs of description and pattern. "Kuvat|*.bmp;*.gif|" becomes "Kuvat
        // (*.bmp *.gif)"; a last description without a pattern is dropped.
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters.append(parts[i].contains(QLatin1Char('('))
                               ? parts[i]
                               : QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' ')));
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                                          filters.join(QStringLiteral(";;")));
        if (path.isEmpty())
            throw AppError(ErrorNumber::CancelPressed, QStringLiteral("Peruutettu"));
        return path;
    }

    void printSetup(int flags) override { SharedPrinter::printSetup(flags); }

    bool printDialog(QPrinter& printer, int minPage, int maxPage) override
    {
        return SharedPrinter::printDialog(printer, minPage, maxPage);
    }

    // The window style is ignored here. A program that is not found and one that fails to start
    // give the same error.
    void startProgram(const QString& commandLine, int) override
    {
        const ResolvedCommand cmd = ProgramStart::resolve(commandLine, QCoreApplication::applicationDirPath(),
                                                          qEnvironmentVariable("PATH"), QDir::currentPath());
        if (cmd.program.isEmpty() || !QProcess::startDetached(cmd.program, cmd.arguments))
            throw AppError(ErrorNumber::FileNotFound,
                           QStringLiteral("Ohjelmaa ei voitu käynnistää: %1").arg(commandLine));
    }
};

// Returns a reference to the pointer, so that install can assign through it. Being a local static,
// it is set to null before its first use, whatever the order of start-up.
ModalCalls*& installed()
{
    static ModalCalls* p = nullptr;
    return p;
}

} // namespace

ModalCalls& ModalCalls::instance()
{
    static QtModalCalls qtCalls;
    ModalCalls* p = installed();
    return p ? *p : qtCalls;
}

void ModalCalls::install(ModalCalls* calls) { installed() = calls; }
