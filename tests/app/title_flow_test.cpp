// The title as a player meets it through the game program: the character in front of the menu
// camera with its idle clip and the characters button's portrait, on the first showing and
// again after a run; a new adult's answer on the consent form going on into the first run; every
// Play bringing the pre-run popup in, whatever came before; and the character button's one caption.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using Json = nlohmann::json;
using testsupport::ActiveAt;
using testsupport::Find;
using testsupport::kAgeGate;
using testsupport::kIntoRun;

constexpr const char* kPopup = "MenuManager/ShoppingListPopup";
constexpr const char* kPlay = "MenuManager/MenuMain/Panel/Play";

// The slide state the dump gives the popup's own slide.
std::string SlideOf(const Json& dump, const std::string& path) {
    const Json* o = Find(dump, path);
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "UIPopup") return c.value("text", "");
    return "<no slide>";
}

TEST(TitleFlow, EveryPlayShowsThePreRunPopupAfterBackAndAfterARun) {
    testsupport::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(testsupport::MakeReturningPlayer(dir.Path()));
    // Play, back, Play, back, Play: each Play is looked at 60 frames on, once the title has slid
    // out and the popup in
    const std::string backs = std::string("@30 press ") + kPlay + "\n@100 back\n@150 press " + kPlay +
                              "\n@220 back\n@270 press " + kPlay + "\n";
    for (int at : {90, 210, 330}) {
        SCOPED_TRACE("frame " + std::to_string(at));
        std::string script;
        for (size_t pos = 0; pos < backs.size();) {  // the lines timed before the look
            size_t end = backs.find('\n', pos) + 1;
            if (std::stoi(backs.substr(pos + 1)) < at) script += backs.substr(pos, end - pos);
            pos = end;
        }
        auto r = testsupport::RunScript(dir.Path() / "s.txt", script, dir.Path() / "data", dir.Path() / "d.json", at);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(ActiveAt(r.dump, std::string(kPopup) + "/Panel"));
        EXPECT_EQ(SlideOf(r.dump, kPopup), "shown");
        EXPECT_FALSE(ActiveAt(r.dump, "MenuManager/MenuMain/Panel"));
    }
    // after the back key the title is back and the popup has slid away with it
    auto back = testsupport::RunScript(dir.Path() / "s.txt", std::string("@30 press ") + kPlay + "\n@100 back\n",
                                       dir.Path() / "data", dir.Path() / "d.json", 160);
    ASSERT_EQ(back.code, 0) << back.output;
    EXPECT_TRUE(ActiveAt(back.dump, "MenuManager/MenuMain/Panel"));
    EXPECT_EQ(SlideOf(back.dump, kPopup), "hidden");

    // a run from the popup and home from the pause screen: the next Play shows the popup too
    const std::string run = std::string("@30 press ") + kPlay + "\n@90 press " + kPopup +
                            "/Panel/Continue\n@200 press MenuManager/HUDMenu/Panel/Pause\n"
                            "@250 press MenuManager/MenuPause/Panel/Bottom/Home\n"
                            "@290 press MenuManager/MessageBox/Dialog/Yes\n@360 press " + kPlay + "\n";
    auto again = testsupport::RunScript(dir.Path() / "s.txt", run, dir.Path() / "data", dir.Path() / "d.json", 420);
    ASSERT_EQ(again.code, 0) << again.output;
    EXPECT_TRUE(ActiveAt(again.dump, std::string(kPopup) + "/Panel"));
    EXPECT_EQ(SlideOf(again.dump, kPopup), "shown");
}

// Every label under the object with its text.
void TextsUnder(const Json& o, std::vector<std::string>& out) {
    for (auto& c : o["components"])
        if (c["class"] == "eng.Label") out.push_back(c.value("text", ""));
    for (auto& ch : o["children"]) TextsUnder(ch, out);
}

TEST(TitleFlow, TheCharacterButtonCarriesTheEditionsCaptionOnce) {
    struct Case {
        const char* edition;
        const char* caption;
    } cases[] = {{"Glimmerhoof", "CHARACTERS"}, {"Trotwhistle", "PONIES"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        testsupport::TempDir dir;
        auto r = testsupport::RunScript(dir.Path() / "s.txt", testsupport::kAgeGate, dir.Path() / "data",
                                        dir.Path() / "d.json", 60, std::string("--start-scene main --edition ") + c.edition);
        ASSERT_EQ(r.code, 0) << r.output;
        const Json* button = Find(r.dump, "MenuManager/MenuMain/Panel/Characters");
        ASSERT_NE(button, nullptr);
        std::vector<std::string> texts;
        TextsUnder(*button, texts);
        std::vector<std::string> written;
        for (auto& t : texts)
            if (!t.empty()) written.push_back(t);
        EXPECT_EQ(written, std::vector<std::string>{c.caption});
    }
}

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
