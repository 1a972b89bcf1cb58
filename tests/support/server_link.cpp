/*
 * Relays TCP traffic between Firebird clients and a server on the loopback address, and breaks it
 * on demand. One thread runs the loop in Relay::run: it accepts clients, opens a server connection
 * for each, and copies bytes both ways. The public methods set only a mode or a flag under the
 * mutex, and the loop acts on it. Stop and cut also write to a pipe, because the loop may be
 * asleep in poll with no traffic to wake it.
 */
#include "tests/support/server_link.h"

#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// LoseRequest falls back to Pass after one use; LoseAnswers lasts until a cut.
enum class Mode { Pass, LoseRequest, LoseAnswers };

// The two sockets of one relayed connection; -1 means closed. closePair closes both together, so
// neither side is left open alone.
struct Pair {
    int client = -1;
    int server = -1;
};

// Gives a connected socket that the caller must close, or -1 with nothing left open.
int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// send may take just a part of the data, so the loop goes on from where it stopped: of 1000 bytes
// with 600 taken, the next call offers the other 400.
bool sendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the other end has closed would raise
        // SIGPIPE and end the whole test process.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Can be called again on the same pair, since closed sockets are set to -1 and passed over.
void closePair(Pair& p) {
    for (int* fd : {&p.client, &p.server})
        if (*fd >= 0) {
            ::shutdown(*fd, SHUT_RDWR);
            ::close(*fd);
            *fd = -1;
        }
}
}  // namespace

// The mutex guards mode, cut and stop, which the test's thread and the relay thread share. The
// pairs belong to the relay thread alone, so other threads must ask for a cut and not close
// sockets themselves.
struct ServerLink::Relay {
    quint16 serverPort = 0;
    quint16 port = 0;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::mutex lock;
    Mode mode = Mode::Pass;
    bool cut = false;
    bool stop = false;
    std::vector<Pair> pairs;
    std::thread thread;

    // The byte's value does not matter; it only makes the pipe readable, so that poll returns. Set
    // the flag before calling this, or the loop may wake, see nothing to do and sleep again.
    void poke() {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake[1], &c, 1);
    }

    void run() {
        char buffer[65536];
        for (;;) {
            {
                std::lock_guard<std::mutex> l(lock);
                if (stop) break;
                // A cut also ends LoseRequest and LoseAnswers, so connections made afterwards pass
                // normally.
                if (cut) {
                    for (Pair& p : pairs) closePair(p);
                    pairs.clear();
                    cut = false;
                    mode = Mode::Pass;
                }
            }
            // Built anew each round because pairs come and go. The listener is always entry 0 and
            // the wake pipe entry 1.
            std::vector<pollfd> watched{{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
            for (const Pair& p : pairs) {
                watched.push_back({p.client, POLLIN, 0});
                watched.push_back({p.server, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), -1) < 0) continue;
            // Empties the pipe, up to 64 pokes at once, and goes back to the top, where stop and
            // cut are looked at. Socket data that is waiting is not lost: the next poll reports it
            // again.
            if (watched[1].revents) {
                char drained[64];
                [[maybe_unused]] const ssize_t n = ::read(wake[0], drained, sizeof drained);
                continue;
            }
            if (watched[0].revents & POLLIN) {
                const int client = ::accept(listener, nullptr, nullptr);
                const int server = client >= 0 ? connectTo(serverPort) : -1;
                if (server >= 0) pairs.push_back({client, server});
                else if (client >= 0) ::close(client);
            }
            for (std::size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                const short fromClient = watched[2 + 2 * i].revents, fromServer = watched[3 + 2 * i].revents;
                // Held for both directions of a pair, so a change of mode falls between two pairs
                // and not in the middle of one.
                std::lock_guard<std::mutex> l(lock);
                if (fromClient && p.client >= 0) {
                    const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                    if (n <= 0) {
                        closePair(p);
                    } else if (mode == Mode::LoseRequest) {
                        // Reset before the cut, so just this one chunk is dropped, from whichever
                        // client sends first; the other connections go on.
                        mode = Mode::Pass;
                        closePair(p);
                    } else if (!sendAll(p.server, buffer, n)) {
                        closePair(p);
                    }
                }
                // If the client's side has just closed the pair, server is -1 by now and this is
                // passed over.
                if (fromServer && p.server >= 0) {
                    const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                    // Under LoseAnswers the bytes are still read and then dropped, so the server
                    // can go on sending and the client waits on an open connection.
                    if (n <= 0) closePair(p);
                    else if (mode != Mode::LoseAnswers && !sendAll(p.client, buffer, n)) closePair(p);
                }
            }
            std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
        }
        for (Pair& p : pairs) closePair(p);
    }
};

ServerLink::ServerLink(quint16 serverPort) : relay_(std::make_unique<Relay>()) {
    Relay& r = *relay_;
    r.serverPort = serverPort;
    r.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(r.listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // sin_port stays 0, so the system picks a free port at bind, and getsockname reads back which
    // one.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ::bind(r.listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(r.listener, 16);
    ::getsockname(r.listener, reinterpret_cast<sockaddr*>(&at), &size);
    r.port = ntohs(at.sin_port);
    [[maybe_unused]] const int piped = ::pipe(r.wake);
    // Started last, because run() uses the listener, the pipe and the server's port at once.
    r.thread = std::thread([&r] { r.run(); });
}

// The order matters: the flag, the wake-up, the join, and only then the closing, as the thread
// uses these descriptors until it ends.
ServerLink::~ServerLink() {
    {
        std::lock_guard<std::mutex> l(relay_->lock);
        relay_->stop = true;
    }
    relay_->poke();
    relay_->thread.join();
    for (int fd : {relay_->listener, relay_->wake[0], relay_->wake[1]}) ::close(fd);
}

QString ServerLink::Address() const { return QStringLiteral("127.0.0.1/%1").arg(relay_->port); }

void ServerLink::LoseNextRequest() {
    std::lock_guard<std::mutex> l(relay_->lock);
    relay_->mode = Mode::LoseRequest;
}

void ServerLink::LoseAnswers() {
    std::lock_guard<std::mutex> l(relay_->lock);
    relay_->mode = Mode::LoseAnswers;
}

// Returns without waiting; the relay thread closes the connections when it wakes.
void ServerLink::Cut() {
    {
        std::lock_guard<std::mutex> l(relay_->lock);
        relay_->cut = true;
    }
    relay_->poke();
}
