#pragma once
// Runs the game program as a player or CI would, capturing what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct RunResult {
    int code;
    std::string output;
};

inline RunResult RunGame(const std::string& args) {
    std::string cmd = std::string(LR_BIN_DIR) + "/lanerunner " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testsupport
