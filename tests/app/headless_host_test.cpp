/*
 * Runs the game program with different command lines and judges it by its exit code, its printed
 * output and the files it leaves behind. Headless cases go through RunGame, while the windowed
 * ones build an xvfb-run command for std::system and are skipped where no window can be opened.
 * Scripts are written into a temporary folder first and handed over with --script. State is read
 * back from the JSON dump, which is parsed only after the exit code has been found to be zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/host_script.h"
#include "support/engine_fixture.h"
#include "support/window_shot.h"
#include "support/run_game.h"

namespace {

using testsupport::RunGame;
using testsupport::RunResult;

// The temporary stream is closed when the statement ends, so the program started next reads a
// complete script.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TEST(HeadlessHost, RunsFramesAndDumpsThreeSections) {
    testsupport::TempDir dir;
    auto dump = dir.Path() / "out.json";
    RunResult r = RunGame("--headless --frames 60 --data " + (dir.Path() / "data").string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    // Malformed JSON makes parse throw, which fails the test just as a missing section does.
    auto j = nlohmann::json::parse(in);
    EXPECT_TRUE(j.contains("prefs") && j["prefs"].is_object());
    EXPECT_TRUE(j.contains("scene") && j["scene"].is_array());
    EXPECT_TRUE(j.contains("log") && j["log"].is_array());
}

TEST(HeadlessHost, RefusesBadOptionsAndScriptLines) {
    testsupport::TempDir dir;
    struct Case {
        const char* script;
        const char* expect;
    };
    // The first two scripts open with an acceptable line, so the error has to come from the
    // second; the first also checks that the line number is counted correctly. 31/02/2026 has the
    // right shape but is no real date, so checking the format alone would let it through.
    const Case cases[] = {
        {"@10 tap 1 2\n@x tap 1 2\n", "line 2"},
        {"# fine\n@5 jump\n", "unknown command 'jump'"},
        {"@5 swipe sideways\n", "unknown swipe direction"},
        {"@5 key press NoSuchKey\n", "unknown key"},
        {"@5 tap 10\n", "line 1"},
        {"-1s tap 1 2\n", "line 1"},
        {"@3 clock set 31/02/2026 10:00:00\n", "clock set"},
        {"@3\n", "expected a time and a command"},
    };
    for (const Case& c : cases) {
        auto file = dir.Path() / "s.txt";
        WriteFile(file, c.script);
        RunResult r = RunGame("--headless --frames 5 --data " + dir.Path().string() + " --script " + file.string());
        EXPECT_NE(r.code, 0) << c.script;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << c.script << " gave: " << r.output;
    }
    // An unknown option must be named in the error, whereas asking for help is a success and exits
    // with 0.
    RunResult bad = RunGame("--headless --frobnicate");
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.output.find("unknown option '--frobnicate'"), std::string::npos);
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

TEST(HeadlessHost, AClockAtItsLastDateStaysThereWhileTheFramesGoOn) {
    testsupport::TempDir dir;
    auto file = dir.Path() / "s.txt";
    // One second before the last representable date. The 180 frames last about three seconds, so
    // the clock reaches its end well inside the run and the remaining frames have to cope with a
    // clock that no longer moves.
    WriteFile(file, "@2 clock set 31/12/9999 23:59:59\n");
    auto dump = dir.Path() / "out.json";
    RunResult r = RunGame("--headless --start-scene main --frames 180 --data " + dir.Path().string() + " --script " +
                          file.string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("the clock has reached its last date and stays there"), std::string::npos) << r.output;
}

TEST(HeadlessHost, ScriptDrivesFocusAndQuit) {
    testsupport::TempDir dir;
    auto file = dir.Path() / "s.txt";
    // Times can be frames, as in @2, or seconds, as in 0.1s. The quit falls long before the 1000
    // frames are used up, and the dump must be written all the same.
    WriteFile(file, "@2 focus lost\n@3 focus gained\n0.1s quit\n");
    auto dump = dir.Path() / "out.json";
    RunResult r = RunGame("--headless --frames 1000 --data " + dir.Path().string() + " --script " + file.string() +
                    " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dump));
}

TEST(WindowedHost, OpensAWindowDrawsAndSavesAScreenshot) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto shot = dir.Path() / "shot.png";
    auto dump = dir.Path() / "out.json";
    auto script = dir.Path() / "s.txt";
    WriteFile(script, "@2 tap 270 480\n");
    // a real X server: an SDL driver chosen from the environment could draw nowhere and pass
    std::string cmd = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY xvfb-run -a -s '-screen 0 600x1000x24' " +
                      std::string(LR_BIN_DIR) + "/lanerunner --frames 3 --data " + dir.Path().string() +
                      " --screenshot " + shot.string() + " --script " + script.string() + " --dump " +
                      dump.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code, so it has to be a normal exit before
    // WEXITSTATUS means anything.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(shot, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG file starts with a non-text byte followed by the letters PNG, hence the offset of one.
    // If the file is missing, the buffer stays zeroed and the comparison fails.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::ifstream dj(dump);
    auto j = nlohmann::json::parse(dj);
    // The log line is the evidence that the window was opened on the X server, which the
    // screenshot alone would not show.
    bool x11 = false;
    for (auto& l : j["log"]) x11 = x11 || l["text"] == "Window: video driver x11";
    EXPECT_TRUE(x11) << j["log"].dump();
}

TEST(WindowedHost, RefusesScriptsItCannotRunAndFailedScreenshots) {
    SKIP_WITHOUT_WINDOW();
    testsupport::TempDir dir;
    auto script = dir.Path() / "s.txt";
    // Moving the clock is something the windowed host refuses in a script, and it exits with 2, as
    // for a malformed line.
    WriteFile(script, "@2 clock advance 60\n");
    std::string run = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY xvfb-run -a -s '-screen 0 600x1000x24' " +
                      std::string(LR_BIN_DIR) + "/lanerunner --frames 3 --data " + dir.Path().string();
    int status = std::system((run + " --script " + script.string() + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    // parallel xvfb-run instances can race for a display number and fail to start one: try again
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The folder does not exist, so the game can run but cannot save its picture, which must
        // give 1 and not 2. The loop stops at the first such exit; after three other results the
        // last status is judged below.
        status = std::system((run + " --screenshot /no/such/folder/shot.png >/dev/null 2>&1").c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 1) break;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}
