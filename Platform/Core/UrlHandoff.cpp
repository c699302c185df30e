#include "Platform/Core/UrlHandoff.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// The socket's address; false when the path does not fit in one.
bool addressOf(const QString& name, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(name);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof address.sun_path) || path.contains('\0'))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits for `events` on `fd` until `deadline`; false on a time-out or an error.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 60000)));
        if (ready > 0)
            return (p.revents & events) != 0;
        if (ready == 0 && deadline.hasExpired())
            return false;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

enum class Reach { Connected, Refused, Absent, Failed };

// Connects the non-blocking socket `fd` to `name` within `timeoutMs`. A full queue of a
// listener that is running is waited for; only a refusal means nobody listens there.
Reach connectTo(int fd, const QString& name, int timeoutMs)
{
    sockaddr_un address;
    if (!addressOf(name, address))
        return Reach::Failed;
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return Reach::Connected;
        switch (errno) {
        case EINTR: continue;
        case ECONNREFUSED: return Reach::Refused;
        case ENOENT: return Reach::Absent;
        case EAGAIN:
            if (deadline.hasExpired())
                return Reach::Failed;
            QThread::msleep(5);
            continue;
        case EINPROGRESS: {
            int error = 0;
            socklen_t length = sizeof error;
            if (!waitFor(fd, POLLOUT, deadline) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                return Reach::Failed;
            return error == 0 ? Reach::Connected : error == ECONNREFUSED ? Reach::Refused : Reach::Failed;
        }
        default: return Reach::Failed;
        }
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// One process handing a URL over. Reads without blocking, as its bytes come, and ends after
// one line: the answer, then the connection closes.
class HandoffPeer : public QObject {
public:
    HandoffPeer(int fd, std::function<void(const QString&)> handler, QObject* parent)
        : QObject(parent), _fd(fd), _handler(std::move(handler)),
          _notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        connect(_notifier, &QSocketNotifier::activated, this, [this] { readMore(); });
    }
    ~HandoffPeer() override { close(); }

private:
    void readMore()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                _data.append(buffer, n);
                if (_data.size() > UrlHandoff::kMaxUrlBytes + 1)
                    return end();  // far more than a URL: not one of ours
                if (_data.contains('\n'))
                    return answer();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;    // more may come
            return end();  // the peer went, or the connection broke
        }
    }

    void answer()
    {
        QString url;
        const bool ok = readUrl(_data, url);
        // One byte into a socket nobody has written to yet: it never blocks. A peer that has
        // gone must not end the app with SIGPIPE.
        [[maybe_unused]] const ssize_t sent = ::send(_fd, &kTaken, 1, MSG_NOSIGNAL);
        const auto handler = _handler;
        end();
        if (ok && handler)
            handler(url);
    }

    void end()
    {
        close();
        deleteLater();
    }

    void close()
    {
        if (_fd < 0)
            return;
        _notifier->setEnabled(false);
        ::close(_fd);
        _fd = -1;
    }

    int _fd;
    std::function<void(const QString&)> _handler;
    QSocketNotifier* _notifier;
    QByteArray _data;
};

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
    QByteArray bytes = url.toUtf8();
    if (bytes.isEmpty() || bytes.size() > kMaxUrlBytes || bytes.contains('\n'))
        return false;
    const Descriptor socket{newSocket()};
    if (socket.fd < 0 || connectTo(socket.fd, name, timeoutMs) != Reach::Connected)
        return false;
    bytes.append('\n');
    const QDeadlineTimer writing(timeoutMs);
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::send(socket.fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (n > 0)
            written += n;
        else if (n < 0 && errno != EINTR && (errno != EAGAIN || !waitFor(socket.fd, POLLOUT, writing)))
            return false;
    }
    const QDeadlineTimer reading(timeoutMs);
    char answer = 0;
    for (;;) {
        const ssize_t n = ::recv(socket.fd, &answer, 1, 0);
        if (n == 1)
            return answer == kTaken;
        if (n == 0 || (errno != EINTR && (errno != EAGAIN || !waitFor(socket.fd, POLLIN, reading))))
            return false;
    }
}

UrlHandoff::UrlHandoff() = default;

UrlHandoff::~UrlHandoff()
{
    if (_listener < 0)
        return;
    _notifier->setEnabled(false);
    ::close(_listener);
    ::unlink(QFile::encodeName(_path).constData());
}

bool UrlHandoff::listen(std::function<void(const QString&)> handler, const QString& name)
{
    _handler = std::move(handler);
    if (_listener >= 0)
        return true;
    sockaddr_un address;
    if (!addressOf(name, address))
        return false;
    // Asked first: an app of this installation that runs keeps its socket. The file is removed
    // only when nobody listens on it any more (a process that has gone left it), never on a
    // guess: a listener that is slow to answer still holds it.
    {
        const Descriptor probe{newSocket()};
        if (probe.fd < 0)
            return false;
        switch (connectTo(probe.fd, name, 500)) {
        case Reach::Connected:
        case Reach::Failed: return false;
        case Reach::Refused: {
            struct stat info;
            if (::lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode))
                ::unlink(address.sun_path);
            break;
        }
        case Reach::Absent: break;
        }
    }
    Descriptor listener{newSocket()};
    if (listener.fd < 0)
        return false;
    // The socket file is the user's alone from the moment it exists.
    const mode_t previous = ::umask(0077);
    const int bound = ::bind(listener.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0)
        return false;
    if (::chmod(address.sun_path, 0600) != 0 || ::listen(listener.fd, 16) != 0) {
        ::unlink(address.sun_path);
        return false;
    }
    _listener = listener.fd;
    listener.fd = -1;
    _path = name;
    _notifier = new QSocketNotifier(_listener, QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &UrlHandoff::acceptConnections);
    return true;
}

void UrlHandoff::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;  // none waiting (or none to be had now): the notifier calls again
        }
        // Only processes of this user may hand a URL to the app.
        ucred peer{};
        socklen_t length = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        new HandoffPeer(
            fd,
            [this](const QString& url) {
                if (_handler)
                    _handler(url);
            },
            this);
    }
}
