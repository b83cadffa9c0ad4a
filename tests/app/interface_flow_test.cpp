// The interface driven through the game program as a script would: presses through the top bar
// and message boxes, read back from the dump's scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/run_game.h"

namespace {

using testsupport::RunGame;

// The dumped object at a path from a root of the first scene.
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

std::string TextOf(const nlohmann::json* o) {
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "eng.Label") return c.value("text", "");
    return "<no label>";
}

struct ScriptRun {
    int code;
    std::string output;
    nlohmann::json dump;
};

ScriptRun RunScript(const testsupport::TempDir& dir, const std::string& script, int frames) {
    auto file = dir.Path() / "script.txt";
    std::ofstream(file, std::ios::binary) << script;
    auto dumpFile = dir.Path() / ("dump" + std::to_string(frames) + ".json");
    auto r = RunGame("--headless --start-scene main --frames " + std::to_string(frames) + " --data " + (dir.Path() / "data").string() +
                     " --script " + file.string() + " --dump " + dumpFile.string());
    ScriptRun out{r.code, r.output, {}};
    std::ifstream in(dumpFile);
    if (in) out.dump = nlohmann::json::parse(in);
    return out;
}

// a new player answers the age gate first (under 13: no consent form follows)
const char* kScriptBefore =
    "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
    "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
    "@5 savedata coins 120\n"
    "@10 press MenuManager/TopBar/CoinPlus\n"
    "@20 back\n";
const char* kScript =
    "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
    "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
    "@5 savedata coins 120\n"
    "@10 press MenuManager/TopBar/CoinPlus\n"
    "@20 back\n"
    "@40 press MenuManager/MessageBox/Dialog/No\n"
    "@70 message MessageBox ShowOkDialogFromExternalRequest \"Notice#Hello there\"\n"
    "@100 press MenuManager/MessageBox/Dialog/Ok\n";

TEST(InterfaceFlow, PressesThroughTheTopBarAndMessageBoxes) {
    testsupport::TempDir dir;
    // before: the quit question is up, over the title
    ScriptRun before = RunScript(dir, kScriptBefore, 30);
    ASSERT_EQ(before.code, 0) << before.output;
    EXPECT_EQ(TextOf(Find(before.dump, "MenuManager/TopBar/Coins")), "120");
    EXPECT_EQ(TextOf(Find(before.dump, "MenuManager/MessageBox/Dialog/Text")), "Are you sure you want to quit?");
    auto* yes = Find(before.dump, "MenuManager/MessageBox/Dialog/Yes");
    ASSERT_TRUE(yes);
    EXPECT_TRUE((*yes)["activeInHierarchy"].get<bool>());
    bool interactable = false;
    for (auto& c : (*yes)["components"])
        if (c["class"] == "eng.Button") interactable = c["interactable"].get<bool>();
    EXPECT_TRUE(interactable);
    EXPECT_FALSE((*Find(before.dump, "MenuManager/MessageBox/Dialog/Ok"))["activeInHierarchy"].get<bool>());

    // after: answered no, then the external request's dialog answered too; the game goes on
    testsupport::TempDir fresh;  // a new player again, who meets the age gate
    ScriptRun after = RunScript(fresh, kScript, 140);
    ASSERT_EQ(after.code, 0) << after.output;
    EXPECT_EQ(TextOf(Find(after.dump, "MenuManager/MessageBox/Dialog/Text")), "Hello there");
    EXPECT_FALSE((*Find(after.dump, "MenuManager/MessageBox/Dialog"))["activeInHierarchy"].get<bool>());
    EXPECT_TRUE((*Find(after.dump, "MenuManager/MenuMain/Panel/Play"))["activeInHierarchy"].get<bool>());
    EXPECT_EQ(TextOf(Find(after.dump, "MenuManager/MenuMain/Panel/Play/Label")), "PLAY");
}

TEST(InterfaceFlow, APressThatReachesNothingFailsTheRunNamingTheLine) {
    testsupport::TempDir dir;
    // the title's play button is under the quit question's shade
    ScriptRun r = RunScript(dir,
                            "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
                            "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n"
                            "@5 back\n@30 press MenuManager/MenuMain/Panel/Play\n",
                            40);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("line 4: press: 'MenuManager/MenuMain/Panel/Play' is covered by the overlay "
                            "'MenuManager/MessageBox/Dialog'"),
              std::string::npos)
        << r.output;
}

}  // namespace
