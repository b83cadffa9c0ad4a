#include "app/host_options.h"

#include <cstdlib>

#include "platform/text/parse.h"

namespace app {

std::string UsageText() {
    return "usage: lanerunner [options]\n"
           "  --headless            run without a window at a fixed frame time\n"
           "  --data DIR            data folder (preferences, logs, caches); default ~/.local/share/lanerunner\n"
           "  --resources DIR       packaged content folder; default the project's resources/\n"
           "  --frames N            stop after N frames (headless)\n"
           "  --seconds S           stop after S seconds of game time (headless)\n"
           "  --frame-time S        length of one headless frame in seconds; default 0.0166667\n"
           "  --script FILE         timed input for the headless run (see platform/host/host_script.h)\n"
           "  --dump FILE           write JSON of the preferences, scene tree and log at the end\n"
           "  --start-scene NAME    scene to start in (editor for the level editor)\n"
           "  --edition NAME        edition profile to play\n"
           "  --size WxH            window size; default 540x960\n"
           "  --screenshot FILE     windowed: save the last frame as a PNG before exiting\n"
           "  --seed N              seed every random source: one seed and one script replay one run\n"
           "  --check-levels DIR    check the level files in DIR and exit\n"
           "  --help                show this text\n";
}

std::string DefaultDataFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lanerunner";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lanerunner";
    return "lanerunner-data";
}

bool ParseOptions(const std::vector<std::string>& args, HostOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--frames") {
            if (!value(v)) return false;
            int64_t n;
            if (!eng::TryParseInt64(v, n) || n < 0) {
                error = "--frames needs a whole number, not '" + v + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--seconds" || a == "--frame-time") {
            if (!value(v)) return false;
            double d;
            if (!eng::TryParseDouble(v, d) || d < 0 || (a == "--frame-time" && d <= 0)) {
                error = a + " needs a positive number of seconds, not '" + v + "'";
                return false;
            }
            if (a == "--seconds")
                o.seconds = d;
            else
                o.frameTime = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            int64_t n;
            if (!eng::TryParseInt64(v, n) || n < 0 || n > 0xFFFFFFFFll) {
                error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            int w = 0, h = 0;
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

}  // namespace app
