#pragma once
// What the window tests share: skipping where no window can be opened, one run of the game
// program in its window under a virtual X display that saves its last frame, and that frame
// read back.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stb/stb_image.h>

// Skips the test in a build without the window, or where no virtual X display can be started.
#ifdef LR_HAVE_WINDOW
#define SKIP_WITHOUT_WINDOW()                                                                  \
    do {                                                                                       \
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)                           \
            GTEST_SKIP() << "xvfb-run is not installed";                                       \
    } while (0)
#else
#define SKIP_WITHOUT_WINDOW() GTEST_SKIP() << "built without the window"
#endif

namespace testsupport {

// The game program in a `width` x `height` window with `args`, saving its last frame to `shot`.
// True when it exited cleanly; `command` is what was run, to report.
inline bool ShootWindowSized(const std::string& args, int width, int height, const std::filesystem::path& shot,
                             std::string* command) {
    const std::string screen = std::to_string(width + 60) + "x" + std::to_string(height + 40);
    *command = "xvfb-run -a -s '-screen 0 " + screen + "x24' " + std::string(LR_BIN_DIR) + "/lanerunner " + args +
               " --size " + std::to_string(width) + "x" + std::to_string(height) + " --screenshot " + shot.string() +
               " >/dev/null 2>&1";
    int status = std::system(command->c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same in the default 540 x 960 window.
inline bool ShootWindow(const std::string& args, const std::filesystem::path& shot, std::string* command) {
    return ShootWindowSized(args, 540, 960, shot, command);
}

// The main scene in the window on the fresh data folder `dir`/data, playing `script` (written to
// `dir`/`name`.txt) with `args`, its last frame saved as `dir`/`name`.png.
inline bool ShootScript(const std::filesystem::path& dir, const std::string& name, const std::string& script,
                        const std::string& args, std::string* command) {
    const std::filesystem::path file = dir / (name + ".txt");
    std::ofstream(file) << script;
    return ShootWindow("--start-scene main " + args + " --data " + (dir / "data").string() + " --script " + file.string(),
                       dir / (name + ".png"), command);
}

// A saved frame as RGB rows from the top; no pixels when it could not be read.
struct Picture {
    explicit Picture(const std::filesystem::path& file) {
        int n = 0;
        px = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    }
    ~Picture() {
        if (px) stbi_image_free(px);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int w = 0, h = 0;
    unsigned char* px = nullptr;
};

}  // namespace testsupport
