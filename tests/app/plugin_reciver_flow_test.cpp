// The store messages' debug panel in the main scene, driven as the platform side and a tester
// would: messages arrive by name, the panel lists them, and "Clear" empties it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

std::string PanelText(const nlohmann::json& dump) {
    const nlohmann::json* o = testsupport::Find(dump, "PluginReciver");
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "Vantrel.GameEngine.PluginReciver") return c.value("text", "");
    return "<no panel>";
}

TEST(PluginReciverFlow, MessagesArriveByNameAndClearEmptiesThePanel) {
    testsupport::TempDir dir;
    const std::string messages =
        "@10 message PluginReciver MessageReceiver \"store ready\"\n"
        "@11 message PluginReciver ConsumableCallback coins1\n"
        "@12 message PluginReciver NonconsumableCallback noads\n"
        "@13 message PluginReciver SubscriptionCallback vipquillon1\n";
    auto listed = testsupport::RunScript(dir.Path() / "a.txt", messages, dir.Path() / "a", dir.Path() / "a.json", 20);
    ASSERT_EQ(listed.code, 0) << listed.output;
    EXPECT_EQ(PanelText(listed.dump), "store ready\ncoins1\nnoads\nvipquillon1\n");

    // the panel is drawn while it has messages: its buttons are there to press
    auto cleared = testsupport::RunScript(dir.Path() / "b.txt",
                                          messages + "@15 gui press SetUp\n@16 gui press Clear\n", dir.Path() / "b",
                                          dir.Path() / "b.json", 20);
    ASSERT_EQ(cleared.code, 0) << cleared.output;
    EXPECT_EQ(PanelText(cleared.dump), "");

    // an empty panel draws nothing, so there is no "Clear" to press
    auto empty = testsupport::RunScript(dir.Path() / "c.txt", "@5 gui press Clear\n", dir.Path() / "c",
                                        dir.Path() / "c.json", 10);
    ASSERT_EQ(empty.code, 0) << empty.output;
    EXPECT_TRUE(testsupport::Logged(empty.dump, "gui: no control \"Clear\" to press"));
    EXPECT_FALSE(testsupport::Logged(cleared.dump, "gui: no control"));
}

}  // namespace
