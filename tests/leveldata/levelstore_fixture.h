#pragma once
// Runs the real level store (build/bin/levelstore) on a free loopback port for a test, and a
// server that accepts connections but never answers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_fixture.h"

extern char** environ;

namespace testsupport {

inline constexpr const char* kStoreToken = "test-token_0123456789abcdefghijk";  // 32 characters

class LevelStoreProcess {
public:
    // Starts the store with the token in its environment; Port() is 0 when it did not start.
    LevelStoreProcess(const std::filesystem::path& db, const std::string& token = kStoreToken) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string exe = std::string(LR_BIN_DIR) + "/levelstore";
        std::string dbArg = db.string();
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("LEVELSTORE_TOKEN=", 0) != 0) envText.emplace_back(*e);
        envText.push_back("LEVELSTORE_TOKEN=" + token);
        std::vector<char*> env;
        for (auto& s : envText) env.push_back(s.data());
        env.push_back(nullptr);
        char* args[] = {exe.data(), const_cast<char*>("--port"), const_cast<char*>("0"),
                        const_cast<char*>("--db"), dbArg.data(), nullptr};
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, args, env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        ReadPort(out[0]);
        close(out[0]);
    }
    ~LevelStoreProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    LevelStoreProcess(const LevelStoreProcess&) = delete;
    LevelStoreProcess& operator=(const LevelStoreProcess&) = delete;

    int Port() const { return port_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lv/api"; }
    std::string Url(const std::string& token = kStoreToken) const { return Address() + "?token=" + token; }

private:
    void ReadPort(int fd) {
        // the store's first line: "levelstore: listening on http://127.0.0.1:PORT/lv/api"
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        auto at = line.find("127.0.0.1:");
        if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

// Accepts connections (the kernel does, into its backlog) and never answers a byte.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 16) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd_); }
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lv/api?token=whatever"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback connection to a local server with a deadline on every wait.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    bool Connected() const { return fd_ >= 0; }
    // false when the peer no longer takes bytes (closed or reset)
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd p{fd_, POLLOUT, 0};
            if (poll(&p, 1, 2000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // What arrives until the peer closes or the time is up.
    std::string ReadAll(double seconds) {
        std::string in;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[65536];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
        }
        return in;
    }
    // Bytes waiting now, without blocking.
    bool PeerAnswered() {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = -1;
};

// One POST to the store's api; the whole reply text ("" when none came in time).
inline std::string PostRaw(int port, const std::string& target, const std::string& body, double seconds = 5) {
    RawConnection c(port);
    if (!c.Connected()) return {};
    std::string request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
    if (!c.Send(request)) return {};
    return c.ReadAll(seconds);
}

// Runs the store program with these arguments until it ends (at most `seconds`); its exit
// status (-1 when it had to be stopped) and what it wrote to standard error.
inline int RunStore(const std::vector<std::string>& arguments, std::string& errors, double seconds = 5) {
    int err[2];
    if (pipe(err) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::string exe = std::string(LR_BIN_DIR) + "/levelstore";
    std::vector<std::string> argText{exe};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& a : argText) args.push_back(a.data());
    args.push_back(nullptr);
    std::string tokenVar = std::string("LEVELSTORE_TOKEN=") + kStoreToken;
    char* env[] = {tokenVar.data(), nullptr};
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, args.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (spawned != 0) {
        close(err[0]);
        return -1;
    }
    fcntl(err[0], F_SETFL, O_NONBLOCK);
    int status = 0;
    bool ended = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        char buf[512];
        ssize_t n;
        while ((n = read(err[0], buf, sizeof buf)) > 0) errors.append(buf, static_cast<size_t>(n));
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char buf[512];
    ssize_t n;
    while ((n = read(err[0], buf, sizeof buf)) > 0) errors.append(buf, static_cast<size_t>(n));
    close(err[0]);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An engine test that runs frames in real time until something happens (web replies arrive
// through the main-thread queue).
class WebEngineTest : public EngineTest {
protected:
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

}  // namespace testsupport
