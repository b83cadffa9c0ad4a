// The title as a player meets it through the game program: the character in front of the menu
// camera with its idle clip and the characters button's portrait, on the first showing and
// again after a run; and a new adult's answer on the consent form going on into the first run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::ActiveAt;
using testsupport::kAgeGate;
using testsupport::kIntoRun;

void ExpectSameCamera(const nlohmann::json& start, const nlohmann::json& after, const char* how) {
    ASSERT_FALSE(after.empty()) << how;
    for (const char* key : {"position", "rotation"})
        for (int i = 0; i < 3; ++i) {
            // Euler angles may come back a whole turn apart
            float d = after[key][i].get<float>() - start[key][i].get<float>();
            if (std::string(key) == "rotation") d = std::remainder(d, 360.0f);
            EXPECT_NEAR(d, 0, 1e-3) << how << ": camera " << key << " " << i;
        }
    EXPECT_FLOAT_EQ(after["fieldOfView"].get<float>(), start["fieldOfView"].get<float>()) << how;
}

TEST(TitleFlow, TheCharacterStandsInFrontOfTheMenuCameraFirstAndAfterARun) {
    testsupport::TempDir dir;
    // the calendar would cover the title after the first run
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "first");
    auto first = testsupport::RunScript(dir.Path() / "first.txt", kAgeGate, dir.Path() / "first",
                                        dir.Path() / "first.json", 60, "--start-scene main --seed 9");
    ASSERT_EQ(first.code, 0) << first.output;
    const nlohmann::json& title = first.dump["title"];
    EXPECT_EQ(title["character"], "Bramble");
    EXPECT_TRUE(title["inView"].get<bool>());
    EXPECT_TRUE(title["idle"].get<bool>());
    EXPECT_EQ(title["portrait"], "Pictures/Glimmerhoof/Portraits/Bramble");

    // the first run, its crash declined, and home from the results
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "after");
    auto after = testsupport::RunScript(dir.Path() / "after.txt",
                                        std::string(kAgeGate) + kIntoRun +
                                            "14s run decline\n"
                                            "16s press MenuManager/MenuDeath/Panel/Bottom/Home\n",
                                        dir.Path() / "after", dir.Path() / "after.json", 1100,
                                        "--start-scene main --seed 9");
    ASSERT_EQ(after.code, 0) << after.output;
    ASSERT_TRUE(ActiveAt(after.dump, "MenuManager/MenuMain/Panel/Characters"));
    const nlohmann::json& again = after.dump["title"];
    EXPECT_EQ(again["character"], "Bramble");
    EXPECT_TRUE(again["inView"].get<bool>()) << "the run's end left the camera at the menu pose";
    EXPECT_TRUE(again["idle"].get<bool>());
    EXPECT_EQ(again["portrait"], "Pictures/Glimmerhoof/Portraits/Bramble");
    ExpectSameCamera(title["camera"], again["camera"], "after a crash and Home");
}

// The title after a run is seen as at start: the same place, turn and lens, whichever way the
// run ended - the results' Home after a crash, or the pause screen's Home in the middle of it.
TEST(TitleFlow, AfterARunTheTitleIsSeenThroughTheCameraItHadAtStart) {
    testsupport::TempDir dir;
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "first");
    auto first = testsupport::RunScript(dir.Path() / "first.txt", kAgeGate, dir.Path() / "first",
                                        dir.Path() / "first.json", 60, "--start-scene main --seed 9");
    ASSERT_EQ(first.code, 0) << first.output;
    const nlohmann::json& start = first.dump["title"]["camera"];
    ASSERT_FALSE(start.empty());
    // the run itself is seen through the running lens, which differs from the title's
    auto playing = testsupport::RunScript(dir.Path() / "playing.txt", std::string(kAgeGate) + kIntoRun,
                                          dir.Path() / "playing", dir.Path() / "playing.json", 400,
                                          "--start-scene main --seed 9");
    ASSERT_EQ(playing.code, 0) << playing.output;
    ASSERT_EQ(playing.dump["run"]["state"], "Playing");
    ASSERT_NE(playing.dump["title"]["camera"]["fieldOfView"], start["fieldOfView"]);

    const struct {
        const char* how;
        const char* end;
    } ends[] = {
        {"the results' Home after a declined crash",
         "14s run decline\n"
         "16s press MenuManager/MenuDeath/Panel/Bottom/Home\n"},
        {"the pause screen's Home",
         "@150 press MenuManager/HUDMenu/Panel/Pause\n"
         "@200 press MenuManager/MenuPause/Panel/Bottom/Home\n"
         "@240 press MenuManager/MessageBox/Dialog/Yes\n"},
    };
    int n = 0;
    for (const auto& e : ends) {
        const std::string name = "end" + std::to_string(n++);
        testsupport::ClaimTodaysCalendarIn(dir.Path() / name);
        auto after = testsupport::RunScript(dir.Path() / (name + ".txt"), std::string(kAgeGate) + kIntoRun + e.end,
                                            dir.Path() / name, dir.Path() / (name + ".json"), 1100,
                                            "--start-scene main --seed 9");
        ASSERT_EQ(after.code, 0) << after.output;
        ASSERT_TRUE(ActiveAt(after.dump, "MenuManager/MenuMain/Panel/Play")) << e.how;
        ExpectSameCamera(start, after.dump["title"]["camera"], e.how);
    }
}

TEST(TitleFlow, ANewAdultsConsentAnswerGoesOnIntoTheFirstRun) {
    testsupport::TempDir dir;
    const std::string adult =
        "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 20\n"
        "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
        "@60 press MenuManager/ConsentForm/Panel/Accept\n";
    auto popup = testsupport::RunScript(dir.Path() / "popup.txt", adult, dir.Path() / "popup",
                                        dir.Path() / "popup.json", 120);
    ASSERT_EQ(popup.code, 0) << popup.output;
    EXPECT_TRUE(testsupport::Logged(popup.dump, "GDPR | ACCEPTED"));
    EXPECT_FALSE(ActiveAt(popup.dump, "MenuManager/MenuMain/Panel")) << "the title slid out as for play";
    EXPECT_TRUE(ActiveAt(popup.dump, "MenuManager/TutorialPopup/Continue"));

    auto run = testsupport::RunScript(dir.Path() / "run.txt", adult + "@130 press MenuManager/TutorialPopup/Continue\n",
                                      dir.Path() / "run", dir.Path() / "run.json", 200);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.dump["run"]["state"], "Playing");
}

}  // namespace
