// The debug console driven by a script through the game program, read back from the dump.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"
#include "support/run_game.h"

namespace {

// Searches one level only and returns the first match, or null. The pointer refers into the list
// passed in, so the dump it came from must outlive it.
const nlohmann::json* Child(const nlohmann::json& list, const std::string& name) {
    for (auto& o : list)
        if (o["name"] == name) return &o;
    return nullptr;
}

// The fallback text keeps an object without a label apart from one whose label is empty.
std::string LabelText(const nlohmann::json& o) {
    for (auto& c : o["components"])
        if (c["class"] == "eng.Label") return c.value("text", "");
    return "<no label>";
}

using ConsoleRun = testsupport::FlowRun;

// The old dump is deleted first, so a run that ends before writing one cannot be judged by its
// predecessor's. The data folder stays, and runs sharing a TempDir share it.
ConsoleRun RunScript(const testsupport::TempDir& dir, const std::string& script, int frames) {
    auto dumpFile = dir.Path() / "dump.json";
    std::filesystem::remove(dumpFile);
    return testsupport::RunScript(dir.Path() / "script.txt", script, dir.Path() / "data", dumpFile, frames);
}

TEST(ConsoleFlow, ScriptOpensTheConsoleRunsItsCommandsAndClosesIt) {
    testsupport::TempDir dir;
    ConsoleRun open = RunScript(dir,
                         "@2 console open\n"
                         "@3 console add \"first line\"\n"
                         "@3 console add second\n"
                         "@4 console network \"feed lost\" error\n"
                         "@4 console warning careful now\n"
                         "@5 console dump \"outer failure\" \"inner cause\"\n"
                         "@6 console confirm Notice \"All done\"\n",
                         20);
    ASSERT_EQ(open.code, 0) << open.output;
    const auto* console = Child(open.dump["scene"][0]["objects"], "DebugConsole");
    ASSERT_TRUE(console);
    EXPECT_TRUE((*console)["activeInHierarchy"].get<bool>());
    const auto* log = Child((*console)["children"], "MWDebug");
    ASSERT_TRUE(log);
    // Exact equality shows that only the two add lines reach this label, each ending in a newline.
    // The network, warning and dump texts are looked for in the program's output instead.
    EXPECT_EQ(LabelText(*log), "first line\nsecond\n");
    EXPECT_NE(open.output.find("[Network]feed lost"), std::string::npos);
    EXPECT_NE(open.output.find("careful now"), std::string::npos);
    EXPECT_NE(open.output.find("--------- Inner Exception Data ---------"), std::string::npos);
    EXPECT_NE(open.output.find("Message: inner cause"), std::string::npos);
    // the confirm box is the game's message box
    const auto* router = Child(open.dump["scene"][0]["objects"], "MenuManager");
    ASSERT_TRUE(router);
    // Child goes down a single level, so the path MenuManager, MessageBox, Dialog, Text takes one
    // call for each step.
    const auto* dialog = Child((*Child((*router)["children"], "MessageBox"))["children"], "Dialog");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(LabelText(*Child((*dialog)["children"], "Text")), "All done");

    ConsoleRun closed = RunScript(dir, "@2 console open\n@5 press DebugConsole/Close\n", 10);
    ASSERT_EQ(closed.code, 0) << closed.output;
    // Looked up again because the earlier pointer refers into the first run's dump.
    console = Child(closed.dump["scene"][0]["objects"], "DebugConsole");
    ASSERT_TRUE(console);
    // A closed console is still in the scene and merely inactive, hence the check above that it is
    // found.
    EXPECT_FALSE((*console)["activeInHierarchy"].get<bool>());
}

TEST(ConsoleFlow, MalformedConsoleLinesAreRefusedBeforeTheRun) {
    testsupport::TempDir dir;
    // In order: no subcommand, an unknown one, add without text, open with a word too many,
    // network with an unknown kind, and confirm without its message.
    for (const char* line : {"@2 console\n", "@2 console shout hi\n", "@2 console add\n", "@2 console open now\n",
                             "@2 console network x loud\n", "@2 console confirm OnlyTitle\n"}) {
        ConsoleRun r = RunScript(dir, line, 5);
        EXPECT_EQ(r.code, 2) << line << r.output;
        EXPECT_NE(r.output.find("line 1"), std::string::npos) << line << r.output;
    }
}

}  // namespace
