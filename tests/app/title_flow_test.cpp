// The title as a player meets it through the game program: the character in front of the menu
// camera with its idle clip and the characters button's portrait, on the first showing and
// again after a run; and a new adult's answer on the consent form going on into the first run.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::ActiveAt;
using testsupport::kAgeGate;
using testsupport::kIntoRun;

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
