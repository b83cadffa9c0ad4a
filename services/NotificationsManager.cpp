/*
 * Plans the local reminders and pays for a return through one of them. Losing focus runs
 * Reschedule, which gathers the game state, clock and random draws into a ScheduleInput, lets
 * BuildSchedule turn it into a list, and posts that list. Gaining focus runs SendFromNotification,
 * which recognises the reminder by its channel name and pays by the days away. The channel names
 * therefore link both halves: TypeName writes them and TypeFromName reads them back.
 */
#include "services/NotificationsManager.h"

#include <cmath>

#include "foundation/AnalyticsLogger.h"
#include "foundation/Character.h"
#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/Generic.h"
#include "foundation/SaveData.h"
#include "menus/MessageBox.h"
#include "progression/DailyTaskManager.h"
#include "platform/core/random.h"
#include "platform/device/device_info.h"
#include "platform/log/log.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"

namespace Vantrel::GameEngine {

namespace {
using Type = NotificationsManager::NotificationType;
// Indexed by the enum's value, so the order must match NotificationType. The same texts serve as
// channel ids, and the reward depends on "FreeCoins" being read back from one.
constexpr std::array<const char*, 7> kNames{"DailyWord", "ComeBack", "FreeChest", "ChestReadyToOpen",
                                            "ChestUnlocked", "FreeCoins", "Events"};
}  // namespace

const char* NotificationsManager::TypeName(NotificationType type) {
    auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<NotificationsManager::NotificationType> NotificationsManager::TypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<NotificationType>(i);
    return std::nullopt;
}

// Grows by 250 a day and joins the cap without a jump: day 5 gives 750, day 13 gives 2750 and day
// 14 gives 3000. Day 2 gives 0 and day 1 gives -250, so callers that pay must test the sign.
int NotificationsManager::FreeCoinsAmount(int days) { return days >= 14 ? 3000 : 250 * days - 500; }

int NotificationsManager::RewardAmount(std::optional<int> daysAway) {
    return daysAway ? FreeCoinsAmount(*daysAway) : 3000;
}

// Only the four types that BuildSchedule asks for have their own text; the chest types fall to the
// default. coins is read for FreeCoins alone, name for ComeBack and Events.
std::string NotificationsManager::CanHaveEmojis(NotificationType type, int coins, const std::string& name, bool emojis) {
    switch (type) {
        case Type::DailyWord:
            return emojis ? "\u23F0 Don't miss your daily word reward! \U0001F4B0" : "Don't miss your daily word reward!";
        case Type::ComeBack:
            return emojis ? "\U0001F434 Come back and run with " + name + "! \U0001F3C3"
                          : "Come back and run with " + name + "!";
        case Type::FreeCoins:
            return emojis ? eng::Format("\U0001F381 Get {0} free coins now!\U0001F4B0", coins)
                          : eng::Format("Get {0} free coins now!", coins);
        case Type::Events:
            return emojis ? "\U0001F434 " + name + " needs your help! Play now! \U0001F3C3"
                          : name + " needs your help! Play now!";
        default:
            return "Come back!!!";
    }
}

// Ids must differ within one set. The daily word takes 1 to 3, the come-back text 4 to 7, the
// events text 8 to 11, and the free coins 39 to 79.
std::vector<eng::notify::Notification> NotificationsManager::BuildSchedule(const ScheduleInput& in) {
    std::vector<eng::notify::Notification> out;
    eng::DateTime today = in.localNow.Date();
    auto make = [&](Type channel, int id, eng::DateTime when, std::string text) {
        eng::notify::Notification n;
        n.id = id;
        n.channel = TypeName(channel);
        n.title = in.title;
        n.text = std::move(text);
        n.smallIcon = kSmallIcon;
        n.bigTextStyle = true;
        n.color = kAccent;
        n.fireTime = when;
        out.push_back(std::move(n));
    };
    // The hour test reads UTC while the fire time is local; east of UTC that pair can name a
    // time already gone, and a reminder in the past would fire the moment it is posted.
    eng::DateTime afternoon = today.AddHours(16);
    // At UTC+9, 10:00 UTC is already 19:00 local: the hour test passes, but 16:00 local has gone,
    // so the last condition drops the reminder.
    if (in.utcNow.Hour() < 16 && !in.dailyWordComplete && afternoon > in.localNow)
        make(Type::DailyWord, in.dailyWordDraw + 1, afternoon,
             CanHaveEmojis(Type::DailyWord, 0, in.characterName, in.emojis));
    // The toss picks one text for all four mornings. Both variants go out on the ComeBack channel,
    // so the events text does not use the Events channel.
    Type kind = in.comeBackToss == 0 ? Type::ComeBack : Type::Events;
    int firstId = in.comeBackToss == 0 ? 4 : 8;
    for (int d = 1; d <= 4; ++d)
        make(Type::ComeBack, firstId + d - 1, today.AddDays(d).AddMinutes(8 * 60 + 45),
             CanHaveEmojis(kind, 0, in.characterName, in.emojis));
    // Each text names the amount for its own day, at 08:45 local time: the one for day 5 says 750,
    // and from day 14 on they say 3000. The id is the day plus 34.
    for (int d = 5; d <= 45; ++d)
        make(Type::FreeCoins, d + 34, today.AddDays(d).AddMinutes(8 * 60 + 45),
             CanHaveEmojis(Type::FreeCoins, FreeCoinsAmount(d), in.characterName, in.emojis));
    return out;
}

void NotificationsManager::Constructor() {
    eng::DontDestroyOnLoad(gameObject());
    SendFromNotification();
    CancelNotifications();
    SetUpNotificationChannels();
    // Read by the next Reschedule, which hands it to BuildSchedule; at level 22 and below the
    // plain texts are used.
    if (getSDKInt() <= 22) canHaveEmojis = false;
}

void NotificationsManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) SendFromNotification();
    else Reschedule();
}

