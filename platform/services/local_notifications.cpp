#include "platform/services/local_notifications.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng::notify {

namespace {

struct State {
    std::vector<Channel> channels;
    std::vector<Notification> pending;
};

std::optional<Opening> g_opening;
int g_serial = 0;
std::function<void(const Notification&)> g_received;

std::filesystem::path StoreFile() {
    auto folder = Application::PersistentDataPath();
    return folder.empty() ? std::filesystem::path{} : folder / "notifications.json";
}

nlohmann::json ToJson(const Notification& n) {
    return {{"id", n.id},
            {"channel", n.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"bigText", n.bigTextStyle},
            {"color", {n.color.r, n.color.g, n.color.b, n.color.a}},
            {"fireTime", n.fireTime.Millis()}};
}

Notification FromJson(const nlohmann::json& j) {
    Notification n;
    n.id = j.value("id", 0);
    n.channel = j.value("channel", "");
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.bigTextStyle = j.value("bigText", false);
    if (auto c = j.find("color"); c != j.end() && c->is_array() && c->size() == 4)
        n.color = Color((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), (*c)[3].get<float>());
    n.fireTime = DateTime::FromMillis(j.value("fireTime", int64_t{0}));
    return n;
}

// Read fresh at every call: the store is small and another process (the next start) shares it.
State Load() {
    State s;
    auto file = StoreFile();
    if (file.empty() || !std::filesystem::exists(file)) return s;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Notifications: " + file.string() + " is not readable; starting without notifications");
        return s;
    }
    try {
        for (const auto& c : j.value("channels", nlohmann::json::array())) {
            Channel ch;
            ch.id = c.value("id", "");
            ch.name = c.value("name", "");
            ch.description = c.value("description", "");
            ch.importance = static_cast<Importance>(c.value("importance", 2));
            ch.enableLights = c.value("lights", false);
            ch.enableVibration = c.value("vibration", false);
            ch.canShowBadge = c.value("badge", false);
            ch.canBypassDnd = c.value("bypassDnd", false);
            ch.lockScreenPrivate = c.value("lockScreenPrivate", true);
            s.channels.push_back(ch);
        }
        for (const auto& n : j.value("pending", nlohmann::json::array())) s.pending.push_back(FromJson(n));
    } catch (const nlohmann::json::exception&) {
        Log::Warning("Notifications: " + file.string() + " is not readable; starting without notifications");
        return State{};
    }
    return s;
}

void Store(const State& s) {
    auto file = StoreFile();
    if (file.empty()) return;
    nlohmann::json j = {{"channels", nlohmann::json::array()}, {"pending", nlohmann::json::array()}};
    for (const auto& c : s.channels)
        j["channels"].push_back({{"id", c.id},
                                 {"name", c.name},
                                 {"description", c.description},
                                 {"importance", static_cast<int>(c.importance)},
                                 {"lights", c.enableLights},
                                 {"vibration", c.enableVibration},
                                 {"badge", c.canShowBadge},
                                 {"bypassDnd", c.canBypassDnd},
                                 {"lockScreenPrivate", c.lockScreenPrivate}});
    for (const auto& n : s.pending) j["pending"].push_back(ToJson(n));
    // written aside and renamed, so a crash leaves the old list or the new one, never half
    auto tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(1);
        if (!out) {
            Log::Warning("Notifications: cannot write " + tmp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::Warning("Notifications: cannot replace " + file.string() + ": " + ec.message());
}

}  // namespace

std::vector<Channel> LocalNotificationService::Channels() { return Load().channels; }

void LocalNotificationService::RegisterChannel(const Channel& channel) {
    State s = Load();
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (it != s.channels.end()) *it = channel;
    else s.channels.push_back(channel);
    Store(s);
}

void LocalNotificationService::Post(const Notification& notification) {
    State s = Load();
    std::erase_if(s.pending, [&](const Notification& n) { return n.id == notification.id; });
    auto at = std::lower_bound(s.pending.begin(), s.pending.end(), notification.id,
                               [](const Notification& n, int id) { return n.id < id; });
    s.pending.insert(at, notification);
    Store(s);
}

void LocalNotificationService::CancelAll() {
    State s = Load();
    if (s.pending.empty()) return;
    s.pending.clear();
    Store(s);
}

std::vector<Notification> LocalNotificationService::Pending() { return Load().pending; }

std::optional<Opening> LocalNotificationService::LastOpening() { return g_opening; }

bool LocalNotificationService::OpenFrom(int id) {
    State s = Load();
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](const Notification& n) { return n.id == id; });
    if (it == s.pending.end()) {
        Log::Warning("Notifications: no pending notification has the id " + std::to_string(id));
        return false;
    }
    g_opening = Opening{*it, ++g_serial};
    s.pending.erase(it);
    Store(s);
    return true;
}

void LocalNotificationService::SetReceivedCallback(std::function<void(const Notification&)> callback) {
    g_received = std::move(callback);
}

bool LocalNotificationService::Deliver(int id) {
    State s = Load();
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](const Notification& n) { return n.id == id; });
    if (it == s.pending.end()) return false;
    Notification n = *it;
    s.pending.erase(it);
    Store(s);
    if (g_received) g_received(n);
    return true;
}

void LocalNotificationService::Reset() {
    g_opening.reset();
    g_received = nullptr;
    auto file = StoreFile();
    std::error_code ec;
    if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace eng::notify
