#include "Platform/Core/UrlHandoff.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include "Platform/Core/AppPaths.h"

namespace {

constexpr char kTaken = '+';

// The URL ends at the first newline; a URL is one line of UTF-8 text.
bool readUrl(const QByteArray& data, QString& url)
{
    const qsizetype end = data.indexOf('\n');
    if (end < 0)
        return false;
    const QByteArray line = data.left(end);
    const QString text = QString::fromUtf8(line);
    if (text.toUtf8() != line || text.contains(QChar(0)) || text.contains(QLatin1Char('\r')))
        return false;  // not clean UTF-8: nothing to hand on
    url = text;
    return true;
}

}  // namespace

QString UrlHandoff::serverName()
{
    // The user-defaults file stands for the installation (KAVRI_HOME moves it).
    const QByteArray key = QFileInfo(AppPaths::userDefaultsFile()).absoluteFilePath().toUtf8();
    const QString id = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    // A per-user folder when the session has one; elsewhere the socket's own access rights
    // keep other users out.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("kavri-%1-%2").arg(qEnvironmentVariable("USER"), id));
}

bool UrlHandoff::handToRunningInstance(const QString& url, int timeoutMs, const QString& name)
{
    const QByteArray bytes = url.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kMaxUrlBytes || bytes.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(bytes + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

UrlHandoff::UrlHandoff() = default;

UrlHandoff::~UrlHandoff()
{
    if (_server)
        _server->close();
}

bool UrlHandoff::listen(std::function<void(const QString&)> handler, const QString& name)
{
    _handler = std::move(handler);
    if (!_server) {
        _server = new QLocalServer(this);
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(_server, &QLocalServer::newConnection, this, &UrlHandoff::acceptConnections);
    }
    if (_server->isListening())
        return true;
    // Asked first: listening with access rights set replaces a socket file that exists, which
    // would take the socket from an app of this installation that is running.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(name);  // a file left by a process that has gone
    return _server->listen(name);
}

void UrlHandoff::acceptConnections()
{
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxUrlBytes + 1) {
                socket->abort();  // far more than a URL: not one of ours
                return;
            }
            if (!socket->canReadLine())
                return;
            QString url;
            const bool ok = readUrl(socket->readAll(), url);
            socket->putChar(kTaken);
            socket->flush();
            socket->disconnectFromServer();
            if (ok && _handler)
                _handler(url);
        });
    }
}
