#pragma once
// Modal calls for tests: answers given in advance, every call recorded.

#include "platform/ModalCalls.h"

#include <QList>
#include <QStringList>

#include <functional>

class ScriptedModalCalls : public ModalCalls {
public:
    struct Call {
        QString kind;  // "msgBox", "inputBox", "beep", "fileOpen", "printSetup", "printDialog", "startProgram"
        QString text;  // message, prompt, filter, printer name or command line
        int style = 0; // message box style, flags, window style or the last page to choose
        QString title; // box title, or the document name of a print
    };

    ScriptedModalCalls() { install(this); }
    ~ScriptedModalCalls() override { install(nullptr); }

    // Answers, used in order; when a queue is empty: msgBox 1, inputBox "",
    // fileOpen cancels (32755).
    QList<int> msgBoxAnswers;
    QStringList inputAnswers;
    QStringList fileAnswers;
    // Set to make printSetup or startProgram fail with this error number.
    int printSetupError = 0;
    int startProgramError = 0;
    // Answers the print dialog as the user would: may change the printer
    // (another queue, a page range, a file) and returns true to print. Unset:
    // prints with the printer as it is.
    std::function<bool(QPrinter&)> printDialogAnswer;
    // Runs inside a call, before it returns (to look at the windows then).
    std::function<void(const Call&)> onCall;

    QList<Call> calls;

    int msgBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title) override;
    void beep() override;
    QString fileOpen(int flags, const QString& filter) override;
    void printSetup(int flags) override;
    bool printDialog(QPrinter& printer, int minPage, int maxPage) override;
    void startProgram(const QString& commandLine, int windowStyle) override;

    QList<Call> callsOf(const QString& kind) const;
    QStringList kinds() const;
    void clear() { calls.clear(); }

private:
    void record(Call c);
};
