/*
 * Pins down how RemoteConfiguration turns service values into the game's tuning table. Text goes
 * into the service by SetDefaults, or by a publish, fetch and activate sequence;
 * AssignRemoteConfigValues then parses and range-checks it, and the getters read the table. Passes
 * computed on a worker reach the table only when the main thread runs a frame, so tests wait for
 * the service and then step frames. Service, table and log are shared state, which is why the
 * loops over cases reset what they depend on between entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/RemoteConfiguration.h"
#include "foundation_fixture.h"
#include "platform/text/parse.h"
#include "platform/threads/main_thread.h"

using namespace Vantrel::GameEngine;

namespace {

class RemoteConfigTest : public testsupport::FoundationTest {
protected:
    // The start-up loader calls Initialise on the dependency check's worker.
    void InitialiseOnWorker() {
        // Joined before returning, so the pass has been computed and queued by then, but no frame
        // has run and the table is still untouched.
        std::thread worker([] { RemoteConfiguration::Initialise(); });
        worker.join();
        eng::RemoteConfigService::WaitIdle();
    }
    // Runs frames until the work handed to the main thread has been done.
    void SettleOnMainThread() {
        // Waiting and stepping alternate because work done on a frame can start more service work;
        // five rounds leave room for such a chain.
        for (int i = 0; i < 5; ++i) {
            eng::RemoteConfigService::WaitIdle();
            Frames(1);
        }
    }
};

TEST_F(RemoteConfigTest, WithoutServicesEveryGetterGivesItsDefault) {
    EXPECT_EQ(RemoteConfiguration::MinSpeed(), 0.3f);
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.7f);
    EXPECT_EQ(RemoteConfiguration::TimeTillMaxSpeed(), 200.0f);
    EXPECT_EQ(RemoteConfiguration::rainbowRoadSpeedMultiplier(), 1.5f);
    EXPECT_FALSE(RemoteConfiguration::inGameTutorialEnabled());
    EXPECT_TRUE(RemoteConfiguration::popUpTutorialEnabled());
    EXPECT_TRUE(RemoteConfiguration::VIPEnabled());
    EXPECT_EQ(RemoteConfiguration::Defaults().size(), 18u);
}

TEST_F(RemoteConfigTest, PublishedValuesParseStrictlyAndSwitchesRoundHalfToEven) {
    struct Case {
        const char* key;
        const char* published;
        float expect;
        bool parses;
    } cases[] = {
        {"Max_Speed", "0.9", 0.9f, true},
        {"Max_Speed", "fast", 0.7f, false},
        {"Max_Speed", "0,7", 0.7f, false},  // a thousands separator, not a decimal point
        {"Max_Speed", "1,000", 0.7f, false},
        {"Max_Speed", "nan", 0.7f, false},
        {"Max_Speed", "inf", 0.7f, false},
        {"Max_Speed", "", 0.7f, false},
        {"Time_To_MaxSpeed", "1.5e2", 150.0f, true},
        {"Min_Speed", "0.25", 0.25f, true},
    };
    for (auto& c : cases) {
        // Restored each round, so that a value taken in one case cannot pass for the one kept in
        // the next: the 0.9 of the first case could still be there when "fast" expects 0.7.
        RemoteConfiguration::RestoreDefaults();
        eng::Log::ClearRecent();
        eng::RemoteConfigService::SetDefaults({{c.key, c.published}});
        RemoteConfiguration::AssignRemoteConfigValues();
        EXPECT_EQ(RemoteConfiguration::GetValue(c.key), c.expect) << c.published;
        bool logged = LogContains(std::string("\"") + c.published + "\" of " + c.key + " is not a number, keeping");
        EXPECT_EQ(logged, !c.parses) << c.published;
    }

    // A switch is on when the number rounds to exactly 1, with halves going to the even neighbour:
    // 0.5 becomes 0 and 1.5 becomes 2, both off, while 0.51 and 1.4 become 1. As floats,
    // 0.50000001 and 1.49999999 would collapse to 0.5 and 1.5 and come out off, so the published
    // text has to be judged at higher precision.
    struct Switch {
        const char* published;
        bool on;
    } switches[] = {{"0.5", false}, {"0.51", true}, {"1", true}, {"1.4", true}, {"1.5", false}, {"2", false}, {"0", false},
                    // within float rounding of a half: decided on the text's own value
                    {"0.50000001", true}, {"1.49999999", true}, {"0.49999999", false}};
    for (auto& s : switches) {
        eng::RemoteConfigService::SetDefaults({{"VIP_Button", s.published}});
        RemoteConfiguration::AssignRemoteConfigValues();
        EXPECT_EQ(RemoteConfiguration::VIPEnabled(), s.on) << s.published;
    }
}

TEST_F(RemoteConfigTest, AValueTheGameCannotRunWithKeepsItsDefaultWithOneWarningNamingTheKey) {
    // The defaults behind the speed cases are Min_Speed 0.3 and Max_Speed 0.7. A minimum of 0.9
    // goes back to 0.3; with 0.6 and 0.5 the minimum goes back and 0.5 stays, as 0.3 is below it;
    // with 0.2 and 0.1 the restored 0.3 is still above 0.1, so the maximum goes back too. 3e38
    // still fits in a float, so it is turned down by range and not by parsing.
    struct Case {
        std::vector<std::pair<std::string, std::string>> published;
        std::vector<std::string> refused;  // the keys back at their defaults, one warning each
    } cases[] = {
        {{{"PowerUp_Delay", "0"}}, {"PowerUp_Delay"}},
        {{{"PowerUp_Delay", "-1"}}, {"PowerUp_Delay"}},
        {{{"Letter_Delay", "0"}}, {"Letter_Delay"}},
        {{{"Shopping_Delay", "-1"}}, {"Shopping_Delay"}},
        {{{"RainbowRoad_SpawnTime", "0"}}, {"RainbowRoad_SpawnTime"}},
        {{{"RainbowRoad_Duration", "-3"}}, {"RainbowRoad_Duration"}},
        {{{"Max_Speed", "3e38"}}, {"Max_Speed"}},
        {{{"Min_Speed", "3e38"}}, {"Min_Speed"}},
        {{{"Min_Speed", "-1"}}, {"Min_Speed"}},
        {{{"Time_To_MaxSpeed", "-5"}}, {"Time_To_MaxSpeed"}},
        {{{"Character_size", "0"}}, {"Character_size"}},
        {{{"RainbowRoad_Speed_Multiplier", "1e30"}}, {"RainbowRoad_Speed_Multiplier"}},
        // a minimum above the maximum: the minimum goes back, and the maximum too when it is
        // below even the default minimum
        {{{"Min_Speed", "0.9"}}, {"Min_Speed"}},
        {{{"Min_Speed", "0.6"}, {"Max_Speed", "0.5"}}, {"Min_Speed"}},
        {{{"Min_Speed", "0.2"}, {"Max_Speed", "0.1"}}, {"Min_Speed", "Max_Speed"}},
        {{{"Max_Speed", "0.2"}}, {"Max_Speed"}},
        {{{"Max_Speed", "0"}}, {"Max_Speed"}},
        // values at the edges of the ranges are taken
        {{{"PowerUp_Delay", "0.001"}}, {}},
        {{{"Min_Speed", "0"}}, {}},
        {{{"Max_Speed", "10"}}, {}},
        {{{"Time_To_MaxSpeed", "0"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published.front().first + " " + c.published.front().second);
        RemoteConfiguration::RestoreDefaults();
        eng::RemoteConfigService::SetDefaults(c.published);
        eng::Log::ClearRecent();
        RemoteConfiguration::AssignRemoteConfigValues();
        for (const auto& [key, text] : c.published) {
            const bool refused = std::find(c.refused.begin(), c.refused.end(), key) != c.refused.end();
            float expect = 0;
            for (const auto& d : RemoteConfiguration::Defaults())
                if (key == d.key) expect = d.value;
            if (!refused) ASSERT_TRUE(eng::TryParseFloat(text, expect));
            EXPECT_EQ(RemoteConfiguration::GetValue(key), expect) << key;
        }
        // Collects keys in log order and compares whole vectors, so a missing, doubled or
        // misordered warning fails. The space after the key keeps a key from matching a longer one
        // that begins with it.
        std::vector<std::string> warned;
        for (const auto& t : LogTexts())
            if (t.find("keeping the default") != std::string::npos)
                for (const auto& d : RemoteConfiguration::Defaults())
                    if (t.find(std::string(" of ") + d.key + " ") != std::string::npos) warned.push_back(d.key);
        EXPECT_EQ(warned, c.refused);
    }
    RemoteConfiguration::RestoreDefaults();
}

TEST_F(RemoteConfigTest, TheValueLogListsEveryKeyInTableOrder) {
    eng::RemoteConfigService::SetDefaults({});
    RemoteConfiguration::AssignRemoteConfigValues();
    std::string pass;
    // rfind with position 0 tests for a prefix; if several dumps were logged, the last one is
    // kept.
    for (auto& t : LogTexts())
        if (t.rfind("Remote Config Values: \n\n", 0) == 0) pass = t;
    ASSERT_FALSE(pass.empty());
    std::string expect = "Remote Config Values: \n\n";
    for (auto& d : RemoteConfiguration::Defaults()) expect += eng::Format("{0} = {1}\n", d.key, d.value);
    EXPECT_EQ(pass, expect);
    EXPECT_NE(pass.find("\n\ncamera_Height = 1\n"), std::string::npos);
    EXPECT_NE(pass.find("Max_Speed = 0.7\n"), std::string::npos);
    EXPECT_TRUE(LogContains("no value for camera_Height, keeping 1"));
}

TEST_F(RemoteConfigTest, StartupPassReachesTheTableOnlyOnTheMainThread) {
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    // an earlier start activated a value; offline, the start-up pass still takes it
    eng::RemoteConfigService::Publish("PowerUp_Delay", "12");
    // A direct fetch and activation play the part of that earlier start; they bypass
    // RemoteConfiguration, so the table still holds 10 for PowerUp_Delay.
    eng::RemoteConfigService::FetchAsync(0, nullptr);
    eng::RemoteConfigService::WaitIdle();
    eng::RemoteConfigService::ActivateFetched();

    InitialiseOnWorker();
    EXPECT_EQ(RemoteConfiguration::powerUpDelay(), 10.0f);  // handed over, not yet applied
    EXPECT_GE(eng::MainThread::Pending(), 1u);
    Frames(1);
    EXPECT_EQ(RemoteConfiguration::powerUpDelay(), 12.0f);
    EXPECT_EQ(eng::RemoteConfigService::GetValue("Letter_Delay"), "45");  // defaults handed to the service
}

TEST_F(RemoteConfigTest, OnlineStartFetchesActivatesAndApplies) {
    eng::RemoteConfigService::Publish("Max_Speed", "0.8");
    eng::RemoteConfigService::Publish("Tutorial_In_Game", "1");
    // Nothing is activated by hand here: the start-up call has to chain fetch, activation and
    // assignment by itself, hence the settle helper rather than a single frame.
    InitialiseOnWorker();
    SettleOnMainThread();
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.8f);
    EXPECT_TRUE(RemoteConfiguration::inGameTutorialEnabled());
    EXPECT_TRUE(LogContains("RemoteConfig: Fetch completed successfully!"));
    EXPECT_TRUE(LogContains("RemoteConfig: Remote data loaded and ready (last fetch time 26/12/2026"));
}

TEST_F(RemoteConfigTest, AStalePassArrivingLateIsDropped) {
    // The start-up pass is computed on the worker before the fetch is activated; if the fetch's
    // own pass is applied first, the older values must not overwrite it.
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    eng::RemoteConfigService::Publish("Max_Speed", "0.8");
    InitialiseOnWorker();  // pass with the defaults, waiting for the main thread
    eng::RemoteConfigService::FetchAsync(0, nullptr);
    eng::RemoteConfigService::WaitIdle();
    eng::RemoteConfigService::ActivateFetched();
    // Called from the main thread, it takes effect at once, ahead of the queued pass, which still
    // carries 0.7 for Max_Speed. The equality after Frames(1) holds only if arrival order does not
    // decide which pass wins.
    RemoteConfiguration::AssignRemoteConfigValues();  // the newer pass, applied first
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.8f);
    Frames(1);  // the start-up pass arrives
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.8f);
}

TEST_F(RemoteConfigTest, FailedFetchesAreLoggedAndChangeNothing) {
    struct Case {
        eng::RemoteFetchMode mode;
        const char* outcomeLine;
        const char* statusLine;
    } cases[] = {
        {eng::RemoteFetchMode::Fail, "RemoteConfig: Fetch encountered an error.", "RemoteConfig: Fetch failed for unknown reason"},
        {eng::RemoteFetchMode::Throttle, "RemoteConfig: Fetch encountered an error.", "RemoteConfig: Fetch throttled until 26/12/2026 13:00:"},
        {eng::RemoteFetchMode::Cancel, "RemoteConfig: Fetch canceled.", nullptr},
    };
    for (auto& c : cases) {
        // Reset comes first because a throttle outlasts the fetch that caused it; left over from
        // the second case, it would refuse the third case's fetch before its cancel mode was
        // tried. Clearing the log keeps one case's lines from satisfying the next.
        eng::RemoteConfigService::Reset();
        RemoteConfiguration::RestoreDefaults();
        eng::Log::ClearRecent();
        eng::RemoteConfigService::Publish("Max_Speed", "0.8");
        eng::RemoteConfigService::SetFetchMode(c.mode);
        RemoteConfiguration::FetchDataAsync();
        SettleOnMainThread();
        EXPECT_TRUE(LogContains(c.outcomeLine)) << c.outcomeLine;
        if (c.statusLine) {
            EXPECT_TRUE(LogContains(c.statusLine)) << c.statusLine;
        }
        EXPECT_FALSE(LogContains("Remote data loaded"));
        EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.7f);
    }
    // while throttled, a further fetch is refused without reaching the server
    eng::RemoteConfigService::Reset();
    eng::RemoteConfigService::SetFetchMode(eng::RemoteFetchMode::Throttle);
    RemoteConfiguration::FetchDataAsync();
    SettleOnMainThread();
    // The server would now answer with 0.8, so the 0.7 that remains shows that the refusal comes
    // from the running throttle.
    eng::RemoteConfigService::SetFetchMode(eng::RemoteFetchMode::Succeed);
    eng::RemoteConfigService::Publish("Max_Speed", "0.8");
    RemoteConfiguration::FetchDataAsync();
    SettleOnMainThread();
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.7f);
    // One second past an hour, which carries the clock beyond the end of the throttle, and the
    // same fetch now succeeds.
    clock->Advance(3601);
    RemoteConfiguration::FetchDataAsync();
    SettleOnMainThread();
    EXPECT_EQ(RemoteConfiguration::MaxSpeed(), 0.8f);
}

class RemoteConfigFileTest : public testsupport::FoundationDataTest {};

TEST_F(RemoteConfigFileTest, PublishedFileAndActivatedValuesLiveInTheDataFolder) {
    // a person edits the published file by hand
    std::ofstream(data.Path() / "remote_config.json") << R"({"RainbowRoad_Duration": 30, "VIP_Button": "0"})";
    RemoteConfiguration::FetchDataAsync();
    for (int i = 0; i < 5; ++i) {
        eng::RemoteConfigService::WaitIdle();
        Frames(1);
    }
    EXPECT_EQ(RemoteConfiguration::rainbowRoadDuration(), 30.0f);
    EXPECT_FALSE(RemoteConfiguration::VIPEnabled());
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "remote_config_active.json"));

    // next start, offline: the activated values are still there
    eng::RemoteConfigService::Reset();
    RemoteConfiguration::RestoreDefaults();
    eng::Reachability::Set(eng::NetworkReachability::NotReachable);
    std::thread worker([] { RemoteConfiguration::Initialise(); });
    worker.join();
    Frames(1);
    EXPECT_EQ(RemoteConfiguration::rainbowRoadDuration(), 30.0f);

    // a file that is not an object fails the fetch and keeps the table
    std::ofstream(data.Path() / "remote_config.json") << "[1, 2";
    eng::Reachability::Set(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    RemoteConfiguration::FetchDataAsync();
    for (int i = 0; i < 5; ++i) {
        eng::RemoteConfigService::WaitIdle();
        Frames(1);
    }
    EXPECT_TRUE(LogContains("RemoteConfig: Fetch failed for unknown reason"));
    EXPECT_EQ(RemoteConfiguration::rainbowRoadDuration(), 30.0f);
}

}  // namespace