void NotificationsManager::CancelNotifications() { eng::notify::LocalNotificationService::CancelAll(); }

void NotificationsManager::SetUpNotificationChannels() {
    auto registered = eng::notify::LocalNotificationService::Channels();
    // The callback is kept by the service and may outlive this object, so it holds a Ref and looks
    // the manager up at each call instead of capturing this.
    eng::Ref<NotificationsManager> self = this;
    eng::notify::LocalNotificationService::SetReceivedCallback([self](const eng::notify::Notification& n) {
        if (auto* m = self.Get()) m->NotificationReceivedCallback(n);
    });
    // Channels already registered under the same id are left alone, so a repeated call adds only
    // what is lacking.
    for (Type t : Generic::GetEnumValues<Type>()) {
        std::string name = TypeName(t);
        bool have = false;
        for (const auto& c : registered) have = have || c.id == name;
        if (have) continue;
        eng::notify::Channel c;
        c.id = c.name = c.description = name;
        c.importance = eng::notify::Importance::High;
        c.lockScreenPrivate = true;
        eng::notify::LocalNotificationService::RegisterChannel(c);
    }
}

int NotificationsManager::getSDKInt() { return eng::DeviceInfo::SdkLevel(); }

// Posts one reminder directly, with the caller's title and colour in place of the ones
// BuildSchedule uses. It is still subject to CancelNotifications, so the next focus loss removes
// it if it is pending.
void NotificationsManager::SetNotification(NotificationType channel, int id, eng::DateTime fireTime,
                                           const std::string& title, const std::string& text, eng::Color colour) {
    eng::notify::Notification n;
    n.id = id;
    n.channel = TypeName(channel);
    n.title = title;
    n.text = text;
    n.smallIcon = kSmallIcon;
    n.bigTextStyle = true;
    n.color = colour;
    n.fireTime = fireTime;
    eng::notify::LocalNotificationService::Post(n);
}

void NotificationsManager::NotificationReceivedCallback(const eng::notify::Notification& data) {
    eng::Log::Info(eng::Format("{0}: Notification Received Callback:", ToString()) + eng::Format("\nid={0}", data.id) +
                   "\nnotification=" + data.title + "\nchannel=" + data.channel);
}

void NotificationsManager::Reschedule() {
    ScheduleInput in;
    // before the main scene has made the daily-word manager the word counts as not done
    DailyTaskManager* daily = DailyTaskManager::Manager.Get();
    in.dailyWordComplete = daily && daily->TodayComplete();
    if (auto profile = CharacterManager::GameProfile()) {
        // A title that cannot be read leaves in.title empty; the reminders are still posted.
        try {
            in.title = profile->GetGameTitle();
        } catch (const std::exception&) {
        }
    }
    if (Character* c = CharacterManager::CurrentCharacter()) in.characterName = c->ID;
    // Cancelling has to come before the posts below, or it would take the fresh set away with the
    // old one.
    CancelNotifications();
    eng::Clock& clock = eng::Clock::Current();
    in.utcNow = clock.UtcNow();
    in.localNow = clock.LocalNow();
    // The upper bound is exclusive: the draw is 0, 1 or 2 and the toss 0 or 1, as BuildSchedule's
    // id ranges expect.
    in.dailyWordDraw = eng::Random::Range(0, 3);
    in.comeBackToss = eng::Random::Range(0, 2);
    in.emojis = canHaveEmojis;
    for (const auto& n : BuildSchedule(in)) eng::notify::LocalNotificationService::Post(n);
}

void NotificationsManager::SendFromNotification() {
    auto opening = eng::notify::LocalNotificationService::LastOpening();
    if (!opening) return;
    // the service reports the same opening at every focus gain: it pays once
    if (opening->serial == rewardedOpening_) return;
    // Noted before the channel is looked at, so an opening through any other reminder also counts
    // as handled and is not examined again.
    rewardedOpening_ = opening->serial;
    eng::Log::Info(eng::Format("{0}: Opened From Notification.", ToString()));
    // An unknown channel name gives nullopt, which differs from FreeCoins and so ends here as
    // well.
    if (TypeFromName(opening->notification.channel) != Type::FreeCoins) return;
    eng::Log::Info(eng::Format("{0}: Giving Reward!", ToString()));
    // the days away are counted from the daily-word manager's reference time, which starts
    // again now; without that manager a return pays the full amount
    std::optional<int> daysAway;
    if (DailyTaskManager* daily = DailyTaskManager::Manager.Get()) {
        const eng::DateTime now = eng::Clock::Current().UtcNow();
        // Whole days only: 5.9 days away count as 5 and pay 750, while 1.9 days count as 1, give
        // -250 and pay nothing. A reference time in the future floors to a negative number and
        // pays nothing either.
        daysAway = static_cast<int>(std::floor((now - daily->NotificationsTimeHolder).TotalDays()));
        daily->SetNotificationsTimeHolder(now);
    }
    int amount = RewardAmount(daysAway);
    if (amount <= 0) {
        // too soon for a reward: a return never takes coins away
        eng::Log::Info(eng::Format("{0}: no coins for returning so soon", ToString()));
        return;
    }
    MessageBox::Show("YOUR REWARD!", eng::Format("You have been awarded {0} coins for returning!", amount),
                     MsgBoxType::OK);
    SaveData::AddCoins(amount);
    AnalyticsLogger::LogCurrencyEvent("notification_reward_coins", amount);
}

}  // namespace Vantrel::GameEngine
