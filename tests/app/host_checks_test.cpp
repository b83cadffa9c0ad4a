// What the game program refuses, and what it keeps when it is stopped, as a user would run it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/host/host_script.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

using testsupport::RunGame;
using testsupport::RunResult;

// Binary mode keeps the bytes exactly as given, which the byte order mark and the broken JSON
// below depend on. The temporary stream closes at the end of the statement, so the text is on disk
// before a game process opens the file.
void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that is missing or cannot be opened gives an empty string, not an error, so the failure
// shows up later in the caller's JSON parse or comparison.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each case must end with exit code 2, the code for a run refused because of its options or
// script; a script line that fails while the game runs gives 1, as the next test checks. The
// remote cases differ in spelling: Max_Speed is rejected for its extra words, max_speed as an
// unknown key, so keys are case sensitive.
TEST(HostChecks, RefusesOptionsItCannotHonourAndOutOfRangeInput) {
    testsupport::TempDir dir;
    std::string data = " --data " + (dir.Path() / "data").string();
    struct Case {
        const char* args;
        const char* script;  // written to s.txt and passed with --script when not null
        // Searched for anywhere in the output, so a case pins the telling part of a message and
        // not its full wording.
        const char* expect;
    } cases[] = {
        {"--headless --seconds 1e300", nullptr, "--seconds needs"},
        {"--headless --frame-time 1e300", nullptr, "--frame-time needs"},
        {"--headless --frames 5 --seconds 1", nullptr, "not both"},
        {"--frame-time 0.1", nullptr, "--frame-time needs --headless"},
        {"--screenshot x.png", nullptr, "--screenshot needs --frames"},
        {"--headless --frames 3 --screenshot x.png", nullptr, "--screenshot needs the window"},
        {"--headless --resources /no/such/folder", nullptr, "no folder '/no/such/folder'"},
        {"--headless --start-scene editor", nullptr, "the scenes are: loading, main"},
        {"--headless --frames 5", "@6 quit\n", "comes after the last frame"},
        {"--headless --seconds 1", "1.5s quit\n", "comes after the last frame"},
        {"--headless --frames 5", "\"\" x\n", "line 1"},
        {"--headless --frames 5", "@2 key press F2147483648\n", "unknown key"},
        {"--headless --frames 5", "@2 clock advance -5\n", "does not move back"},
        {"--headless --frames 5", "@1 remote set Max_Speed 0.9 publish a value\n", "remote takes set KEY VALUE"},
        {"--headless --frames 5", "@1 remote set max_speed 0.9\n", "unknown remote key 'max_speed'"},
        {"--headless --frames 5", "@1 savedata gems -3\n", "savedata gems takes 0 or more"},
    };
    for (const Case& c : cases) {
        // The data string brings its own leading space, so it can be appended straight to the
        // options.
        std::string args = c.args + data;
        if (c.script) {
            WriteFile(dir.Path() / "s.txt", c.script);
            args += " --script " + (dir.Path() / "s.txt").string();
        }
        RunResult r = RunGame(args);
        // EXPECT and not ASSERT, so one failing case does not hide the results of those after it.
        EXPECT_EQ(r.code, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << args << " gave: " << r.output;
    }
    RunResult folder = RunGame("--headless --frames 2 --script " + dir.Path().string() + data);
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.output.find("is a folder"), std::string::npos) << folder.output;
    // The start scene named editor is refused above with a list of the scenes that leaves it out;
    // the help text must not mention it either.
    RunResult help = RunGame("--help");
    EXPECT_EQ(help.output.find("editor"), std::string::npos) << help.output;
}

TEST(HostChecks, ScriptsWithAByteOrderMarkRunAndRunTimeErrorsFailTheRun) {
    testsupport::TempDir dir;
    std::string data = " --data " + (dir.Path() / "data").string();
    // The escapes are the UTF-8 byte order mark. A hex escape runs on for as long as hex digits
    // follow, so it is the @ that ends the last one.
    WriteFile(dir.Path() / "bom.txt", "\xEF\xBB\xBF@2 savedata coins 7\n@3 quit\n");
    auto dump = dir.Path() / "out.json";
    RunResult ok = RunGame("--headless --frames 10 --script " + (dir.Path() / "bom.txt").string() + data +
                           " --dump " + dump.string());
    // ASSERT, because parsing the dump of a failed run would throw and bury the program's own
    // message.
    ASSERT_EQ(ok.code, 0) << ok.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["prefs"]["Coins"], 7);

    // About 8,000 years in seconds. The line is well formed, so it gets past the checks made
    // before the run and fails only when frame 2 carries it out, hence code 1 where the negative
    // advance above gave 2.
    WriteFile(dir.Path() / "late.txt", "@2 clock advance 253000000000\n");
    RunResult bad = RunGame("--headless --frames 5 --script " + (dir.Path() / "late.txt").string() + data);
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("line 1: clock advance of 253000000000 seconds would pass"), std::string::npos)
        << bad.output;
}

