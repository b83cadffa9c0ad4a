/*
 * Drives the advert, consent and purchase flows of the whole game with timed script lines, then
 * judges a run by what it left in its dump. A test writes its script into its own temporary
 * folder, runs the game headless with its player data kept there too, and searches the dumped log
 * for the expected outcome. The age and consent test also needs the saved preferences, so it does
 * its own run and reads the dump itself. The last test starts no game and hands bad lines straight
 * to the script parser.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/host/host_script.h"
#include "services/ServicesCommands.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

// Runs the game headless with a script and returns the dump's log lines.
std::vector<std::string> RunScript(const testsupport::TempDir& dir, const std::string& script) {
    auto file = dir.Path() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game starts to read it.
    std::ofstream(file) << script;
    auto dump = dir.Path() / "dump.json";
    // Player data goes under the test's own folder, so saved preferences do not carry over between
    // tests. The run ends after 400 frames, so a script needs its last line well before that.
    auto r = testsupport::RunGame("--headless --start-scene main --frames 400 --data " + (dir.Path() / "data").string() + " --script " +
                                  file.string() + " --dump " + dump.string());
    // ASSERT would return without a value, which this function's return type does not allow. After
    // a failed run the code therefore goes on and reads whatever dump there is.
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    // With exceptions off, a missing or broken dump gives a discarded value and the caller gets an
    // empty list. Checks that a line is absent pass on an empty list, so pair them with a check
    // that some line is present.
    auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> lines;
    if (json.is_discarded()) return lines;
    for (auto& l : json["log"]) lines.push_back(l.is_string() ? l.get<std::string>() : l.dump());
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// The video is set up at 200 because creating the adverts is staggered over about 2.5 seconds, or
// 150 frames at 60 a second.
TEST(ServicesScriptTest, AWatchedVideoEarnsItsReward) {
    testsupport::TempDir dir;
    auto log = RunScript(dir,
                         "@1 ads create\n"
                         "@200 ads video reward 4\n"
                         "@201 ads watch Coins\n");
    EXPECT_TRUE(Has(log, "Video Reward Manager: Playing Advertisement. Reward Type : Coins."));
    EXPECT_TRUE(Has(log, "HandleRewardedAdRewarded event received for 1 coins"));
    EXPECT_TRUE(Has(log, "Ads: reward earned for Coins"));
    EXPECT_FALSE(Has(log, "VTMsgBox:"));
}

TEST(ServicesScriptTest, AVideoClosedEarlyAndOneOfflineShowTheirDialogs) {
    testsupport::TempDir dir;
    auto log = RunScript(dir,
                         "@1 ads create\n"
                         "@200 ads video noreward\n"
                         "@201 ads watch Gems\n"
                         "@300 online no\n"
                         "# not stacked on the failure's dialog, which is still up\n"
                         "@301 ads watch Gems\n"
                         "@310 press MenuManager/MessageBox/Dialog/Ok\n"
                         "@350 ads watch Gems\n");
    EXPECT_TRUE(Has(log, "VTMsgBox: AD FAILED - The full advertisement must watched to get your reward."));
    EXPECT_TRUE(Has(log, "Ads: no reward for Gems"));
    EXPECT_TRUE(Has(log, "VTMsgBox: VIDEO ADVERT - No Internet Connection"));
    int dialogs = 0;
    // Counts dialogs whatever their title. The watch at 201 shows the failure and the one at 350,
    // after Ok, shows the offline notice, so a total of 2 proves that the watch at 301 added none.
    for (auto& l : log) dialogs += l.find("VTMsgBox: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(Has(log, "Ads: reward earned"));
}

// Saying no still counts as an answer: after NoThanks, hasPickedConsent is 1 while
// personalisedAdsAllowed is 0.
TEST(ServicesScriptTest, ANewPlayerAnswersTheAgeGateAndTheConsentForm) {
    testsupport::TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 20\n"
                           "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                           "@60 press MenuManager/ConsentForm/Panel/NoThanks\n";
    auto dump = dir.Path() / "dump.json";
    auto r = testsupport::RunGame("--headless --start-scene main --frames 120 --data " + (dir.Path() / "data").string() +
                                  " --script " + file.string() + " --dump " + dump.string());
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dump);
    auto json = nlohmann::json::parse(in);
    // Compares JSON text, so the number 20 matches "20" but a stored string would carry its quotes
    // and fail. A key that was not saved reads as "null" instead of throwing.
    auto pref = [&json](const char* key) { return json["prefs"][key].dump(); };
    EXPECT_EQ(pref("PlayerAge"), "20");
    EXPECT_EQ(pref("AgeSet"), "1");
    EXPECT_EQ(pref("hasPickedConsent"), "1");
    EXPECT_EQ(pref("personalisedAdsAllowed"), "0");
    std::string log = json["log"].dump();
    EXPECT_NE(log.find("GDPR | VPN OR OUTSIDE EU | OVER 12"), std::string::npos);
    EXPECT_NE(log.find("GDPR | CONSENT UPDATE CALLED"), std::string::npos);
    EXPECT_NE(log.find("GDPR | REJECTED"), std::string::npos);
}

// The first purchase is granted, its redelivery must not grant again, and the purchase made after
// "iap next never" must not grant either, which leaves one grant in the log.
TEST(ServicesScriptTest, APurchaseByScriptGrantsOnce) {
    testsupport::TempDir dir;
    auto log = RunScript(dir,
                         "@1 iap product coins1 consumable\n"
                         "@1 iap start\n"
                         "@5 iap buy coins1\n"
                         "@10 iap redeliver\n"
                         "@12 iap next never\n"
                         "@13 iap buy coins1\n");
    int grants = 0;
    for (auto& l : log) grants += l.find("IAP: granted coins1") != std::string::npos ? 1 : 0;
    EXPECT_EQ(grants, 1);
}

TEST(ServicesScriptTest, BadLinesAreRefusedWithTheirReason) {
    Vantrel::GameEngine::RegisterServicesCommands();
    // Each pair holds a bad script line and a part of the reason expected for it, so the rest of
    // the message may change freely.
    const char* cases[][2] = {
        {"@1 ads load poster ok\n", "ads takes"},
        {"@1 ads watch Sweets\n", "ads watch takes a reward type"},
        {"@1 iap next fail Bored\n", "iap next fail takes a reason"},
        {"@1 iap product x sometimes\n", "iap takes"},
    };
    for (auto& c : cases) {
        eng::HostScript script;
        std::string error;
        EXPECT_FALSE(script.Parse(c[0], error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

}  // namespace
