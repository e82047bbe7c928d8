#pragma once
// Every modal call of the program goes through this interface: message and
// input boxes, the beep, the file-open and print set-up dialogs and starting a
// program. The program uses the Qt implementation; tests install a scripted one
// that answers in advance and records what was asked, so nothing blocks.

#include <QString>

class QPrinter;

class ModalCalls {
public:
    virtual ~ModalCalls() = default;

    // Message box. style: buttons + icon + default button as the old message
    // box numbers them (0 OK, 1 OK/Cancel; 16 stop, 48 warning, 64 information;
    // 256 second button default). Returns 1 for OK, 2 for Cancel.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    // Input box. Returns what was typed, or "" when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title) = 0;
    virtual void beep() = 0;
    // File-open dialog. filter in the old form "Bitmap (*.bmp)|*.bmp|".
    // Returns the chosen path; throws AppError 32755 when cancelled.
    virtual QString fileOpen(int flags, const QString& filter) = 0;
    // Print set-up dialog. Returns normally on OK and on cancel; throws
    // AppError 28663 when no default printer is installed.
    virtual void printSetup(int flags) = 0;
    // Print dialog on that printer, with pages minPage..maxPage to choose
    // from. Returns true when the user chose to print; the choices (printer,
    // pages, copies ...) are then in `printer`.
    virtual bool printDialog(QPrinter& printer, int minPage, int maxPage) = 0;
    // Starts a program from a command line without waiting for it.
    // windowStyle 1: a normal window that takes the focus. Throws AppError
    // when the program cannot be started.
    virtual void startProgram(const QString& commandLine, int windowStyle) = 0;

    static ModalCalls& instance();
    // Installs another implementation (tests); null restores the Qt one.
    // The caller keeps ownership.
    static void install(ModalCalls* calls);
};

inline ModalCalls& modal() { return ModalCalls::instance(); }