TEST(HostChecks, SecondsCountGameTimeWhateverTheFrameLength) {
    // frames of 1 s are capped to a third of a second of game time: 10 s take 30 frames
    testsupport::TempDir dir;
    // At a third of a second per frame, 9.5 s is reached at about frame 29 of 30. If --seconds
    // counted the uncapped frame length, the run would end after 10 frames, at some 3.3 s of game
    // time, and the coins would never be set.
    WriteFile(dir.Path() / "s.txt", "9.5s savedata coins 9\n");
    auto dump = dir.Path() / "out.json";
    RunResult r = RunGame("--headless --seconds 10 --frame-time 1 --script " + (dir.Path() / "s.txt").string() +
                          " --data " + (dir.Path() / "data").string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dump))["prefs"]["Coins"], 9);
}

TEST(HostChecks, AStoppedHeadlessRunStillWritesItsDump) {
    testsupport::TempDir dir;
    for (const char* sig : {"TERM", "INT"}) {
        auto dump = dir.Path() / (std::string(sig) + ".json");
        // The billion frames keep the game busy until timeout sends the signal after 2 seconds.
        // Standard error is merged in because popen reads standard output alone. Each signal has
        // its own dump file, so the second run cannot pass on the first one's dump.
        std::string cmd = std::string("timeout -s ") + sig + " 2 " + LR_BIN_DIR + "/lanerunner --headless --frames " +
                          "1000000000 --data " + (dir.Path() / "data").string() + " --dump " + dump.string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The status is ignored: timeout reports 124 when it had to step in, whatever the game
        // returned.
        pclose(p);
        EXPECT_NE(out.find("stopped by signal"), std::string::npos) << sig << ": " << out;
        // With exceptions off, an empty or cut-off dump becomes a discarded value, and the check
        // below can name the signal.
        auto j = nlohmann::json::parse(ReadFile(dump), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << sig;
        EXPECT_TRUE(j.contains("log"));
    }
}

TEST(HostChecks, AnUnreadableTuningFileIsReportedAndKeptAside) {
    testsupport::TempDir dir;
    auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    const std::string broken = "{\"Max_Speed\": 0.9, \"Min_Speed\": 0.2,\n";  // a hand edit gone wrong
    WriteFile(data / "remote_config.json", broken);
    WriteFile(dir.Path() / "s.txt", "@1 remote set Min_Speed 0.4\n");
    RunResult r = RunGame("--headless --frames 3 --data " + data.string() + " --script " +
                          (dir.Path() / "s.txt").string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find((data / "remote_config.json").string() + " does not parse"), std::string::npos)
        << r.output;
    // The user's text must survive byte for byte, because the script's set command makes the game
    // write a new remote_config.json in its place.
    EXPECT_EQ(ReadFile(data / "remote_config.json.unreadable"), broken);
    // The value set by the script is stored as a JSON string, not as a number.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(data / "remote_config.json"))["Min_Speed"], "0.4");
}

TEST(WindowedHost, WithoutADisplayItSaysSoAndPointsToHeadless) {
#ifndef LR_HAVE_WINDOW
    // The skip returns from the test, so the rest is still compiled but does not run in such a
    // build.
    GTEST_SKIP() << "built without the window";
#endif
    testsupport::TempDir dir;
    // Clearing the variables hides the desktop of the machine running the tests, and any SDL
    // driver chosen there. The time limit turns a hang into exit code 124, which fails the check
    // for 2.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 " + std::string(LR_BIN_DIR) +
                      "/lanerunner --frames 3 --data " + dir.Path().string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    // The exit code has a meaning only if the shell ended normally, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("no display"), std::string::npos) << out;
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
}

}  // namespace
