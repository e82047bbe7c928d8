/*
 * Connects termination signals, the session manager's request and the application's quit to the
 * main window's exit steps, provided that window is loaded.
 */
#include "app/SessionEnd.h"

#include "app/Form1.h"
#include "app/Windows.h"
#include "platform/TerminationSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace SessionEnd {

void install()
{
    TerminationSignals::install([](int) {
        if (Form1* f = Windows::loadedForm1())
            f->endSession();
        else
            Windows::endProgram();
    });
    // Each call sets the signal handler again, but the Qt connections are made once; doubled, they
    // would run the exit steps twice.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app)
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
            if (Form1* f = Windows::loadedForm1())
                f->commitSession();
        });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        if (Form1* f = Windows::loadedForm1())
            f->endSession(false);
    });
}

} // namespace SessionEnd
