/*
 * Runs a small HTTP server on one thread around poll. Listen opens the non-blocking loopback
 * socket and must succeed before Serve, which then keeps all connections in a local list until the
 * stop descriptor is ready. Each round of its loop expires old connections, polls, moves bytes for
 * those that are ready and accepts new ones last. A connection passes through Head, Body, Reply
 * and Drain, and a refusal goes straight to Reply, so good and bad requests leave by the same
 * write path.
 */
#include "app/levelstore/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <string_view>
#include <vector>

namespace levelstore {

namespace {

using Clock = std::chrono::steady_clock;

const char* Reason(int status) {
    switch (status) {
        case 100: return "Continue";
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 411: return "Length Required";
        case 413: return "Payload Too Large";
        case 431: return "Request Header Fields Too Large";
        case 501: return "Not Implemented";
        default: return "Error";
    }
}

std::string ResponseText(const HttpResponse& r) {
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    out += "Content-Type: " + r.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += r.body;
    return out;
}

// The casts to unsigned char matter: tolower is undefined for negative values, which bytes above
// 127 have where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Returns a view into the caller's buffer, so it lives no longer than that buffer; a value of
// blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Head and Body still expect request bytes and end in a 408 when time runs out. Reply stops asking
// for input, and Drain reads only to discard.
enum class Phase { Head, Body, Reply, Drain };

// State of one accepted socket. There is no closing destructor, so whoever erases an entry must
// close its fd first.
struct Connection {
    int fd = -1;
    Phase phase = Phase::Head;
    std::string in;
    size_t scanned = 0;  // of in, looked at for the end of the head
    size_t headEnd = 0;  // offset of the body
    size_t bodyLength = 0;
    HttpRequest request;
    std::string out;
    // Offset into out. It counts the bytes of an interim "100 Continue" too, which is why a reply
    // is appended behind one that has begun to go out.
    size_t sent = 0;
    // Set on accept and not moved by arriving bytes, so a client sending one byte at a time gains
    // nothing; respond and the move to Drain set new ones.
    Clock::time_point deadline;
};

}  // namespace

HttpServer::~HttpServer() {
    if (fd_ >= 0) close(fd_);
}

// On failure the descriptor stays in fd_, and the destructor closes it. The socket is non-blocking
// because Serve accepts in a loop until accept4 fails.
bool HttpServer::Listen(int port, std::string& error) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    // SO_REUSEADDR only lets a restart take a port whose old connections linger; without
    // SO_REUSEPORT a second listener on the port is refused by the system.
    int yes = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        // Saved at once, as building the message could change errno.
        int e = errno;
        error = e == EADDRINUSE ? "port " + std::to_string(port) + " on 127.0.0.1 is already in use"
                                : "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(e);
        return false;
    }
    if (listen(fd_, 128) != 0) {
        error = std::string("cannot listen: ") + std::strerror(errno);
        return false;
    }
    // Reads the bound address back, so that port 0 yields the port the system picked.
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return true;
}

