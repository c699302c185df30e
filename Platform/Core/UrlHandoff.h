#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// One running app per installation, as on a phone: a second process started with a URL
// ("kavri kavri://wakeupid=x", as the desktop's scheme handler starts it) hands the URL to the
// running one over a local socket and ends. The socket is private to the user and named after
// the installation's data folder, so runs with another KAVRI_HOME stay apart. The running app
// takes URLs only from processes of its own user, and never waits on a peer.
class UrlHandoff : public QObject {
public:
    static constexpr int kMaxUrlBytes = 8192;

    // The socket of this installation.
    static QString serverName();

    // In the second process: hands `url` over; answers true once the running one has taken it,
    // false when none runs (or it did not answer within `timeoutMs` at any step).
    static bool handToRunningInstance(const QString& url, int timeoutMs = 3000, const QString& name = serverName());

    UrlHandoff();
    ~UrlHandoff() override;

    // In the first process: listens, replacing a socket left by a process that has gone.
    // `handler` runs on this object's thread for every URL handed over. Answers whether it
    // listens.
    bool listen(std::function<void(const QString&)> handler, const QString& name = serverName());

private:
    void acceptConnections();

    int _listener = -1;
    QString _path;
    QSocketNotifier* _notifier = nullptr;
    std::function<void(const QString&)> _handler;
};
