// The game program: windowed by default, headless with --headless.
#include <iostream>

#include "app/check_levels.h"
#include "app/headless_host.h"
#include "app/host_options.h"

#ifdef LR_HAVE_WINDOW
#include "app/window/window_host.h"
#endif

// Returns 2 when the options are wrong or ask for a mode this build lacks; otherwise the chosen
// mode supplies the exit code.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::HostOptions o;
    std::string error;
    if (!app::ParseOptions(args, o, error)) {
        std::cerr << "lanerunner: " << error << "\n" << app::UsageText();
        return 2;
    }
    // Comes before CheckOptions, so help is shown even when the other options do not fit together.
    if (o.help) {
        std::cout << app::UsageText();
        return 0;
    }
    if (!app::CheckOptions(o, error)) {
        std::cerr << "lanerunner: " << error << "\n";
        return 2;
    }
    // Level checking takes precedence over both ways of running the game.
    if (!o.checkLevels.empty()) return app::CheckLevels(o.checkLevels, std::cout);
    if (o.headless) return app::RunHeadless(o);
#ifdef LR_HAVE_WINDOW
    return app::RunWindowed(o);
#else
    std::cerr << "lanerunner: this build has no window support; use --headless\n";
    return 2;
#endif
}
