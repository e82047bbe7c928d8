#pragma once
// One help viewer per user. The first viewer listens on a local socket in the
// user's own runtime folder; a viewer started while it runs hands its request
// (the file and the folder it was started in) to it and ends, and the running
// viewer shows that file and comes forward.

#include <QLocalServer>
#include <QString>

#include <functional>

namespace winhelp {

struct Request {
    QString name;    // the help file as given on the command line
    QString baseDir; // the folder the viewer was started in
};

// The socket of the user's viewer.
QString instanceSocket();

// Hands the request to the viewer listening at `socket`. False when none
// listens there (or it did not take the request within the time).
bool sendToRunning(const QString& socket, const Request& request, int timeoutMs = 3000);

// The running viewer's side: takes the requests of later viewers.
class RequestListener {
public:
    explicit RequestListener(std::function<void(const Request&)> onRequest);

    // Listens at `socket`, only for this user. A socket left behind by a
    // viewer that is gone is taken over; false when a live viewer has it.
    bool listen(const QString& socket);
    QString socketPath() const { return m_server.fullServerName(); }

private:
    void accept();

    QLocalServer m_server;
    std::function<void(const Request&)> m_onRequest;
};

} // namespace winhelp
