#pragma once
// Local stand-in for the device's local notification service: channels, notifications posted
// with an explicit id at a local time, cancel all, the notification whose tap opened the
// application, and a callback for notifications that arrive while it runs.
//
// Like the device, it keeps its state outside the process: channels and pending notifications
// live in "notifications.json" in the persistent data folder, so a reminder posted at one focus
// loss is still there for the next start. The host's --opened-from-notification ID starts the
// game as a tap on pending notification ID would: the notification leaves the pending list and
// is reported as the opening one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/time/datetime.h"

namespace eng::notify {

enum class Importance { None, Low, Default, High };

struct Channel {
    std::string id, name, description;
    Importance importance = Importance::Default;
    bool enableLights = false, enableVibration = false, canShowBadge = false, canBypassDnd = false;
    bool lockScreenPrivate = true;
};

struct Notification {
    int id = 0;
    std::string channel;
    std::string title, text;
    std::string smallIcon;
    bool bigTextStyle = false;
    Color color{};
    DateTime fireTime;  // local
};

// The notification whose tap opened the application.
struct Opening {
    Notification notification;
    int serial = 0;  // one number per opening in this process, so callers can tell repeats apart
};

class LocalNotificationService {
public:
    static std::vector<Channel> Channels();
    static void RegisterChannel(const Channel& channel);
    // Posting an id that is pending replaces that notification.
    static void Post(const Notification& notification);
    static void CancelAll();
    static std::vector<Notification> Pending();  // in id order
    // The notification that opened the application, reported at every query, as the device does.
    static std::optional<Opening> LastOpening();
    // A tap on pending notification id; false (nothing changes) when none has that id.
    static bool OpenFrom(int id);
    static void SetReceivedCallback(std::function<void(const Notification&)> callback);
    // A pending notification arriving while the application runs: it leaves the pending list and
    // the received callback runs (tests).
    static bool Deliver(int id);

    // Tests: forget everything, the stored file included.
    static void Reset();
};

}  // namespace eng::notify
