// Replays and input that keeps up: one seed and one script give the same run whatever the
// machine's speed, a finger's fast moves reach the runner within the frame they were made, and
// taps on every frame are all handled, one event a frame, without holding back what follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A returning player: the age given (13 or over, so the consent form follows) and consent given.
void FirstSession(const fs::path& dir) {
    auto r = testsupport::RunScript(dir / "first.txt",
                                    "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 20\n"
                                    "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                                    "@50 press MenuManager/ConsentForm/Panel/Accept\n",
                                    dir / "player", dir / "first.json", 60);
    ASSERT_EQ(r.code, 0) << r.output;
}

TEST(ReplayFlow, FiveReplaysFromTheStartUpSceneGiveOneRunWithTheTutorialShowing) {
    testsupport::TempDir dir;
    FirstSession(dir.Path());
    // the start-up scene fetches the remote switch while it loads the main scene
    const std::string script =
        "@1 remote set Tutorial_In_Game 1\n"
        "@260 press MenuManager/MenuMain/Panel/Play\n"
        "@300 press MenuManager/TutorialPopup/Continue\n";
    Json first;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const fs::path data = dir.Path() / ("replay" + std::to_string(i));
        fs::copy(dir.Path() / "player", data, fs::copy_options::recursive);
        auto r = testsupport::RunScript(dir.Path() / "replay.txt", script, data, dir.Path() / "replay.json", 500,
                                        "--seed 7");
        ASSERT_EQ(r.code, 0) << r.output;
        const Json& d = r.dump;
        EXPECT_EQ(d["run"]["state"], "Playing");
        EXPECT_EQ(d["run"]["subArea"], "Tutorial");
        EXPECT_EQ(d["tutorial"]["showing"], true);
        EXPECT_EQ(d["tutorial"]["prompt"], "Swipe Left To Move!");
        EXPECT_EQ(d["screens"]["stack"], Json::array({"HUDMenu"}));
        if (i == 0) {
            first = Json{{"run", d["run"]}, {"tutorial", d["tutorial"]}};
            continue;
        }
        EXPECT_EQ(d["run"], first["run"]);
        EXPECT_EQ(d["tutorial"], first["tutorial"]);
    }
}

TEST(ReplayFlow, FortyMovesWithinOneFrameChangeTheLaneAtOnce) {
    testsupport::TempDir dir;
    std::ostringstream script;
    script << testsupport::kAgeGate << "@10 run start\n@120 touch began 0 270 480\n";
    for (int i = 1; i <= 40; ++i) script << "@121 touch moved 0 " << 270 + 5 * i << " 480\n";
    script << "@122 touch ended 0 470 480\n";
    // two frames after the frame of the moves
    auto r = testsupport::RunScript(dir.Path() / "s.txt", script.str(), dir.Path() / "data", dir.Path() / "d.json", 123,
                                    "--start-scene main --seed 3");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.dump["run"]["runner"], "Running");
    EXPECT_EQ(r.dump["run"]["lane"], 1.5);
}

// A tap on every frame: each tap's start and end take a frame each, in order, so the taps of N
// frames are all handled by frame 2N and a swipe made after them steers then, no sooner and no
// later. (What the taps cost in time is bench_tap_every_frame_bench's to show.)
TEST(ReplayFlow, ATapOnEveryFrameIsHandledInOrderAndTheQueueDrainsAsTheFramesImply) {
    testsupport::TempDir dir;
    constexpr int kFirst = 120, kTaps = 300;
    std::ostringstream script;
    script << testsupport::kAgeGate << "@10 run start\n";
    for (int f = kFirst; f < kFirst + kTaps; ++f) script << '@' << f << " tap 270 480\n";
    script << '@' << kFirst + kTaps << " swipe right\n";
    // the swipe's start is taken on the frame after the taps' last event
    const int swipeTaken = kFirst + 2 * kTaps;
    struct Case {
        int frames;
        double lane;
    } cases[] = {{swipeTaken, 0.0}, {swipeTaken + 3, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const std::string name = std::to_string(c.frames);
        auto r = testsupport::RunScript(dir.Path() / "s.txt", script.str(), dir.Path() / ("data" + name),
                                        dir.Path() / (name + ".json"), c.frames, "--start-scene main --seed 3");
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.dump["run"]["runner"], "Running");
        EXPECT_EQ(r.dump["run"]["lane"], c.lane);
    }
}

}  // namespace
