#include <gtest/gtest.h>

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
    AnalyticsLogger::LogEvent("level_up", "level_number", 0);
    AnalyticsLogger::LogScreenEvent("DeathMenu");
    AnalyticsLogger::LogScreenEvent("DeathMenu", "RunFinished");
    AnalyticsLogger::LogCurrencyEvent("coins", 250);
    AnalyticsLogger::LogPurchaseEvent("gems", 3, "rainbow_shield");

    auto ev = eng::Analytics::Events();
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
    EXPECT_EQ(ev[6].params, (Params{{eng::Analytics::kParamVirtualCurrencyName, "gems"},
                                    {eng::Analytics::kParamItemName, "rainbow_shield"},
                                    {eng::Analytics::kParamValue, "3"}}));

    // one JSON line per event in the data folder, parameters in order
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1]["event"], "MainMenu");
    EXPECT_EQ(lines[1]["params"]["ButtonClicked"], "PlayGame");
    EXPECT_EQ(lines[6]["params"].begin().key(), eng::Analytics::kParamVirtualCurrencyName);
    EXPECT_EQ(lines[6]["params"].back(), "3");
}

class CrashReporterTest : public testsupport::FoundationTest {
protected:
    CrashReporter* MakeReporter() {
        auto* r = eng::CreateGameObject("CrashReporter")->AddComponent<CrashReporter>();
        Frames(1);  // starts
        return r;
    }
    void Settle() {
        eng::DependencyCheck::WaitIdle();
        Frames(1);
    }
};

TEST_F(CrashReporterTest, StartsTheServiceOneAndAHalfSecondsAfterLaunch) {
    CrashReporter* r = MakeReporter();
    EXPECT_EQ(r->gameObject()->GetScene(), E().Scenes().PersistentScene());
    Frames(80);  // about 1.35 s
    Settle();
    EXPECT_FALSE(eng::CrashReporting::Started());
    Frames(10);
    Settle();
    EXPECT_TRUE(eng::CrashReporting::Started());
    EXPECT_TRUE(LogContains("CrashReporter: crash reporting is now running"));
    EXPECT_NE(r->App(), nullptr);
}

TEST_F(CrashReporterTest, UnavailableServicesLeaveOnlyAnErrorLine) {
    eng::DependencyCheck::SetAnswer(eng::DependencyStatus::UnavailableMissing);
    CrashReporter* r = MakeReporter();
    Frames(100);
    Settle();
    EXPECT_FALSE(eng::CrashReporting::Started());
    EXPECT_EQ(r->App(), nullptr);
    EXPECT_TRUE(LogContains("CrashReporter: could not resolve all dependencies: UnavailableMissing"));
}

}  // namespace
