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
