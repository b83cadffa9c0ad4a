// Local reminders: the schedule one focus loss posts for a given clock, the texts, and the
// reward for opening the game from a free-coins reminder (paid once per opening, never negative).
#include <gtest/gtest.h>

#include "foundation/SaveData.h"
#include "foundation/foundation_fixture.h"
#include "platform/device/device_info.h"
#include "platform/services/local_notifications.h"
#include "platform/text/datetime_text.h"
#include "services/NotificationsManager.h"

using namespace Vantrel::GameEngine;
using NM = NotificationsManager;
using eng::notify::LocalNotificationService;

namespace {

// The reminder service and the device info keep static state, so both are reset on either side of
// a test. Without that, a pending reminder, an unread opening or an SDK level set by one test
// would reach the next.
class NotificationsTest : public testsupport::FoundationTest {
protected:
    bool WantsDataFolder() const override { return true; }
    void SetUp() override {
        FoundationTest::SetUp();
        LocalNotificationService::Reset();
        eng::DeviceInfo::Reset();
    }
    void TearDown() override {
        LocalNotificationService::Reset();
        eng::DeviceInfo::Reset();
        FoundationTest::TearDown();
    }
    // Fixes the input except the clock, so a schedule can be compared word for word. Local time is
    // the UTC time moved by the offset: 15:59 UTC with -300 becomes 10:59 local. Tests set the
    // toss and the finished-word flag themselves when they matter.
    static NM::ScheduleInput At(eng::DateTime utc, int localOffsetMinutes) {
        NM::ScheduleInput in;
        in.utcNow = utc;
        in.localNow = utc.AddMinutes(localOffsetMinutes);
        in.dailyWordDraw = 1;
        in.emojis = false;
        in.characterName = "Bramble";
        in.title = "Glimmerhoof";
        return in;
    }
    NM* Make() { return eng::CreateGameObject("NotificationsManager")->AddComponent<NM>(); }
};

// The 46 entries are one daily word, four come-back texts and 41 free-coins reminders. From index
// 1 on, the index is also the number of days ahead, which the loops below rely on.
TEST_F(NotificationsTest, OneFocusLossSchedulesTheWholeTable) {
    eng::DateTime utc(2026, 12, 26, 15, 59, 0, 0, eng::DateTimeKind::Utc);
    for (int toss : {0, 1}) {
        auto in = At(utc, 0);
        in.comeBackToss = toss;
        auto s = NM::BuildSchedule(in);
        ASSERT_EQ(s.size(), 46u);
        EXPECT_EQ(s[0].id, 2);
        EXPECT_EQ(s[0].channel, "DailyWord");
        EXPECT_EQ(eng::DateTimeToString(s[0].fireTime), "26/12/2026 16:00:00");
        EXPECT_EQ(s[0].text, "Don't miss your daily word reward!");
        for (int d = 1; d <= 4; ++d) {
            const auto& n = s[static_cast<size_t>(d)];
            // The toss picks the text and its own id range together: 0 gives ids 4 to 7, 1 gives
            // ids 8 to 11.
            EXPECT_EQ(n.id, (toss == 0 ? 3 : 7) + d);
            EXPECT_EQ(n.channel, "ComeBack");  // the events text too
            EXPECT_EQ(n.text, toss == 0 ? "Come back and run with Bramble!" : "Bramble needs your help! Play now!");
            // 525 minutes past midnight is 08:45. The UTC date can stand in for the local one only
            // because the offset is 0 here.
            EXPECT_EQ(eng::DateTimeToString(n.fireTime), eng::DateTimeToString(utc.Date().AddDays(d).AddMinutes(525)));
        }
        for (int d = 5; d <= 45; ++d) {
            const auto& n = s[static_cast<size_t>(d)];
            // Ids run from 39 on day 5 to 79 on day 45, so they never meet the come-back ids,
            // which end at 11.
            EXPECT_EQ(n.id, d + 34);
            EXPECT_EQ(n.channel, "FreeCoins");
            EXPECT_EQ(eng::DateTimeToString(n.fireTime), eng::DateTimeToString(utc.Date().AddDays(d).AddMinutes(525)));
            EXPECT_EQ(n.title, "Glimmerhoof");
            EXPECT_EQ(n.smallIcon, "notif_icon_sml");
            EXPECT_EQ(n.color, NM::kAccent);
        }
        EXPECT_EQ(s[5].text, "Get 750 free coins now!");
        // The offer grows by 250 a day from 750 on day 5: day 13 gives 750 + 8 * 250 = 2750. Day
        // 14 reaches 3000, and day 45 shows that it stays there.
        EXPECT_EQ(s[13].text, "Get 2750 free coins now!");
        EXPECT_EQ(s[14].text, "Get 3000 free coins now!");
        EXPECT_EQ(s[45].text, "Get 3000 free coins now!");
    }
    struct Case {
        const char* name;
        eng::DateTime utc;
        int offset;
        bool done;
        size_t count;
    } cases[] = {
        {"16:00 UTC: too late for today's word", eng::DateTime(2026, 12, 26, 16, 0, 0, 0, eng::DateTimeKind::Utc), 0, false, 45},
        {"word already done", utc, 0, true, 45},
        {"UTC+3 at 17:30 local: 16:00 has gone", eng::DateTime(2026, 12, 26, 14, 30, 0, 0, eng::DateTimeKind::Utc), 180, false, 45},
        {"UTC-5 at 10:59 local", utc, -300, false, 46},
    };
    // The daily word goes out at 16:00 local time. At 14:30 UTC with +180 the local clock says
    // 17:30, so the entry is dropped although 16:00 UTC is still ahead. At exactly 16:00 it is
    // dropped too, because a fire time must be strictly later than now.
    for (const Case& c : cases) {
        auto in = At(c.utc, c.offset);
        in.dailyWordComplete = c.done;
        auto s = NM::BuildSchedule(in);
        EXPECT_EQ(s.size(), c.count) << c.name;
        for (const auto& n : s) EXPECT_GT(n.fireTime, in.localNow) << c.name;
    }
}

TEST_F(NotificationsTest, TextsFollowTheSdkLevelAndTheFocusLossReplacesThePendingSet) {
    EXPECT_EQ(NM::CanHaveEmojis(NM::NotificationType::FreeCoins, 750, "B", true), "\U0001F381 Get 750 free coins now!\U0001F4B0");
    // The emoji flag changes only texts that have an emoji form; this one stays plain even with
    // the flag on.
    EXPECT_EQ(NM::CanHaveEmojis(NM::NotificationType::FreeChest, 0, "B", true), "Come back!!!");
    // The level must be set before the manager is made, which takes its emoji flag from it: 23
    // allows emojis, 22 does not.
    eng::DeviceInfo::SetSdkLevel(23);
    NM* m = Make();
    EXPECT_TRUE(m->canHaveEmojis);
    // every channel registered once, with its name as id
    auto channels = LocalNotificationService::Channels();
    ASSERT_EQ(channels.size(), 7u);
    EXPECT_EQ(channels[5].id, "FreeCoins");
    EXPECT_EQ(channels[5].importance, eng::notify::Importance::High);
    E().SetFocus(false);
    Frames(1);
    size_t first = LocalNotificationService::Pending().size();
    // Both counts are right, because the daily word is left out once its time has passed.
    EXPECT_TRUE(first == 45 || first == 46);
    E().SetFocus(true);
    Frames(1);
    E().SetFocus(false);
    Frames(1);
    auto pending = LocalNotificationService::Pending();
    // Overwriting equal ids would not be enough: if the second toss fell the other way, four old
    // come-back entries would remain and the count would be 49 or 50.
    EXPECT_TRUE(pending.size() == 45 || pending.size() == 46);
    EXPECT_EQ(pending.back().id, 79);
    EXPECT_NE(pending.back().text.find("\U0001F381"), std::string::npos);
    eng::Destroy(m->gameObject());
    Frames(1);
    eng::DeviceInfo::SetSdkLevel(22);
    EXPECT_FALSE(Make()->canHaveEmojis);
}

TEST_F(NotificationsTest, AFreeCoinsOpeningPaysOnceAndOtherOpeningsPayNothing) {
    EXPECT_EQ(NM::RewardAmount(14), 3000);
    EXPECT_EQ(NM::RewardAmount(5), 750);
    EXPECT_EQ(NM::RewardAmount(std::nullopt), 3000);
    // 250 * (days - 2) fits the amounts above and reaches zero at two days, so an early return can
    // work out at zero or less.
    for (int days : {0, 1, 2}) EXPECT_LE(NM::RewardAmount(days), 0) << days;

    eng::notify::Notification n;
    n.id = 40;
    n.channel = "FreeCoins";
    LocalNotificationService::Post(n);
    SaveData::SetCoins(100);
    // The opening has to be in place before the manager is made, since the manager pays while it
    // starts.
    ASSERT_TRUE(LocalNotificationService::OpenFrom(40));
    NM* m = Make();
    // The payment is the 3000 that RewardAmount gives without a day count.
    EXPECT_EQ(SaveData::Coins(), 3100);
    EXPECT_TRUE(LogContains("NotificationsManager (Vantrel.GameEngine.NotificationsManager): Giving Reward!"));
    // the service reports the same opening at every focus gain
    E().SetFocus(false);
    Frames(1);
    E().SetFocus(true);
    Frames(1);
    m->SendFromNotification();
    EXPECT_EQ(SaveData::Coins(), 3100);
    // a new opening by another kind of reminder only logs
    n.id = 100;
    n.channel = "ComeBack";
    LocalNotificationService::Post(n);
    ASSERT_TRUE(LocalNotificationService::OpenFrom(100));
    // The first payment's line is still in the recent log and would spoil the check for its
    // absence.
    eng::Log::ClearRecent();
    m->SendFromNotification();
    EXPECT_TRUE(LogContains(": Opened From Notification."));
    EXPECT_FALSE(LogContains("Giving Reward!"));
    EXPECT_EQ(SaveData::Coins(), 3100);
}

}  // namespace
