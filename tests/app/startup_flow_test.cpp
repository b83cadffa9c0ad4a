// The game as a player starts it: the loading scene, its hint, the credit of an interrupted
// run (once), the main scene taking over, and a start from a free-coins reminder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs.h"
#include "platform/text/datetime_text.h"
#include "platform/time/datetime.h"
#include "support/engine_fixture.h"
#include "support/run_game.h"

using testsupport::RunGame;

namespace {

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasLog(const nlohmann::json& dump, const std::string& text) {
    for (auto& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// The first object of that name anywhere in the active scene's tree.
const nlohmann::json* Find(const nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
        if (o["name"] == name) return &o;
        if (auto* f = Find(o["children"], name)) return f;
    }
    return nullptr;
}

class StartupFlow : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& extra, int frames) {
        auto dump = dir.Path() / "dump.json";
        auto r = RunGame("--headless --frames " + std::to_string(frames) + " --data " + Data().string() + " --dump " +
                         dump.string() + " " + extra);
        EXPECT_EQ(r.code, 0) << r.output;
        return nlohmann::json::parse(Read(dump));
    }
    std::filesystem::path Data() const { return dir.Path() / "data"; }
    testsupport::TempDir dir;
};

TEST_F(StartupFlow, BootsFromTheLoadingScreenIntoMainCreditingAnInterruptedRunOnce) {
    std::filesystem::create_directories(Data());
    ASSERT_TRUE(eng::Prefs::Open(Data() / "prefs.db"));
    eng::Prefs::SetInt("Coins", 500);
    eng::Prefs::SetInt("Quitting", 1);
    eng::Prefs::SetInt("SavedCoins", 120);
    eng::Prefs::Save();
    eng::Prefs::Close();

    // before the two seconds are up: the loading screen, with its picture and one of the hints
    auto early = Run("", 60);
    EXPECT_EQ(early["prefs"]["Coins"], 620);
    EXPECT_EQ(early["prefs"]["Quitting"], 0);
    EXPECT_EQ(early["prefs"]["SavedCoins"], 0);
    const nlohmann::json* roots = nullptr;
    for (auto& s : early["scene"])
        if (s["scene"] == "loading") roots = &s["objects"];
    ASSERT_NE(roots, nullptr) << early["scene"].dump();
    const nlohmann::json* hint = Find(*roots, "Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(hint->dump().find("!"), std::string::npos) << hint->dump();
    EXPECT_FALSE(HasLog(early, "LoadGame: loading main"));

    // later: main has taken over; a second start credits nothing more
    auto later = Run("", 240);
    EXPECT_EQ(later["prefs"]["Coins"], 620);
    EXPECT_TRUE(HasLog(later, "LoadGame: loading main"));
    EXPECT_TRUE(HasLog(later, "LoadGame: activating main"));
    EXPECT_FALSE(HasLog(later, "LoadGame: credited"));
    bool main = false, loading = false;
    for (auto& s : later["scene"]) {
        main = main || (s["scene"] == "main" && Find(s["objects"], "MenuManager"));
        loading = loading || Find(s["objects"], "LoadingScreen");
    }
    EXPECT_TRUE(main);
    EXPECT_FALSE(loading);
}

// The reward's reference time as the daily-word manager keeps it, `days` and an hour before now.
void StoreRewardReference(const std::filesystem::path& db, int days) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    const eng::DateTime epoch(1970, 1, 1, 0, 0, 0, eng::DateTimeKind::Utc);
    const eng::DateTime then = epoch.AddMilliseconds(static_cast<double>(now.count())).AddDays(-days).AddHours(-1);
    ASSERT_TRUE(eng::Prefs::Open(db));
    eng::Prefs::SetString("NotificationsTimeHolder", eng::DateTimeToString(then));
    eng::Prefs::Close();
}

