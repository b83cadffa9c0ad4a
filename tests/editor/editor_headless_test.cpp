// The editor scene run by the game program headless, against a local level store with records:
// the download lands within the run's own frames whatever the machine's speed, the held grid
// key reaches the editor by its script name, and the dump's editor section shows the result.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "editor_fixture.h"
#include "support/flow.h"

using namespace editortest;

namespace {

bool LoggedExactly(const nlohmann::json& dump, const std::string& text) {
    for (auto& l : dump["log"])
        if (l["text"] == text) return true;
    return false;
}

}  // namespace

TEST_F(EditorTest, HeadlessTheDownloadLandsInFiveSecondsAndAHeldMinusShrinksTheGridStep) {
    testsupport::TempDir dir;
    testsupport::LevelStoreProcess store(dir.Path() / "levels.db");
    ASSERT_GT(store.Port(), 0);
    UseStore(store.Url());
    Seed();

    // five seconds of game time; the minus key held for two of them
    auto run = testsupport::RunScript(dir.Path() / "editor.txt", "1s key down Minus\n3s key up Minus\n",
                                      dir.Path() / "data", dir.Path() / "editor.json", 300,
                                      "--start-scene editor");
    ASSERT_EQ(run.code, 0) << run.output;
    const nlohmann::json& d = run.dump;
    EXPECT_TRUE(LoggedExactly(d, "_Async_Load"));
    EXPECT_TRUE(LoggedExactly(d, "SAVING")) << "the store's reply is handled before the run ends";
    ASSERT_TRUE(d.contains("editor"));
    EXPECT_NEAR(d["editor"]["gridStep"].get<float>(), 1.5f - 0.4f, 0.01f);
    EXPECT_TRUE(d["editor"]["selected"].empty());
    EXPECT_FALSE(d.contains("screens")) << "the editor scene has no screen router";
    // the device panel drew its speed label in the last pass, once the records were in
    bool speedLabel = false;
    for (auto& l : d["editor"]["labels"]) speedLabel |= l == "Speed: Incrementing";
    EXPECT_TRUE(speedLabel) << d["editor"].dump();
    EXPECT_FLOAT_EQ(d["editor"]["testingSpeed"].get<float>(), 0.3f);
}
