// Nimivakka: the splash window loads the main window, and its timer shows it.
#include "app/Form4.h"
#include "app/SessionEnd.h"
#include "app/Windows.h"
#include "platform/Fonts.h"
#include "platform/QtFinnish.h"
#include "platform/Virhe.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimivakka"));
    QtFinnish::install(); // Qt's own dialogs and menus in Finnish
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Fonts::install();
    QApplication::setFont(Fonts::dialogFont());
    QApplication::setQuitOnLastWindowClosed(false); // the main window's closing ends the program
    SessionEnd::install();                          // logout, shutdown and Ctrl+C end it as closing does

    Virhe::guarded([] { Windows::form4().show(); });
    const int rc = Windows::programEnded() ? 0 : QApplication::exec();
    Windows::unloadAll();
    return rc;
}
