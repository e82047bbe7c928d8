// winhelp [FILE]: shows a help file of the program in a window of its own.

#include "helpwindow.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("winhelp"));

    HelpWindow window;
    window.openHelp(QApplication::arguments().value(1), QDir::currentPath());
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
