#pragma once
// The game's local reminders. At every focus loss every pending reminder is cancelled and a
// fresh set posted: the daily word for this afternoon, four come-back reminders on the next four
// mornings and forty-one free-coins reminders from the fifth to the forty-fifth morning. When a
// free-coins reminder opened the game, the player gets coins with a message, once per opening.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Generic.h"
#include "foundation/Singleton.h"
#include "platform/services/local_notifications.h"
#include "platform/time/datetime.h"

namespace Vantrel::GameEngine {

class NotificationsManager : public Singleton<NotificationsManager> {
    ENG_CLASS("Vantrel.GameEngine.NotificationsManager")

public:
    enum class NotificationType { DailyWord = 0, ComeBack, FreeChest, ChestReadyToOpen, ChestUnlocked, FreeCoins, Events };
    static const char* TypeName(NotificationType type);
    static std::optional<NotificationType> TypeFromName(std::string_view name);

    static constexpr eng::Color kAccent{1.0f, 68.0f / 255.0f, 68.0f / 255.0f, 1.0f};
    static constexpr const char* kSmallIcon = "notif_icon_sml";

    bool canHaveEmojis = true;

    // What one focus loss schedules, as a pure function of its inputs.
    struct ScheduleInput {
        eng::DateTime utcNow, localNow;
        bool dailyWordComplete = false;
        int dailyWordDraw = 0;  // 0..2
        int comeBackToss = 0;   // 0: the come-back text, 1: the events text
        bool emojis = true;
        std::string characterName, title;
    };
    static std::vector<eng::notify::Notification> BuildSchedule(const ScheduleInput& in);
    // The free-coins amount named on the reminder of day d, and paid after d whole days away.
    static int FreeCoinsAmount(int days);
    // What a return through a free-coins reminder pays: by the whole days since the daily-word
    // manager's reference time, or 3000 without one. 0 or less pays nothing.
    static int RewardAmount(std::optional<int> daysAway);

    void CancelNotifications();
    void SetUpNotificationChannels();
    static int getSDKInt();
    static std::string CanHaveEmojis(NotificationType type, int coins, const std::string& name, bool emojis);
    void SetNotification(NotificationType channel, int id, eng::DateTime fireTime, const std::string& title,
                         const std::string& text, eng::Color colour);
    void NotificationReceivedCallback(const eng::notify::Notification& data);
    void SendFromNotification();

protected:
    void Constructor() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void Reschedule();
    int rewardedOpening_ = 0;  // the service's serial of the opening already handled
};

template <>
struct EnumValueList<NotificationsManager::NotificationType> {
    using T = NotificationsManager::NotificationType;
    static constexpr T values[] = {T::DailyWord,     T::ComeBack,  T::FreeChest, T::ChestReadyToOpen,
                                   T::ChestUnlocked, T::FreeCoins, T::Events};
};

}  // namespace Vantrel::GameEngine
