/*
 * Turns the command line into a HostOptions and works out what depends on it, such as the default
 * data folder and the length of a headless run. ParseOptions judges each option alone,
 * CheckOptions then judges them together, and HeadlessFrameCount converts the time or frame limit
 * into a number of frames. These three report failure by returning false with a message in error
 * and print nothing themselves.
 */
#include "app/host_options.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/headless_host.h"
#include "platform/core/engine.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"

namespace app {

namespace {
// A frame longer than an hour, or a run longer than this many seconds, is a typing slip; larger
// figures would also overflow the clock and the frame counter.
constexpr double kMaxFrameTime = 3600.0;
constexpr double kMaxSeconds = 1e12;
constexpr double kMaxFrames = 9e15;  // below 2^53: every frame number is exact in a double

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}
}  // namespace

// The scene names are gathered at call time from the registered scenes, so they stay current by
// themselves. The other figures are plain text: the 3600 second limit, the default frame time and
// the 540x960 size must be changed here whenever kMaxFrameTime or the defaults in HostOptions
// change.
std::string UsageText() {
    return "usage: lanerunner [options]\n"
           "  --headless            run without a window at a fixed frame time\n"
           "  --data DIR            data folder (preferences, logs, caches); default ~/.local/share/lanerunner\n"
           "  --resources DIR       packaged content folder; default the project's resources/\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --frame-time S        headless: length of one frame in seconds (at most 3600); default 0.0166667\n"
           "  --script FILE         timed input (see the README's \"Headless scripts\")\n"
           "  --dump FILE           write JSON of the preferences, scene tree and log at the end\n"
           "  --start-scene NAME    scene to start in: " + Join(GameSceneNames()) + "\n"
           "  --edition NAME        edition profile to play (Glimmerhoof or Trotwhistle)\n"
           "  --size WxH            window size; default 540x960\n"
           "  --screenshot FILE     window: save the last frame as a PNG before exiting (needs --frames)\n"
           "  --seed N              seed every random source: one seed and one script replay one run\n"
           "  --opened-from-notification ID  start as a tap on the pending reminder ID would\n"
           "  --check-levels DIR    check the level files in DIR and exit\n"
           "  --help                show this text\n";
}

std::string DefaultDataFolder() {
    // A variable that is set but empty counts as unset, otherwise the folder would become
    // "/lanerunner" at the root. With XDG_DATA_HOME=/srv/data the result is /srv/data/lanerunner.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lanerunner";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lanerunner";
    // With neither variable usable, the folder is relative to the working directory.
    return "lanerunner-data";
}

