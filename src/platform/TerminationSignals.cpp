/*
 * Carries signals from the handler to the event loop as single bytes through a socket pair.
 * onSignal writes, the notifier wakes the loop, and readSignals calls the stored function once for
 * each byte.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace TerminationSignals {

namespace {

int g_socket[2] = {-1, -1}; // [0] written by the handler, [1] read on the event loop

std::function<void(int)>& handlerFunction()
{
    static std::function<void(int)> f;
    return f;
}

// Only async-signal-safe calls here.
extern "C" void onSignal(int sig)
{
    // write() may change errno, which the interrupted code might be about to read.
    const int saved = errno;
    const unsigned char c = static_cast<unsigned char>(sig);
    if (::write(g_socket[0], &c, 1) < 0) {
        // The socket is full: signals already wait there, one is enough.
    }
    errno = saved;
}

void readSignals()
{
    unsigned char c = 0;
    // The socket does not block, so read() fails once it is empty and the loop ends.
    while (::read(g_socket[1], &c, 1) == 1)
        if (handlerFunction())
            handlerFunction()(c);
}

} // namespace

bool install(std::function<void(int)> f)
{
    handlerFunction() = std::move(f);
    // The socket and handlers are already in place; only the function needed replacing.
    if (g_socket[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_socket) != 0) {
        g_socket[0] = g_socket[1] = -1;
        return false;
    }
    auto* notifier = new QSocketNotifier(g_socket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { readSignals(); });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    bool all = true;
    // sigaction stands before "&& all" so that a failure does not skip the remaining signals.
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        all = ::sigaction(sig, &sa, nullptr) == 0 && all;
    return all;
}

} // namespace TerminationSignals
