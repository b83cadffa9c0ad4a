// The more-games screen as a player reaches it headless: the feed comes from the data folder's
// cache (no server), the title's more-games button opens the screen, a tile opens its game's
// store page, the free-coins tile pays once, and back returns to the title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

using testsupport::ActiveAt;
using testsupport::Logged;
namespace fs = std::filesystem;

TEST(MoreGamesFlow, CachedFeedOpensFromTheTitleAndATileOpensItsStorePage) {
    testsupport::TempDir dir;
    fs::create_directories(dir.Path() / "data" / "HouseAds");
    std::ofstream(dir.Path() / "data" / "HouseAds" / "moreGames.json")
        << R"({"slots": [
             {"active": true, "updatetime": 4, "slotid": "MOREGAMES_1", "adurl": "com.vantrel.skyhopper", "imgurl": "http://127.0.0.1:1/a.png"},
             {"active": true, "updatetime": 2, "slotid": "MOREGAMES_2", "adurl": "com.vantrel.lanerunner", "imgurl": ""},
             {"active": false, "updatetime": 1, "slotid": "MOREGAMES_3", "adurl": "com.example.x&id=evil", "imgurl": ""}]})";
    auto r = testsupport::RunScript(dir.Path() / "s.txt",
                                    std::string(testsupport::kAgeGate) +
                                        "@30 moregames open\n"
                                        "@80 press MenuManager/MoreGames/Panel/Window/Content/Game1\n"
                                        "@81 press MenuManager/MoreGames/Panel/Window/Content/Game2\n"
                                        "@82 press MenuManager/MoreGames/Panel/Window/Content/FreeCoins\n"
                                        "@83 press MenuManager/MoreGames/Panel/Window/Content/FreeCoins\n"
                                        "@150 press MenuManager/MoreGames/Panel/Window/Back\n",
                                    dir.Path() / "data", dir.Path() / "d.json", 200);
    ASSERT_EQ(r.code, 0) << r.output;
    const nlohmann::json& dump = r.dump;
    // the game's own entry has no tile; the tile of a refused id opens nothing
    EXPECT_TRUE(Logged(dump, "HouseAdInterface: store page of com.vantrel.skyhopper"));
    EXPECT_TRUE(Logged(dump, "Device: open market://details"));
    EXPECT_TRUE(Logged(dump, "refused a store link for the package id 'com.example.x&id=evil'"));
    EXPECT_FALSE(Logged(dump, "store page of com.vantrel.lanerunner"));
    EXPECT_EQ(dump["prefs"]["Coins"], 200);
    EXPECT_FALSE(dump["prefs"]["More Games: Free Coins Date"].get<std::string>().empty());
    // back: the title again
    EXPECT_FALSE(ActiveAt(dump, "MenuManager/MoreGames/Panel"));
    EXPECT_TRUE(ActiveAt(dump, "MenuManager/MenuMain/Panel"));
}

}  // namespace
