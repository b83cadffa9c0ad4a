// The character screens driven through the game program as a player would, starting from the
// title's characters button, with restarts on one data folder in between.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

using testsupport::RunGame;

const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* level = &dump["scene"][0]["objects"];
    const nlohmann::json* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (auto& o : *level)
            if (o["name"] == part) found = &o;
        if (!found) return nullptr;
        level = &(*found)["children"];
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return found;
}

bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = Find(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

struct Played {
    std::string output;
    nlohmann::json dump;
};

// One process on the shared data folder; every script ends by logging the characters' state.
Played Play(const testsupport::TempDir& dir, const std::string& name, const std::string& script, int frames) {
    auto file = dir.Path() / (name + ".txt");
    std::ofstream(file, std::ios::binary) << script << "@" << frames - 1 << " characters state\n";
    auto dump = dir.Path() / (name + ".json");
    auto r = RunGame("--headless --start-scene main --frames " + std::to_string(frames) + " --data " +
                     (dir.Path() / "data").string() + " --script " + file.string() + " --dump " + dump.string());
    EXPECT_EQ(r.code, 0) << name << ": " << r.output;
    Played out{r.output, {}};
    std::ifstream in(dump);
    if (in) out.dump = nlohmann::json::parse(in);
    return out;
}

constexpr const char* kSelect = "MenuManager/MenuCharacterSelect/Panel/";
constexpr const char* kCustomise = "MenuManager/MenuCustomise/Panel/";

std::string P(const char* screen, const std::string& rest) { return std::string(screen) + rest; }

// A new player answers the age gate, and the first run completes the tutorial, after which the
// title shows its characters button.
void FirstRun(const testsupport::TempDir& dir) {
    Play(dir, "first",
         "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
         "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
         "@40 press MenuManager/MenuMain/Panel/Play\n"
         "@80 press MenuManager/TutorialPopup/Continue\n",
         120);
}

TEST(CharactersFlow, BoughtCharactersStayOwnedAndSelectedAfterARestart) {
    testsupport::TempDir dir;
    FirstRun(dir);
    Played buy = Play(dir, "buy",
                   "@2 savedata coins 2500\n"
                   "@2 savedata gems 25\n"
                   "@40 press MenuManager/MenuMain/Panel/Characters\n"
                   "@100 press " + P(kSelect, "BottomCenter/Strip/Juniper") + "\n"
                   "@101 press " + P(kSelect, "Top/Buy") + "\n"
                   "@102 press " + P(kSelect, "BottomCenter/Strip/Moonpetal") + "\n"
                   "@103 press " + P(kSelect, "Top/Buy") + "\n"
                   "@104 savedata show\n",
                   120);
    EXPECT_NE(buy.output.find("Characters: selected 3 (Moonpetal), owned 0,1,3"), std::string::npos) << buy.output;
    EXPECT_TRUE(ActiveAt(buy.dump, P(kSelect, "Top/Selected")));
    Played after = Play(dir, "after", "", 20);
    EXPECT_NE(after.output.find("Characters: selected 3 (Moonpetal), owned 0,1,3"), std::string::npos) << after.output;
}

TEST(CharactersFlow, TryingOnKeepsTheStoredChoiceAndABoughtOneIsWornInTheRun) {
    testsupport::TempDir dir;
    FirstRun(dir);
    const std::string open =
        "@40 press MenuManager/MenuMain/Panel/Characters\n"
        "@100 press " + P(kSelect, "Top/Customise") + "\n";
    Played tried = Play(dir, "tried",
                     open + "@160 press \"" + P(kCustomise, "BottomCenter/Strip/Plaited Tail") + "\"\n"
                     "@161 press " + P(kCustomise, "Bottom/Back") + "\n",
                     220);
    EXPECT_NE(tried.output.find("Attachments: Tail 0, Saddle 0, Mane 0"), std::string::npos) << tried.output;
    EXPECT_TRUE(ActiveAt(tried.dump, P(kSelect, "Top/Customise")));  // back on the character screen

    Played bought = Play(dir, "bought",
                      "@2 savedata coins 1500\n" + open +
                      "@160 press \"" + P(kCustomise, "BottomCenter/Strip/Plaited Tail") + "\"\n"
                      "@161 press " + P(kCustomise, "Top/Buy") + "\n"
                      "@162 press " + P(kCustomise, "Bottom/Back") + "\n"
                      "@220 press " + P(kSelect, "Bottom/Play") + "\n",
                      300);
    EXPECT_NE(bought.output.find("Attachments: Tail 1, Saddle 0, Mane 0"), std::string::npos) << bought.output;
    EXPECT_EQ(bought.dump["run"]["state"], "Playing");
    // the runner's model shows its second tail only
    EXPECT_TRUE(ActiveAt(bought.dump, "Bramble/Tails/Tail2"));
    EXPECT_FALSE(ActiveAt(bought.dump, "Bramble/Tails/Tail1"));
}

}  // namespace
