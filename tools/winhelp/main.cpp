// winhelp [FILE]: shows a help file of the program in a window of its own.
// A second viewer of the same user hands its file to the one running, which
// comes forward, and ends.

#include "helpwindow.h"
#include "winhelpcore.h"
#include "winhelpinstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("winhelp"));

    const winhelp::Request request{QApplication::arguments().value(1), QDir::currentPath()};
    const QString socket = winhelp::instanceSocket();
    if (winhelp::sendToRunning(socket, request))
        return 0;

    HelpWindow window;
    const auto show = [&window](const winhelp::Request& r) {
        window.openHelp(r.name, winhelp::helpFolders(r.baseDir, QApplication::applicationDirPath()));
        window.bringForward();
    };
    winhelp::RequestListener listener(show);
    // Another viewer started at the same moment may have won the socket.
    if (!listener.listen(socket) && winhelp::sendToRunning(socket, request))
        return 0;
    show(request);
    return app.exec();
}
