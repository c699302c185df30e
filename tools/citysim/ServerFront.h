#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace citysim {

// The listening side of a server, on one thread: accepts each connection, reads its request's
// head, and keeps a connection whose answer must wait (a delay, a hold) on a timer while
// watching for its client to hang up. A wait so holds no worker thread, and a wait whose client
// has gone ends at once. A connection whose wait is over goes on to be served. A head that is
// not whole by its deadline is closed here and goes on to nothing.
class ServerFront {
public:
    // What becomes of a connection once its request's head is in.
    struct Admission {
        int waitMs = 0;  // before it is served; -1: until the front stops
        // Takes the socket (non-blocking) and the bytes read from it so far.
        std::function<void(int socket, std::string head)> serve;
        std::function<void()> gone;  // the client hung up during the wait; may be empty
    };
    // Called on the front's thread, so it must be quick, with the bytes received up to the end
    // of the head (and maybe some of the body after it).
    using Admit = std::function<Admission(const std::string& received)>;

    ServerFront() = default;
    ~ServerFront();
    ServerFront(const ServerFront&) = delete;
    ServerFront& operator=(const ServerFront&) = delete;

    // Binds `host`:`port` (0: any free port) and listens. False when the port is taken.
    bool listen(const std::string& host, int port);
    int port() const { return _port; }

    void start(Admit admit);
    // Closes every connection still waiting or still sending its head, at once.
    void stop();

private:
    struct Connection;
    void run();
    bool acceptAll(std::vector<Connection>& connections);  // false when out of descriptors
    void readHead(Connection& c);
    void admit(Connection& c);
    void serve(Connection& c);
    void closeSockets();

    Admit _admit;
    int _listener = -1;
    int _wake = -1;  // an eventfd that stop() writes
    int _port = 0;
    std::thread _thread;
    std::atomic<bool> _stopping{false};
};

}  // namespace citysim