// Blocks the calling thread. The handler runs on it as well, so while one request is handled all
// other connections wait.
void HttpServer::Serve(int stopFd, const std::string& path, const HttpHandler& handler) {
    // A list, because the iterators kept in order must survive the erasing of other entries.
    std::list<Connection> connections;  // oldest first
    const auto requestTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.requestSeconds));
    const auto replyTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits_.replySeconds));
    const auto drainTime = std::chrono::seconds(2);

    // Empties in, after which headEnd and scanned no longer describe it; the phase change keeps
    // process from being called on this connection again.
    auto respond = [&](Connection& c, HttpResponse r) {
        c.out += ResponseText(r);
        c.phase = Phase::Reply;
        c.deadline = Clock::now() + replyTime;
        c.in.clear();
        c.in.shrink_to_fit();
    };
    auto refuse = [&](Connection& c, int status, std::string text) {
        respond(c, HttpResponse{status, "text/plain", std::move(text) + "\n"});
    };

    // Reads what the head says: false when it refused the request.
    auto readHead = [&](Connection& c) {
        // Leaves out the blank line: "POST /x HTTP/1.1" plus its four closing bytes has headEnd 20
        // and a head of 16. With no headers there is no "\r\n" left to find, and the whole head is
        // the request line.
        std::string_view head(c.in.data(), c.headEnd - 4);
        size_t lineEnd = head.find("\r\n");
        std::string_view requestLine = head.substr(0, lineEnd);
        // Splits at the first and last space, so a target may itself contain spaces; a line with a
        // single space has no version and is refused.
        size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
        if (s1 == std::string_view::npos || s2 == s1 || !requestLine.substr(s2 + 1).starts_with("HTTP/1.")) {
            refuse(c, 400, "malformed request line");
            return false;
        }
        c.request.method = std::string(requestLine.substr(0, s1));
        c.request.target = std::string(requestLine.substr(s1 + 1, s2 - s1 - 1));
        bool haveLength = false, expectContinue = false;
        size_t length = 0;
        std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
        while (!rest.empty()) {
            size_t end = rest.find("\r\n");
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
            size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                refuse(c, 400, "malformed header");
                return false;
            }
            std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
            if (EqualsNoCase(name, "Content-Length")) {
                size_t v = 0;
                // Eighteen digits at most keep stoull from overflowing. The comma expression
                // stores v before comparing it: a repeated length of 5 and 5 passes, 5 and 6 is
                // refused.
                if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), ::isdigit) ||
                    (v = std::stoull(std::string(value)), haveLength && v != length)) {
                    refuse(c, 400, "malformed Content-Length");
                    return false;
                }
                haveLength = true;
                length = v;
            } else if (EqualsNoCase(name, "Transfer-Encoding")) {
                // Chunked bodies are not decoded, so this header is refused even beside a
                // Content-Length.
                refuse(c, 411, "the request needs a Content-Length");
                return false;
            } else if (EqualsNoCase(name, "Expect")) {
                expectContinue = EqualsNoCase(value, "100-continue");
            }
        }
        std::string_view target = c.request.target;
        // Only the part before the query is compared: "/lv/api?token=x" matches "/lv/api". The
        // handler still gets the full target.
        if (target.substr(0, target.find_first_of("?#")) != path || c.request.method != "POST") {
            refuse(c, 404, "not found");  // the one route is a POST
            return false;
        }
        if (!haveLength) {
            refuse(c, 411, "the request needs a Content-Length");
            return false;
        }
        if (length > limits_.maxBodyBytes) {
            refuse(c, 413, "the request is larger than the store takes (" + std::to_string(limits_.maxBodyBytes) + " bytes)");
            return false;
        }
        c.bodyLength = length;
        c.phase = Phase::Body;
        // Sent only while part of the body is outstanding, as with 200 of 1000 bytes here; a
        // client that has sent everything needs no go-ahead.
        if (expectContinue && c.in.size() - c.headEnd < length) c.out = "HTTP/1.1 100 Continue\r\n\r\n";
        return true;
    };

    // Called after each append. Head falls through into Body, so a request that arrives in one
    // read, or has a length of 0, is answered in the same call.
    auto process = [&](Connection& c) {
        if (c.phase == Phase::Head) {
            // Steps back three bytes because the terminator may straddle two reads: with 100 bytes
            // scanned the search starts at 97 and finds one whose last byte is the new one.
            size_t from = c.scanned >= 3 ? c.scanned - 3 : 0;
            size_t end = c.in.find("\r\n\r\n", from);
            // Without a terminator all bytes count as head, so an endless head is refused before
            // it is complete. With one, body bytes are left out of both limits.
            size_t headBytes = end == std::string::npos ? c.in.size() : end + 4;
            size_t lines = static_cast<size_t>(std::count(c.in.begin(), c.in.begin() + static_cast<long>(std::min(headBytes, c.in.size())), '\n'));
            c.scanned = c.in.size();
            // The 2 covers the request line and the blank line: with a limit of 64, 64 headers
            // make 66 newlines and pass, 65 make 67 and are refused.
            if (headBytes > limits_.maxHeaderBytes || lines > static_cast<size_t>(limits_.maxHeaderLines) + 2) {
                refuse(c, 431, "the request's headers are too large");
                return;
            }
            if (end == std::string::npos) return;
            c.headEnd = end + 4;
            if (!readHead(c)) return;
        }
        if (c.phase == Phase::Body && c.in.size() - c.headEnd >= c.bodyLength) {
            // Bytes past the declared length are ignored and dropped by respond.
            c.request.body = c.in.substr(c.headEnd, c.bodyLength);
            HttpResponse r = handler(c.request);
            // Once some of it is out, the rest must follow: with 10 of its 25 bytes sent, the
            // other 15 go ahead of the reply.
            if (c.sent == 0) c.out.clear();  // an unsent "100 Continue" is not needed once the body is here
            respond(c, std::move(r));
        }
    };

    std::vector<pollfd> fds;
    std::vector<std::list<Connection>::iterator> order;
    for (;;) {
        auto now = Clock::now();
        // time-outs: a request that has not arrived in time, a reply not taken, a drain done
        for (auto it = connections.begin(); it != connections.end();) {
            if (now >= it->deadline) {
                if (it->phase == Phase::Head || it->phase == Phase::Body) {
                    // Puts the entry in Reply with a new deadline, so it stays in the list until
                    // the 408 is written or that time passes too.
                    refuse(*it, 408, "the request did not arrive in time");
                    ++it;
                    continue;
                }
                close(it->fd);
                it = connections.erase(it);
            } else {
                ++it;
            }
        }

        fds.clear();
        order.clear();
        // Slots 0 and 1 are fixed, so order[i] belongs to fds[i + 2].
        fds.push_back({stopFd, POLLIN, 0});
        fds.push_back({fd_, POLLIN, 0});
        Clock::time_point next = now + std::chrono::seconds(1);
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            short events = 0;
            if (it->phase != Phase::Reply) events |= POLLIN;
            if (it->sent < it->out.size()) events |= POLLOUT;
            fds.push_back({it->fd, events, 0});
            order.push_back(it);
            next = std::min(next, it->deadline);
        }
        // The cast drops fractions, so 1 is added: with 0.4 ms left poll waits 1 ms rather than
        // spinning at 0.
        int wait = static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count() + 1));
        if (poll(fds.data(), fds.size(), wait) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Stopping comes before any connection is served; replies still under way are cut off.
        if (fds[0].revents) break;

        for (size_t i = 0; i < order.size(); ++i) {
            Connection& c = *order[i];
            short re = fds[i + 2].revents;
            bool closed = false;
            // Hang-ups and errors are reported even when not asked for; recv then tells which it
            // was.
            if (re & (POLLIN | POLLHUP | POLLERR)) {
                char buf[64 * 1024];
                ssize_t n = recv(c.fd, buf, sizeof buf, 0);
                if (n > 0) {
                    if (c.phase == Phase::Head || c.phase == Phase::Body) {
                        c.in.append(buf, static_cast<size_t>(n));
                        process(c);
                    }
                    // Drain: discarded, so the client reads the reply instead of a reset
                } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                    closed = true;
                }
            }
            if (!closed && (re & POLLOUT) && c.sent < c.out.size()) {
                // MSG_NOSIGNAL turns a vanished client into an error here instead of a SIGPIPE
                // that would end the process.
                ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
                if (n > 0) c.sent += static_cast<size_t>(n);
                else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) closed = true;
            }
            if (!closed && c.phase == Phase::Reply && c.sent == c.out.size()) {
                // Closes only the sending side: the client sees the end of the reply while its
                // remaining input can still be read.
                shutdown(c.fd, SHUT_WR);
                c.phase = Phase::Drain;
                c.deadline = Clock::now() + drainTime;
            }
            if (closed) {
                close(c.fd);
                connections.erase(order[i]);
            }
        }

        // Comes after the loop above so that new entries do not disturb the pairing of order and
        // fds.
        if (fds[1].revents & POLLIN) {
            for (;;) {
                int cfd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (cfd < 0) break;
                if (static_cast<int>(connections.size()) >= limits_.maxConnections) {
                    // full: the oldest connection still sending its request makes room
                    auto victim = std::find_if(connections.begin(), connections.end(), [](const Connection& c) {
                        return c.phase == Phase::Head || c.phase == Phase::Body || c.phase == Phase::Drain;
                    });
                    // Only replies are being written, and those are not cut short, so the newcomer
                    // is turned away.
                    if (victim == connections.end()) {
                        close(cfd);
                        continue;
                    }
                    close(victim->fd);
                    connections.erase(victim);
                }
                Connection c;
                c.fd = cfd;
                c.deadline = Clock::now() + requestTime;
                connections.push_back(std::move(c));
            }
        }
    }
    for (auto& c : connections) close(c.fd);
}

}  // namespace levelstore
