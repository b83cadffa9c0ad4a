// The game as a player starts it: the loading scene, its hint, the credit of an interrupted
// run (once), the main scene taking over, and a start from a free-coins reminder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

using testsupport::RunGame;

namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasLog(const nlohmann::json& dump, const std::string& text) {
    for (auto& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// The first object of that name anywhere in the active scene's tree.
const nlohmann::json* Find(const nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
        if (o["name"] == name) return &o;
        if (auto* f = Find(o["children"], name)) return f;
    }
    return nullptr;
}

class StartupFlow : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& extra, int frames) {
        auto dump = dir.Path() / "dump.json";
        auto r = RunGame("--headless --frames " + std::to_string(frames) + " --data " + Data().string() + " --dump " +
                         dump.string() + " " + extra);
        EXPECT_EQ(r.code, 0) << r.output;
        return nlohmann::json::parse(Read(dump));
    }
    std::filesystem::path Data() const { return dir.Path() / "data"; }
    testsupport::TempDir dir;
};

TEST_F(StartupFlow, BootsFromTheLoadingScreenIntoMainCreditingAnInterruptedRunOnce) {
    std::filesystem::create_directories(Data());
    ASSERT_TRUE(eng::Prefs::Open(Data() / "prefs.db"));
    eng::Prefs::SetInt("Coins", 500);
    eng::Prefs::SetInt("Quitting", 1);
    eng::Prefs::SetInt("SavedCoins", 120);
    eng::Prefs::Save();
    eng::Prefs::Close();

    // before the two seconds are up: the loading screen, with its picture and one of the hints
    auto early = Run("", 60);
    EXPECT_EQ(early["prefs"]["Coins"], 620);
    EXPECT_EQ(early["prefs"]["Quitting"], 0);
    EXPECT_EQ(early["prefs"]["SavedCoins"], 0);
    const nlohmann::json* roots = nullptr;
    for (auto& s : early["scene"])
        if (s["scene"] == "loading") roots = &s["objects"];
    ASSERT_NE(roots, nullptr) << early["scene"].dump();
    const nlohmann::json* hint = Find(*roots, "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->dump().find("!"), std::string::npos) << hint->dump();
    EXPECT_FALSE(HasLog(early, "LoadGame: loading main"));

    // later: main has taken over; a second start credits nothing more
    auto later = Run("", 240);
    EXPECT_EQ(later["prefs"]["Coins"], 620);
    EXPECT_TRUE(HasLog(later, "LoadGame: loading main"));
    EXPECT_TRUE(HasLog(later, "LoadGame: activating main"));
    EXPECT_FALSE(HasLog(later, "LoadGame: credited"));
    bool main = false, loading = false;
    for (auto& s : later["scene"]) {
        main = main || (s["scene"] == "main" && Find(s["objects"], "MenuManager"));
        loading = loading || Find(s["objects"], "LoadingScreen");
    }
    EXPECT_TRUE(main);
    EXPECT_FALSE(loading);
}

TEST_F(StartupFlow, AFreeCoinsReminderOpensTheGameWithItsRewardOnce) {
    std::filesystem::create_directories(dir.Path());
    std::ofstream(dir.Path() / "s.txt") << "@5 focus lost\n";
    auto first = Run("--start-scene main --script " + (dir.Path() / "s.txt").string(), 10);
    auto stored = nlohmann::json::parse(Read(Data() / "notifications.json"));
    EXPECT_GE(stored["pending"].size(), 45u);

    auto opened = Run("--opened-from-notification 39", 240);
    EXPECT_TRUE(HasLog(opened, "Giving Reward!"));
    EXPECT_EQ(opened["prefs"]["Coins"], 3000);
    // that reminder has been used: starting "from" it again is only a warning
    auto again = Run("--opened-from-notification 39", 240);
    EXPECT_EQ(again["prefs"]["Coins"], 3000);
    EXPECT_TRUE(HasLog(again, "no pending notification has the id 39"));
}

}  // namespace
