// The interface driven through the game program as a script would: presses through the top bar
// and message boxes, read back from the dump's scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

using testsupport::Find;
using testsupport::TextOf;
using ScriptRun = testsupport::FlowRun;

ScriptRun RunScript(const testsupport::TempDir& dir, const std::string& script, int frames) {
    return testsupport::RunScript(dir.Path() / "script.txt", script, dir.Path() / "data",
                                  dir.Path() / ("dump" + std::to_string(frames) + ".json"), frames);
}

const std::string kScriptBefore = std::string(testsupport::kAgeGate) +
                                  "@5 savedata coins 120\n"
                                  "@10 press MenuManager/TopBar/CoinPlus\n"
                                  "@20 back\n";
const std::string kScript = std::string(testsupport::kAgeGate) +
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
    // the dump's screens: the back key closed the coin shop, and the quit question is over the title
    const auto& screens = before.dump["screens"];
    EXPECT_EQ(screens["stack"], nlohmann::json::array({"MenuMain"})) << screens.dump();
    EXPECT_EQ(screens["dialog"]["text"], "Are you sure you want to quit?");
    EXPECT_EQ(screens["dialog"]["type"], "YES_NO");

    // after: answered no, then the external request's dialog answered too; the game goes on
    testsupport::TempDir fresh;  // a new player again, who meets the age gate
    ScriptRun after = RunScript(fresh, kScript, 140);
    ASSERT_EQ(after.code, 0) << after.output;
    EXPECT_EQ(TextOf(Find(after.dump, "MenuManager/MessageBox/Dialog/Text")), "Hello there");
    EXPECT_FALSE((*Find(after.dump, "MenuManager/MessageBox/Dialog"))["activeInHierarchy"].get<bool>());
    EXPECT_TRUE((*Find(after.dump, "MenuManager/MenuMain/Panel/Play"))["activeInHierarchy"].get<bool>());
    EXPECT_EQ(TextOf(Find(after.dump, "MenuManager/MenuMain/Panel/Play/Label")), "PLAY");
    EXPECT_TRUE(after.dump["screens"]["dialog"].is_null());
}

TEST(InterfaceFlow, APressThatReachesNothingFailsTheRunNamingTheLine) {
    testsupport::TempDir dir;
    // the title's play button is under the quit question's shade
    ScriptRun r =
        RunScript(dir, std::string(testsupport::kAgeGate) + "@5 back\n@30 press MenuManager/MenuMain/Panel/Play\n", 40);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("line 4: press: 'MenuManager/MenuMain/Panel/Play' is covered by the overlay "
                            "'MenuManager/MessageBox/Dialog'"),
              std::string::npos)
        << r.output;
}

}  // namespace
