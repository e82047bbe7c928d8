// Help, the help menu, the tip of the day from the menu, and the about box.
#include "app/Form1.h"

#include "app/PaivanVihje.h"
#include "app/Windows.h"
#include "common/AppError.h"
#include "platform/ModalCalls.h"

#include <QDate>

namespace {

void startHelp(const QString& commandLine)
{
    try {
        modal().startProgram(commandLine, 1);
    } catch (const AppError& e) {
        modal().msgBox(QStringLiteral("Ohjetta ei voitu avata.\r%1").arg(e.message()), 16, QStringLiteral("Nimivakka"));
    }
}

} // namespace

void Form1::ohje() { startHelp(QStringLiteral("winhelp nimivakka.hlp")); }

void Form1::ohjetiedosto() { startHelp(QStringLiteral("winhelp.exe nimivakka.hlp")); }

// The tip window stands over this one, which takes no input until it closes.
void Form1::päivänVihje() { Windows::vihje().show(); }

void Form1::tietojaOhjelmasta()
{
    modal().beep();
    modal().msgBox(QStringLiteral("  ") + QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))
                       + QStringLiteral("\nNimivakka Versio 1.0"),
                   64, QStringLiteral("Tietoja Ohjelmasta"));
}
