/*
 * Checks the on-screen debug log, the exception dumps, the network log filter, the yes/no dialog
 * and the console window. A single MWDebug object holds the lines whether or not the console is
 * open, and the window shows that same object, so closing it loses nothing. What the helpers write
 * to the engine log is read back from its recent entries, which are cleared where a second part of
 * a test must not see the first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/studio/DebugConsole.h"
#include "foundation/studio/MWDebug.h"
#include "foundation/studio/MWDialogBox.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageDispatch.h"
#include "platform/ui/Press.h"
#include "support/engine_fixture.h"

namespace {

class ConsoleTest : public testsupport::EngineTest {
protected:
    // Counts log entries and not occurrences, so an entry that holds the text twice adds one. It
    // serves the checks where a block must appear an exact number of times.
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (auto& l : eng::Log::Recent()) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ConsoleTest, TheLogKeepsTheLastFiftyLinesOldestFirst) {
    MWDebug* log = MWDebug::Instance();
    EXPECT_EQ(MWDebug::Instance(), log);  // made once
    EXPECT_EQ(log->Name(), "MWDebug");
    EXPECT_FLOAT_EQ(log->transform().Position().y, 1);
    for (int i = 1; i <= 51; ++i) log->AddLog("line " + std::to_string(i));
    ASSERT_EQ(log->Lines().size(), 50u);
    EXPECT_EQ(log->Lines().front(), "line 2");
    const std::string& text = log->TextComponent()->text;
    EXPECT_EQ(text.substr(0, 7), "line 2\n");
    EXPECT_EQ(text.substr(text.size() - 8), "line 51\n");
}

TEST_F(ConsoleTest, FailureDumpsWriteTheInnerBlockOnlyWhenThereIsOne) {
    MWDebug::DumpException(std::invalid_argument("bad value"));
    EXPECT_EQ(CountLogged("--------- Outer Exception Data ---------"), 1);
    EXPECT_EQ(CountLogged("--------- Inner Exception Data ---------"), 0);
    EXPECT_TRUE(LogContains("Message: bad value\nException Type: std::invalid_argument\nSource: \nStrackTrace: \nTargetSite: "));

    // Without this, the entries of the first dump would still be there to count and match in the
    // second part.
    eng::Log::ClearRecent();
    try {
        try {
            throw std::out_of_range("index 9");
        } catch (...) {
            // Must be called inside the handler: it takes the exception being handled, here the
            // out_of_range, and attaches it to the new one. That attached exception is what fills
            // the inner block.
            std::throw_with_nested(std::runtime_error("page lookup failed"));
        }
    } catch (const std::exception& e) {
        MWSharedScripts::MWDebug::DumpException(e);  // the twin writes the same
    }
    EXPECT_TRUE(LogContains("Message: page lookup failed\nException Type: std::runtime_error\n"));
    EXPECT_EQ(CountLogged("--------- Inner Exception Data ---------"), 1);
    EXPECT_TRUE(LogContains("Message: index 9\nException Type: std::out_of_range\n"));
}

TEST_F(ConsoleTest, NetworkLinesOnlyForErrors) {
    MWDebug::LogNetworkAction("quiet");
    MWDebug::LogNetworkAction("still quiet", false);
    MWDebug::LogNetworkAction("feed lost", true);
    // "quiet" is also part of "still quiet", so this one check covers both the call that leaves
    // out the error flag and the one that passes false.
    EXPECT_FALSE(LogContains("quiet"));
    EXPECT_TRUE(LogContains("[Network]feed lost"));
}

// Only the exact text "true" is a yes. "True", "false" and an empty answer all reach the callback
// as false, and the dialog ends after any of them.
TEST_F(ConsoleTest, DialogAnswersAreTrueOnlyForTheExactTextAndEndTheDialog) {
    struct Case {
        const char* answer;
        bool heard;
    } cases[] = {{"true", true}, {"True", false}, {"false", false}, {"", false}};
    for (const auto& c : cases) {
        auto* box = eng::CreateGameObject("MWDialogBox")->AddComponent<Vantrel::GameEngine::MWDialogBox>();
        int calls = 0;
        // Starts as the opposite of the expected answer, so a callback that never ran could not
        // pass by luck.
        bool heard = !c.heard;
        box->m_YesNoFunction = [&](bool yes) {
            ++calls;
            heard = yes;
        };
        // the device side answers by message, as a native dialog does
        EXPECT_TRUE(eng::Messages::Send("MWDialogBox", "YesNoCallback", c.answer));
        EXPECT_EQ(calls, 1) << c.answer;
        EXPECT_EQ(heard, c.heard) << c.answer;
        // A Ref turns false once its object is destroyed, whereas box would be left dangling after
        // the frame below. The object must be gone before the next round, which makes another of
        // the same name and sends to it by name.
        eng::Ref<eng::GameObject> go = box->gameObject();
        Frames(1);
        EXPECT_FALSE(go) << c.answer;
    }
}

TEST_F(ConsoleTest, TheConsoleOpensOnItsKeyAndClosesByItsButton) {
    eng::CreateGameObject("DebugConsoleKey")->AddComponent<DebugConsoleKey>();
    Frames(1);
    EXPECT_FALSE(DebugConsole::IsOpen());
    eng::Input::FeedKey(DebugConsole::kToggleKey, true);
    // The key is released before any frame runs, so a quick tap must still open the console. The
    // release also lets the key press at the end of the test count as a new one.
    eng::Input::FeedKey(DebugConsole::kToggleKey, false);
    Frames(2);
    ASSERT_TRUE(DebugConsole::IsOpen());
    MWDebug::Instance()->AddLog("shown in the window");
    EXPECT_EQ(eng::PressPath("DebugConsole/Close"), "");
    EXPECT_FALSE(DebugConsole::IsOpen());
    // lines added while closed are there when it opens again
    MWDebug::Instance()->AddLog("while closed");
    DebugConsole::Open();
    EXPECT_TRUE(DebugConsole::IsOpen());
    EXPECT_EQ(MWDebug::Instance()->Lines().back(), "while closed");
    // Reopening must bring back the same log object and not a fresh one, or the line added while
    // closed would be missing from the window.
    EXPECT_EQ(eng::FindByPath("DebugConsole/MWDebug")->GetComponent<MWDebug>(), MWDebug::Instance());
    // The same key closes the console when it is open.
    eng::Input::FeedKey(DebugConsole::kToggleKey, true);
    Frames(1);
    EXPECT_FALSE(DebugConsole::IsOpen());
}

}  // namespace
