/*
 * Checks what the analytics logger records and when crash reporting starts. The analytics tests
 * log through AnalyticsLogger and read the result back from two places: the in-memory list of
 * eng::Analytics::Events() and analytics.jsonl in the test's data folder. Both hold events in call
 * order, so the checks go by index. The crash reporter tests move time by stepping frames, then
 * let the dependency check finish before they look at the service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "foundation/AnalyticsLogger.h"
#include "foundation/CrashReporter.h"
#include "foundation_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

class AnalyticsTest : public testsupport::FoundationDataTest {};

TEST_F(AnalyticsTest, EventForms) {
    AnalyticsLogger::LogEvent("tutorial_begin");
    AnalyticsLogger::LogEvent("MainMenu", "ButtonClicked", "PlayGame");
    // The expected text "0" further down pins that this literal is taken as a number and not as a
    // null text.
    AnalyticsLogger::LogEvent("level_up", "level_number", 0);
    AnalyticsLogger::LogScreenEvent("DeathMenu");
    AnalyticsLogger::LogScreenEvent("DeathMenu", "RunFinished");
    AnalyticsLogger::LogCurrencyEvent("coins", 250);
    AnalyticsLogger::LogPurchaseEvent("gems", 3, "rainbow_shield");

    auto ev = eng::Analytics::Events();
    // An ASSERT, because the lines below index up to ev[6] and would read out of range on a
    // shorter list.
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[0].name, "tutorial_begin");
    EXPECT_TRUE(ev[0].params.empty());
    EXPECT_EQ(ev[1].params, (Params{{"ButtonClicked", "PlayGame"}}));
    EXPECT_EQ(ev[2].params, (Params{{"level_number", "0"}}));
    // a screen view with a second text is the very same event
    EXPECT_EQ(ev[3].name, "DeathMenu");
    EXPECT_EQ(ev[4].name, ev[3].name);
    EXPECT_EQ(ev[4].params, ev[3].params);
    EXPECT_EQ(ev[5].name, eng::Analytics::kEarnVirtualCurrency);
    EXPECT_EQ(ev[5].params, (Params{{eng::Analytics::kParamVirtualCurrencyName, "coins"},
                                    {eng::Analytics::kParamValue, "250"}}));
    EXPECT_EQ(ev[6].name, eng::Analytics::kSpendVirtualCurrency);
    // The call passes currency, amount, item, but the event holds currency, item, amount. Params
    // is a vector of pairs, so the comparison covers that order as well as the values.
    EXPECT_EQ(ev[6].params, (Params{{eng::Analytics::kParamVirtualCurrencyName, "gems"},
                                    {eng::Analytics::kParamItemName, "rainbow_shield"},
                                    {eng::Analytics::kParamValue, "3"}}));

    // one JSON line per event in the data folder, parameters in order
    std::ifstream in(data.Path() / "analytics.jsonl");
    // ordered_json keeps keys as they stand in the line; plain json would sort them, and the
    // begin() and back() checks below would no longer show the written order.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1]["event"], "MainMenu");
    EXPECT_EQ(lines[1]["params"]["ButtonClicked"], "PlayGame");
    EXPECT_EQ(lines[6]["params"].begin().key(), eng::Analytics::kParamVirtualCurrencyName);
    EXPECT_EQ(lines[6]["params"].back(), "3");
}

// Binary mode keeps a stray carriage return in the line, so a comparison would show it. A file
// that cannot be opened gives an empty list.
std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The control-character text needs its explicit length of 43, since a plain literal would end at
// the embedded nul. The "broken" text is split in two so that the A is not read as part of the hex
// escape before it.
TEST_F(AnalyticsTest, LinesAreWrittenAsTheJsonWriterWouldWriteThem) {
    // escapes, text beyond ASCII and every kind of broken UTF-8, each replaced as the writer does
    const std::vector<std::string> texts = {
        "plain", "", "quote \" and back\\slash", std::string("nul\0, bell\a, tab\t, lf\n, cr\r, ff\f, bs\b, \x1f, \x7f", 43),
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\x89", "lone \x80 continuation", "ends mid \xE2\x82",
        "overlong \xC0\x80 and \xE0\x80\x80", "surrogate \xED\xA0\x80", "past the end \xF4\x90\x80\x80",
        "bad leads \xF5 \xFF", "broken \xE2\x82" "A then ok", "two starts \xC3\xC3\xA9"};
    // Each text serves as event name, key and value, so escaping is checked in all three places.
    for (const std::string& t : texts) AnalyticsLogger::LogEvent(t, t, t);
    AnalyticsLogger::LogEvent("no_params");
    AnalyticsLogger::LogPurchaseEvent("gems", -12, "item \"x\"");

    std::vector<std::string> expected;
    // The object is made explicitly so that no parameters print as {} and not null. In dump, -1
    // keeps everything on one line, false leaves valid non-ASCII text unescaped, and replace
    // substitutes broken UTF-8 where the default would throw.
    auto line = [](const std::string& name, const Params& params) {
        nlohmann::ordered_json j;
        j["event"] = name;
        auto p = nlohmann::ordered_json::object();
        for (const auto& [k, v] : params) p[k] = v;
        j["params"] = std::move(p);
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    for (const std::string& t : texts) expected.push_back(line(t, {{t, t}}));
    expected.push_back(line("no_params", {}));
    expected.push_back(line(eng::Analytics::kSpendVirtualCurrency, {{eng::Analytics::kParamVirtualCurrencyName, "gems"},
                                                                    {eng::Analytics::kParamItemName, "item \"x\""},
                                                                    {eng::Analytics::kParamValue, "-12"}}));
    const auto lines = FileLines(data.Path() / "analytics.jsonl");
    // 13 texts and 2 further events make 15 lines; a line feed written unescaped would split a
    // line and raise the count.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(AnalyticsTest, MemoryKeepsTheLatestEventsWhileTheFileKeepsThemAll) {
    // Five more than memory holds: events 0 to 4 drop out, so the oldest one kept carries "5" and
    // the newest n - 1.
    const size_t n = eng::Analytics::kKeptEvents + 5;
    for (size_t i = 0; i < n; ++i) AnalyticsLogger::LogEvent("count", "i", static_cast<int>(i));
    const auto ev = eng::Analytics::Events();
    ASSERT_EQ(ev.size(), eng::Analytics::kKeptEvents);
    EXPECT_EQ(ev.front().params, (Params{{"i", "5"}}));
    EXPECT_EQ(ev.back().params, (Params{{"i", std::to_string(n - 1)}}));
    EXPECT_EQ(FileLines(data.Path() / "analytics.jsonl").size(), n);

    // the file taken away while the game runs is made again with the next event
    std::filesystem::remove(data.Path() / "analytics.jsonl");
    AnalyticsLogger::LogEvent("after");
    // Exactly one line: events still held in memory are not written out again.
    EXPECT_EQ(FileLines(data.Path() / "analytics.jsonl"), (std::vector<std::string>{R"({"event":"after","params":{}})"}));
}

class CrashReporterTest : public testsupport::FoundationTest {
protected:
    CrashReporter* MakeReporter() {
        auto* r = eng::CreateGameObject("CrashReporter")->AddComponent<CrashReporter>();
        Frames(1);  // starts
        return r;
    }
    // Waits for the dependency check to run dry, then steps one frame so the reporter can act on
    // the answer. That frame counts towards the launch delay too.
    void Settle() {
        eng::DependencyCheck::WaitIdle();
        Frames(1);
    }
};

TEST_F(CrashReporterTest, StartsTheServiceOneAndAHalfSecondsAfterLaunch) {
    CrashReporter* r = MakeReporter();
    EXPECT_EQ(r->gameObject()->GetScene(), E().Scenes().PersistentScene());
    Frames(80);  // about 1.35 s
    // Settling first means the service is off because the delay is still running, not because an
    // answer is pending. So far 1 + 80 + 1 = 82 frames have passed, about 1.37 s at 60 a second;
    // the next 10 + 1 bring it to 93, or 1.55 s.
    Settle();
    EXPECT_FALSE(eng::CrashReporting::Started());
    Frames(10);
    Settle();
    EXPECT_TRUE(eng::CrashReporting::Started());
    EXPECT_TRUE(LogContains("CrashReporter: crash reporting is now running"));
    EXPECT_NE(r->App(), nullptr);
}

TEST_F(CrashReporterTest, UnavailableServicesLeaveOnlyAnErrorLine) {
    // Set before the reporter exists, so its check cannot run with another answer.
    eng::DependencyCheck::SetAnswer(eng::DependencyStatus::UnavailableMissing);
    CrashReporter* r = MakeReporter();
    // About 1.67 s, past the launch delay, so a service that is still off is down to the answer
    // and not to the time.
    Frames(100);
    Settle();
    EXPECT_FALSE(eng::CrashReporting::Started());
    EXPECT_EQ(r->App(), nullptr);
    EXPECT_TRUE(LogContains("CrashReporter: could not resolve all dependencies: UnavailableMissing"));
}

}  // namespace
