/*
 * Answers the modal calls from values set beforehand, so no dialog opens and nothing waits for a
 * user. Each call is recorded first and answered afterwards, so a call that throws is on the list
 * too, and onCall can still set the answer to the call it is told about. Queued answers are used
 * from the front, one per call.
 */
#include "ScriptedModalCalls.h"

#include "common/AppError.h"

#include <QPrinter>

void ScriptedModalCalls::record(Call c)
{
    calls.append(c);
    if (onCall)
        onCall(c);
}

int ScriptedModalCalls::msgBox(const QString& text, int style, const QString& title)
{
    record({QStringLiteral("msgBox"), text, style, title});
    // With no answer queued the result is 1.
    return msgBoxAnswers.isEmpty() ? 1 : msgBoxAnswers.takeFirst();
}

QString ScriptedModalCalls::inputBox(const QString& prompt, const QString& title)
{
    record({QStringLiteral("inputBox"), prompt, 0, title});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
}

void ScriptedModalCalls::beep() { record({QStringLiteral("beep"), {}, 0, {}}); }

QString ScriptedModalCalls::fileOpen(int flags, const QString& filter)
{
    record({QStringLiteral("fileOpen"), filter, flags, {}});
    // No queued file means the user cancelled, which is reported by a throw and not by an empty
    // path.
    if (fileAnswers.isEmpty())
        throw AppError(ErrorNumber::CancelPressed, QStringLiteral("Peruutettu"));
    return fileAnswers.takeFirst();
}

void ScriptedModalCalls::printSetup(int flags)
{
    record({QStringLiteral("printSetup"), {}, flags, {}});
    if (printSetupError)
        throw AppError(printSetupError, QStringLiteral("printSetup"));
}

bool ScriptedModalCalls::printDialog(QPrinter& printer, int, int maxPage)
{
    record({QStringLiteral("printDialog"), printer.printerName(), maxPage, printer.docName()});
    // The function gets the printer itself and may set a page range on it; without one the dialog
    // counts as accepted.
    return printDialogAnswer ? printDialogAnswer(printer) : true;
}

void ScriptedModalCalls::startProgram(const QString& commandLine, int windowStyle)
{
    record({QStringLiteral("startProgram"), commandLine, windowStyle, {}});
    if (startProgramError)
        throw AppError(startProgramError, QStringLiteral("startProgram"));
}

QList<ScriptedModalCalls::Call> ScriptedModalCalls::callsOf(const QString& kind) const
{
    QList<Call> out;
    for (const Call& c : calls)
        if (c.kind == kind)
            out.append(c);
    return out;
}

QStringList ScriptedModalCalls::kinds() const
{
    QStringList out;
    for (const Call& c : calls)
        out.append(c.kind);
    return out;
}
