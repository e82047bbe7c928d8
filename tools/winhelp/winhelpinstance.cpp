#include "winhelpinstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace winhelp {

namespace {

// The running viewer answers with this byte once it has the request.
constexpr char kTaken = '1';

bool someoneListens(const QString& socket)
{
    QLocalSocket probe;
    probe.connectToServer(socket);
    const bool live = probe.waitForConnected(1000);
    probe.abort();
    return live;
}

} // namespace

QString instanceSocket()
{
    // The runtime folder belongs to the user alone (mode 0700).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("nimivakka-winhelp"));
}

bool sendToRunning(const QString& socket, const Request& request, int timeoutMs)
{
    QLocalSocket s;
    s.connectToServer(socket);
    if (!s.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << request.name << request.baseDir;
    s.write(bytes);
    if (!s.waitForBytesWritten(timeoutMs))
        return false;
    while (s.bytesAvailable() < 1)
        if (!s.waitForReadyRead(timeoutMs))
            return false;
    char answer = 0;
    return s.getChar(&answer) && answer == kTaken;
}

RequestListener::RequestListener(std::function<void(const Request&)> onRequest) : m_onRequest(std::move(onRequest))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, [this] { accept(); });
}

bool RequestListener::listen(const QString& socket)
{
    // Listening would put a new socket in the place of a live viewer's.
    if (someoneListens(socket))
        return false;
    if (m_server.listen(socket))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(socket); // left behind by a viewer that ended without closing it
    return m_server.listen(socket);
}

void RequestListener::accept()
{
    while (QLocalSocket* s = m_server.nextPendingConnection()) {
        QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
            QDataStream in(s);
            in.startTransaction();
            Request request;
            in >> request.name >> request.baseDir;
            if (!in.commitTransaction())
                return; // not all of it yet
            s->putChar(kTaken);
            s->flush();
            s->disconnectFromServer();
            if (m_onRequest)
                m_onRequest(request);
        });
    }
}

} // namespace winhelp
