#pragma once
// Command line of the game program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct HostOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;         // empty: the per-user data folder
    std::string resourcesDir;    // empty: the packaged resources
    std::optional<long long> frames;
    std::optional<double> seconds;
    double frameTime = 1.0 / 60.0;
    std::string script;
    std::string dump;
    std::string startScene;      // empty: the game's first scene
    std::string edition;         // empty: the default edition
    int width = 540, height = 960;
    std::string checkLevels;     // folder of level files to check, then exit
    std::string screenshot;      // windowed: save the last frame as PNG
    std::optional<uint32_t> seed;  // every random source; none: from the system
};

// Parses argv; on a bad option returns false with a message naming it.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
std::string UsageText();
std::string DefaultDataFolder();

}  // namespace app