TEST_F(StartupFlow, AFreeCoinsReminderPaysForTheDaysAwayOnce) {
    std::filesystem::create_directories(dir.Path());
    std::ofstream(dir.Path() / "s.txt") << "@5 focus lost\n";
    auto first = Run("--start-scene main --script " + (dir.Path() / "s.txt").string(), 10);
    auto stored = nlohmann::json::parse(Read(Data() / "notifications.json"));
    EXPECT_GE(stored["pending"].size(), 45u);
    EXPECT_TRUE(first["prefs"].contains("NotificationsTimeHolder")) << "the first start sets the reference time";

    // five days after the reference time a free-coins reminder pays 750, and the reference
    // time starts again: a second opening at once pays nothing. (Each start cancels the
    // pending reminders; its focus loss posts them again.)
    std::ofstream(dir.Path() / "later.txt") << "@200 focus lost\n";
    const std::string later = " --script " + (dir.Path() / "later.txt").string();
    StoreRewardReference(Data() / "prefs.db", 5);
    auto opened = Run("--opened-from-notification 39" + later, 240);
    EXPECT_TRUE(HasLog(opened, "Giving Reward!"));
    EXPECT_EQ(opened["prefs"]["Coins"], 750);
    auto soon = Run("--opened-from-notification 40" + later, 240);
    EXPECT_TRUE(HasLog(soon, "Giving Reward!"));
    EXPECT_EQ(soon["prefs"]["Coins"], 750);

    // fourteen days or more: 3000
    StoreRewardReference(Data() / "prefs.db", 20);
    auto late = Run("--opened-from-notification 41", 240);
    EXPECT_EQ(late["prefs"]["Coins"], 3750);
    // a used reminder does not pay again: starting "from" it is only a warning
    auto again = Run("--opened-from-notification 41", 240);
    EXPECT_EQ(again["prefs"]["Coins"], 3750);
    EXPECT_TRUE(HasLog(again, "no pending notification has the id 41"));
}

TEST_F(StartupFlow, TheDailyWordReminderIsLeftOutOnceTodaysWordIsDone) {
    std::filesystem::create_directories(dir.Path());
    const auto dailyWordReminders = [&](bool collect) {
        std::ostringstream s;
        s << "@1 clock set 01/06/2030 10:00:00\n@5 run start\n";
        // every letter of the word (at most nine), as a run meets them
        if (collect)
            for (int i = 0; i < 9; ++i) s << "@" << 20 + 2 * i << " daily letter\n@" << 21 + 2 * i << " daily pickup\n";
        s << "@60 focus lost\n";
        std::ofstream(dir.Path() / "s.txt") << s.str();
        std::filesystem::remove_all(Data());
        Run("--start-scene main --seed 7 --script " + (dir.Path() / "s.txt").string(), 65);
        int n = 0;
        const auto stored = nlohmann::json::parse(Read(Data() / "notifications.json"));
        for (const auto& r : stored["pending"]) n += r["channel"] == "DailyWord";
        return n;
    };
    EXPECT_EQ(dailyWordReminders(false), 1) << "before 16:00 UTC with the word not done";
    EXPECT_EQ(dailyWordReminders(true), 0) << "today's word is complete";
}

TEST_F(StartupFlow, ADamagedReminderIsDroppedAndAFocusLossWritesAFreshReadableSet) {
    std::filesystem::create_directories(dir.Path());
    std::ofstream(dir.Path() / "lose.txt") << "@5 focus lost\n";
    auto first = Run("--start-scene main --script " + (dir.Path() / "lose.txt").string(), 10);
    const std::string good = Read(Data() / "notifications.json");
    struct Case {
        const char* name;
        std::string text;
    };
    // the day-5 reminder (id 39) damaged in place; the rest stay readable
    const auto damage = [&](const std::string& member, const std::string& value) {
        auto j = nlohmann::ordered_json::parse(good);
        for (auto& n : j["pending"])
            if (n["id"] == 39) n[member] = nlohmann::ordered_json::parse(value);
        std::string text = j.dump();
        return text;
    };
    const Case cases[] = {
        {"fire time past the last date", damage("fireTime", "9223372036854775807")},
        {"fire time before the first date", damage("fireTime", "-9223372036854775808")},
        {"fire time 1e300", damage("fireTime", "1e300")},
        {"id 1e300", damage("id", "1e300")},
        {"nested 200000 deep", std::string(200000, '[') + std::string(200000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Data() / "notifications.json", std::ios::binary | std::ios::trunc) << c.text;
        const bool wholeFile = c.text[0] == '[';
        // a start from the damaged reminder itself, or from one beside it
        auto opened = Run("--opened-from-notification 40 --start-scene main --script " +
                          (dir.Path() / "lose.txt").string(), 10);
        if (wholeFile) {
            EXPECT_TRUE(HasLog(opened, "is not readable")) << c.name;
        } else {
            EXPECT_TRUE(HasLog(opened, "a reminder in ")) << c.name;
            EXPECT_TRUE(HasLog(opened, "does not read")) << c.name;
            EXPECT_TRUE(HasLog(opened, "Opened From Notification.")) << "the other reminders are kept";
        }
        auto fresh = nlohmann::json::parse(Read(Data() / "notifications.json"));
        ASSERT_TRUE(fresh["pending"].is_array());
        EXPECT_GE(fresh["pending"].size(), 45u) << "the focus loss wrote a fresh set";
        for (const auto& n : fresh["pending"]) {
            EXPECT_TRUE(n["id"].is_number_integer());
            EXPECT_TRUE(n["fireTime"].is_number_integer());
        }
    }
}

}  // namespace
