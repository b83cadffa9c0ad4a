/*
 * Checks how player progress is stored and read back. Plain values sit in Prefs under their own
 * key, while guarded integers are kept as two halves that must agree, or the default is read
 * instead. The coin setter sends an analytics event, logs the change, writes the store and then
 * refreshes the menus, so its test needs a router and a log listener that looks at the store
 * midway. Upgrade levels are cached after the first read, and length tables turn a level into a
 * length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "foundation/SaveData.h"
#include "foundation_fixture.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "menus/MenuTopBar.h"
#include "platform/ui/Label.h"
#include "platform/prefs/prefs.h"

using namespace Vantrel::GameEngine;

namespace {

class SaveDataTest : public testsupport::FoundationTest {
protected:
    // A router with its top bar and main menu, as the main scene lays them out.
    void MakeRouter() {
        // MenuManager goes on the root last, when the top bar and main menu already exist beneath
        // it; the tests then reach both through its static members.
        auto* root = eng::CreateGameObject("Menus");
        auto* bar = eng::CreateGameObject("TopBar", &root->transform())->AddComponent<MenuTopBar>();
        bar->coinsTxt = eng::CreateGameObject("Coins", &bar->transform())->AddComponent<eng::Label>();
        bar->gemsTxt = eng::CreateGameObject("GemsText", &bar->transform())->AddComponent<eng::Label>();
        bar->gems = eng::CreateGameObject("Gems", &bar->transform());
        // Hidden at first, so that finding it active later shows SetGems turned it on.
        bar->gems->SetActive(false);
        eng::CreateGameObject("MainMenu", &root->transform())->AddComponent<MenuMain>();
        root->AddComponent<MenuManager>();
    }
};

TEST_F(SaveDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(SaveData::Gems(), 5);
    EXPECT_EQ(SaveData::Coins(), 0);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), -1);
    EXPECT_EQ(SaveData::GetShoppingItemTotal(3), 10);
    EXPECT_EQ(SaveData::TotalRuns(), 0);
    EXPECT_EQ(SaveData::CoinDoubler(), 0);
}

TEST_F(SaveDataTest, ScramblerIsFixedForEver) {
    // Stored data depends on these exact texts: if this fails, every player's guarded values
    // read as their defaults.
    EXPECT_EQ(SaveData::ScrambleStringFlip(""), "");
    EXPECT_EQ(SaveData::ScrambleStringFlip("a"), "d");
    EXPECT_EQ(SaveData::ScrambleStringFlip("abcd"), "fddf");
    EXPECT_EQ(SaveData::ScrambleStringFlip("GemValue"), "gnXgJpdx");
    EXPECT_EQ(SaveData::ScrambleStringFlip("-15"), "308");
}

TEST_F(SaveDataTest, ScramblerLosesNothingForKeyAndNumberCharacters) {
    // Every character from blank to 'z' must scramble to a distinct character at either position,
    // never clamped onto a neighbour.
    std::set<std::string> even, odd;
    // Codes 32 to 122 give 91 inputs, and both sets must reach that size, so no two inputs may
    // share an output. For the odd position c is placed second, yet read from the front of the
    // result, since the last input character comes out first.
    for (char c = ' '; c <= 'z'; ++c) {
        std::string one(1, c);
        even.insert(SaveData::ScrambleStringFlip(one));
        odd.insert(SaveData::ScrambleStringFlip(std::string("a") + c).substr(0, 1));
    }
    size_t n = 'z' - ' ' + 1;
    EXPECT_EQ(even.size(), n);
    EXPECT_EQ(odd.size(), n);
    EXPECT_EQ(even.count("!"), 0u);
    EXPECT_EQ(even.count("~"), 0u);
    EXPECT_EQ(odd.count("!"), 0u);
    EXPECT_EQ(odd.count("~"), 0u);
    // a non-ASCII character counts as one character and lands on the upper bound
    EXPECT_EQ(SaveData::ScrambleStringFlip("\xC3\xA9"), "~");
}

TEST_F(SaveDataTest, SecureIntegerRoundTripsAndRejectsEitherHalfChanged) {
    SaveData::SetIntSecure("Probe", 0);
    EXPECT_EQ(SaveData::GetIntSecure("Probe", 7), 0);
    SaveData::SetIntSecure("Probe", -123);
    EXPECT_EQ(SaveData::GetIntSecure("Probe", 7), -123);
    EXPECT_EQ(SaveData::GetIntSecure("NeverWritten", 7), 7);

    // The number is stored as an integer under the scrambled key and as scrambled text under the
    // plain key. Reading compares them, so changing or deleting one half yields the fallback: with
    // 42 stored and the integer set to 999, the read gives 7.
    const std::string scrambledKey = SaveData::ScrambleStringFlip("Probe");
    struct Tamper {
        const char* what;
        std::function<void()> edit;
    } tampers[] = {
        {"integer half", [&] { eng::Prefs::SetInt(scrambledKey, 999); }},
        {"text half", [&] { eng::Prefs::SetString("Probe", SaveData::ScrambleStringFlip("999")); }},
        {"text half removed", [&] { eng::Prefs::DeleteKey("Probe"); }},
        {"integer half removed", [&] { eng::Prefs::DeleteKey(scrambledKey); }},
    };
    for (auto& t : tampers) {
        SaveData::SetIntSecure("Probe", 42);
        t.edit();
        EXPECT_EQ(SaveData::GetIntSecure("Probe", 7), 7) << t.what;
    }
    // gems come back as five after an edit
    SaveData::SetIntSecure("GemValue", 1000);
    eng::Prefs::SetInt(SaveData::ScrambleStringFlip("GemValue"), 5000);
    EXPECT_EQ(SaveData::Gems(), 5);
}

TEST_F(SaveDataTest, SecureFlagIsOneOrFalse) {
    EXPECT_TRUE(SaveData::GetBoolSecure("Flag", true));
    EXPECT_FALSE(SaveData::GetBoolSecure("Flag"));
    SaveData::SetBoolSecure("Flag", false);
    EXPECT_FALSE(SaveData::GetBoolSecure("Flag", true));
    SaveData::SetBoolSecure("Flag", true);
    EXPECT_TRUE(SaveData::GetBoolSecure("Flag"));
    // Only 1 counts as true. A present value of 2 reads as false even with a fallback of true,
    // because the fallback is used for an absent key, not a wrong value.
    eng::Prefs::SetInt(SaveData::ScrambleStringFlip("Flag"), 2);
    EXPECT_FALSE(SaveData::GetBoolSecure("Flag", true));
    // only the scrambled key is written
    EXPECT_FALSE(eng::Prefs::HasKey("Flag"));
}

TEST_F(SaveDataTest, CoinSetterReportsLogsWritesThenRefreshes) {
    MakeRouter();
    SaveData::SetCoins(100);
    // Drops the event from setting up the 100, so the single event expected below belongs to the
    // next call.
    eng::Analytics::ClearEvents();
    // at the moment of the debug line the event is out and the store still holds the old balance
    size_t eventsAtLog = 0;
    int storedAtLog = -1;
    // The listener runs inside SetCoins, which allows the store to be sampled between the event
    // and the write; it is removed straight after, as it refers to locals of this test.
    int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& text) {
        if (text.rfind("Coins Applied = ", 0) == 0) {
            eventsAtLog = eng::Analytics::Events().size();
            storedAtLog = eng::Prefs::GetInt("Coins", -1);
        }
    });
    SaveData::SetCoins(250);
    eng::Log::RemoveListener(id);

    auto events = eng::Analytics::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, eng::Analytics::kEarnVirtualCurrency);
    EXPECT_EQ(events[0].params[0].second, "Coins_Applied");
    EXPECT_EQ(events[0].params[1].second, "150");
    EXPECT_TRUE(LogContains("Coins Applied = 150"));
    EXPECT_EQ(eventsAtLog, 1u);
    EXPECT_EQ(storedAtLog, 100);
    // the bar reads the balance, so it shows the new one only if the write came first
    EXPECT_EQ(MenuManager::MenuTopBar->coinsTxt->text, "250");
    EXPECT_EQ(MenuManager::MenuTopBar->coinsTxt->transform().LocalScale().x, 1.0f);

    SaveData::SetCoins(1000001);
    EXPECT_EQ(MenuManager::MenuTopBar->coinsTxt->transform().LocalScale().x, 0.9f);
    // Setting the same balance again still sends an event, with a change of 0.
    SaveData::SetCoins(1000001);
    EXPECT_EQ(eng::Analytics::Events().back().params[1].second, "0");
}

TEST_F(SaveDataTest, GemSetterGuardsTheValueAndShowsGems) {
    MakeRouter();
    // Sampled through SaveData this time: 5 is the fresh-install default, so 5 at the log line
    // shows the write has not happened yet, and the event reports 2 - 5 = -3.
    int storedAtLog = -1;
    int id = eng::Log::AddListener([&](eng::LogLevel, const std::string& text) {
        if (text.rfind("Gems Applied = ", 0) == 0) storedAtLog = SaveData::Gems();
    });
    SaveData::SetGems(2);
    eng::Log::RemoveListener(id);
    EXPECT_EQ(storedAtLog, 5);
    EXPECT_EQ(SaveData::Gems(), 2);
    EXPECT_EQ(eng::Prefs::GetInt(SaveData::ScrambleStringFlip("GemValue")), 2);
    auto ev = eng::Analytics::Events().back();
    EXPECT_EQ(ev.params[0].second, "Gems_Applied");
    EXPECT_EQ(ev.params[1].second, "-3");
    EXPECT_TRUE(MenuManager::MenuTopBar->gems->ActiveSelf());
    EXPECT_EQ(MenuManager::MenuTopBar->gemsTxt->text, "2");
}

TEST_F(SaveDataTest, ShieldWritesHelmetAndTheMenuCounter) {
    MakeRouter();
    SaveData::SetShield(3);
    EXPECT_EQ(eng::Prefs::GetInt("Helmet"), 3);
    EXPECT_EQ(MenuManager::MenuMain->shieldText, "3");
}

TEST_F(SaveDataTest, SettersWithoutARouterStillWrite) {
    // No menu objects are made here, so the setters have nothing to refresh and must still store
    // the value.
    SaveData::SetCoins(10);
    SaveData::SetGems(9);
    SaveData::SetShield(1);
    EXPECT_EQ(SaveData::Coins(), 10);
    EXPECT_EQ(SaveData::Gems(), 9);
    EXPECT_EQ(SaveData::Shield(), 1);
}

TEST_F(SaveDataTest, UpgradeLevelsAreReadOncePerProcess) {
    eng::Prefs::SetInt("Magnet", 2);
    EXPECT_EQ(SaveData::Magnet(), 2);
    eng::Prefs::SetInt("Magnet", 4);  // behind the cache's back
    EXPECT_EQ(SaveData::Magnet(), 2);
    SaveData::SetMagnet(3);
    EXPECT_EQ(SaveData::Magnet(), 3);
    EXPECT_EQ(eng::Prefs::GetInt("Magnet"), 3);
    SaveData::ForgetCachedLevels();  // next start
    eng::Prefs::SetInt("Magnet", 4);
    EXPECT_EQ(SaveData::Magnet(), 4);
}

TEST_F(SaveDataTest, LengthTablesClampLevelsOutsideThem) {
    // Levels below a table take its first entry and levels beyond it the last: -1 gives 10 and 12
    // gives 30.
    EXPECT_EQ(SaveData::LengthFor(SaveData::MagnetLengths, 0), 10.0f);
    EXPECT_EQ(SaveData::LengthFor(SaveData::CoinBoostTimes, 4), 27.0f);
    EXPECT_EQ(SaveData::LengthFor(SaveData::DoubleJumpLengths, 12), 30.0f);
    EXPECT_EQ(SaveData::LengthFor(SaveData::ScoreMultiplierLengths, -1), 10.0f);
    EXPECT_EQ(SaveData::LengthFor(SaveData::SprintLengths, 11), 16.0f);
}

}  // namespace
