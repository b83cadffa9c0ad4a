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
    bool frameTimeSet = false;   // --frame-time was given
    std::string script;
    std::string dump;
    std::string startScene;      // empty: the game's first scene
    std::string edition;         // empty: the default edition
    int width = 540, height = 960;
    std::string checkLevels;     // folder of level files to check, then exit
    std::string screenshot;      // windowed: save the last frame as PNG (needs --frames)
    std::optional<uint32_t> seed;  // every random source; none: from the system
    std::optional<int> openedFromNotification;  // start as a tap on this pending reminder would
};

// Parses argv; on a bad option returns false with a message naming it.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& out, std::string& error);
// Checks what a lone option cannot: options that need another, or the window, or --headless,
// and folders that must exist. Run after ParseOptions.
bool CheckOptions(const HostOptions& o, std::string& error);
// The number of headless frames: --frames, or enough frames for --seconds of game time (each
// frame's game time capped as the engine caps it), or 600; false when that overflows.
bool HeadlessFrameCount(const HostOptions& o, long long& frames, std::string& error);
std::string UsageText();
std::string DefaultDataFolder();

}  // namespace app