// The scan starts at index 0, so args must not include the program name, which would be refused as
// an unknown option. When an option is repeated, the later value replaces the earlier one. After a
// failure o keeps whatever was parsed before the bad option, so it should not be used.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so the -1 in "--seed -1" reaches that
        // option's own range check. Advancing i here makes the loop skip the value, while a stays
        // bound to the option's name for messages.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--resources") {
            if (!value(o.resourcesDir)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--dump") {
            if (!value(o.dump)) return false;
        } else if (a == "--start-scene") {
            if (!value(o.startScene)) return false;
        } else if (a == "--edition") {
            if (!value(o.edition)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--check-levels") {
            if (!value(o.checkLevels)) return false;
            if (o.checkLevels.empty()) {  // "" would otherwise start the game
                error = "--check-levels needs a folder";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            int64_t n;
            // Zero is accepted and differs from leaving the option out: the optional then holds 0,
            // and a headless run makes no frames.
            if (!eng::TryParseInt64(v, n) || n < 0) {
                error = "--frames needs a whole number, not '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--frame-time") {
            if (!value(v)) return false;
            double d;
            double most = a == "--seconds" ? kMaxSeconds : kMaxFrameTime;
            // The isfinite test is needed because NaN would slip through every comparison here.
            // Zero is refused for --frame-time since HeadlessFrameCount divides by a step taken
            // from it.
            if (!eng::TryParseDouble(v, d) || !std::isfinite(d) || d < 0 || (a == "--frame-time" && d <= 0) ||
                d > most) {
                error = a + " needs a positive number of seconds up to " + eng::Format("{0}", most) + ", not '" +
                        v + "'";
                return false;
            }
            if (a == "--seconds") {
                o.seconds = d;
            } else {
                o.frameTime = d;
                // The value alone cannot show that the option was given, as it may equal the
                // default; CheckOptions needs to know in order to refuse it for a windowed run.
                o.frameTimeSet = true;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            int64_t n;
            // The upper bound keeps the cast below from wrapping: 4294967296 would otherwise
            // become seed 0.
            if (!eng::TryParseInt64(v, n) || n < 0 || n > 0xFFFFFFFFll) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--opened-from-notification") {
            if (!value(v)) return false;
            int n;
            if (!eng::TryParseInt(v, n)) {
                error = "--opened-from-notification needs a reminder's id, not '" + v + "'";
                return false;
            }
            o.openedFromNotification = n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            int w = 0, h = 0;
            // The text is split at the first x, so "540x960" gives "540" and "960". Both numbers
            // go into locals first, so the options change only when the whole size is good.
            if (x == std::string::npos || !eng::TryParseInt(v.substr(0, x), w) ||
                !eng::TryParseInt(v.substr(x + 1), h) || w < 64 || h < 64) {
                error = "--size needs WIDTHxHEIGHT, not '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

// Works on the finished options, so the order on the command line does not matter: --frame-time
// may come before --headless.
bool CheckOptions(const HostOptions& o, std::string& error) {
    namespace fs = std::filesystem;
    // Passing an error code keeps is_directory from throwing. A path that cannot be examined
    // counts as no folder, so --resources refuses it, while a script path goes on and is reported
    // when the script is loaded.
    std::error_code ec;
    if (!o.resourcesDir.empty() && !fs::is_directory(o.resourcesDir, ec)) {
        error = "--resources: no folder '" + o.resourcesDir + "'";
        return false;
    }
    if (!o.script.empty() && fs::is_directory(o.script, ec)) {
        error = "--script: '" + o.script + "' is a folder, not a script file";
        return false;
    }
    if (!o.screenshot.empty()) {
        if (o.headless) {
            error = "--screenshot needs the window: a headless run draws nothing";
            return false;
        }
        // Tests whether --frames was given, not its value. Giving --seconds instead does not
        // satisfy it.
        if (!o.frames) {
            error = "--screenshot needs --frames N: the picture is of the last frame";
            return false;
        }
    }
    if (!o.headless && o.frameTimeSet) {
        error = "--frame-time needs --headless: the window runs in real time";
        return false;
    }
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return false;
    }
    return true;
}

// Without either limit a run has 600 frames. If both were set, --seconds would win here, but
// CheckOptions refuses that pair. When this returns false, frames does not hold a usable count.
bool HeadlessFrameCount(const HostOptions& o, long long& frames, std::string& error) {
    frames = 600;
    if (o.frames) frames = *o.frames;
    if (o.seconds) {
        // the engine caps one frame's game time, so a long frame adds less than its length
        double step = std::min(o.frameTime, eng::Time::kMaxDeltaTime);
        // Rounds up so the run covers the whole time: 1.1 s at a step of 0.25 s is 4.4, hence 5
        // frames. The small subtraction absorbs division error, so a quotient such as
        // 60.00000000000001 gives 60 frames and not 61.
        double n = std::ceil(*o.seconds / step - 1e-9);
        // Must come before the cast, because converting a double beyond the range of long long is
        // undefined. Written as a negated <= it also catches NaN. At a step of 0.00001 s, 1e12
        // seconds would need 1e17 frames and is refused.
        if (!(n <= kMaxFrames)) {
            error = eng::Format("--seconds {0} at frames of {1} s is more frames than a run can count", *o.seconds,
                                step);
            return false;
        }
        frames = static_cast<long long>(n);
    }
    return true;
}

}  // namespace app
