/*
 * Keeps channels and pending notifications in one JSON file, which is read again for each query. A
 * change loads the whole state, edits it and writes it all back, so no copy in memory can go
 * stale. Records are checked one by one while loading, and a bad one is dropped without losing its
 * neighbours. The last opening, its serial counter and the received callback live in process
 * memory only.
 */
#include "platform/services/local_notifications.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/data/json_read.h"
#include "platform/log/log.h"

namespace eng::notify {

namespace {

struct State {
    std::vector<Channel> channels;
    std::vector<Notification> pending;
};

std::optional<Opening> g_opening;
// Reset leaves this counter alone, so a caller that remembers a serial from before a reset still
// sees the next opening as new.
int g_serial = 0;
std::function<void(const Notification&)> g_received;

// An empty path means there is no data folder: Load then returns an empty state and Store writes
// nothing.
std::filesystem::path StoreFile() {
    auto folder = Application::PersistentDataPath();
    return folder.empty() ? std::filesystem::path{} : folder / "notifications.json";
}

// The keys must match those FromJson reads. A renamed key would not fail there; the member would
// quietly take its default.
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

using Json = nlohmann::ordered_json;

// The members of one stored record, each checked for its kind and range: the file lives on the
// device and may have been damaged or edited, and a record that does not read is dropped
// rather than letting one bad number end the whole list (or the program).
class RecordReader {
public:
    // Keeps a reference, so the JSON value must outlive the reader.
    explicit RecordReader(const Json& j) : j_(j) {}
    const std::string& Error() const { return error_; }

    std::string Text(const char* key) {
        const Json* v = Member(key);
        if (!v) return {};
        // The comma runs Fail for its side effect and then yields the value to return; the other
        // readers use the same form.
        if (!v->is_string()) return Fail(key, "is not a text"), std::string{};
        return v->get<std::string>();
    }
    bool Flag(const char* key, bool fallback) {
        const Json* v = Member(key);
        if (!v) return fallback;
        if (!v->is_boolean()) return Fail(key, "is not true or false"), fallback;
        return v->get<bool>();
    }
    // A whole number within [lo, hi]; a fraction, a text or a number outside is refused.
    int64_t Whole(const char* key, int64_t fallback, int64_t lo, int64_t hi) {
        const Json* v = Member(key);
        if (!v) return fallback;
        if (v->is_number_unsigned()) {
            // This branch compares with hi alone, so it suits ranges whose lo is zero or less and
            // whose hi is not negative. An id of 3000000000 is above 2147483647 and is refused
            // here, before the cast to int in FromJson could change it.
            if (v->get<uint64_t>() > static_cast<uint64_t>(hi)) return Fail(key, "is out of range"), fallback;
            return static_cast<int64_t>(v->get<uint64_t>());
        }
        // A number written as 5.0 is held as floating point, so it is refused although its value
        // is whole.
        if (!v->is_number_integer()) return Fail(key, "is not a whole number"), fallback;
        const int64_t n = v->get<int64_t>();
        if (n < lo || n > hi) return Fail(key, "is out of range"), fallback;
        return n;
    }
    float Channel01(const Json& v) {
        if (!v.is_number()) return Fail("color", "holds something other than numbers"), 0.0f;
        const double d = v.get<double>();
        // The limit is a magnitude of 1e6, not the range 0 to 1 that the method's name suggests:
        // 1.5 and -2 pass, 1e7 does not.
        if (!std::isfinite(d) || std::fabs(d) > 1e6) return Fail("color", "is out of range"), 0.0f;
        return static_cast<float>(d);
    }

private:
    // Null covers two cases. A missing key is no error and the caller uses its fallback; a record
    // that is not an object also sets the error, so it is dropped in the end.
    const Json* Member(const char* key) {
        if (!j_.is_object()) {
            Fail("record", "is not an object");
            return nullptr;
        }
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    void Fail(const char* key, const char* why) {
        // The first problem is kept. For a record that is not an object each later read fails as
        // well, and the message still names the original cause.
        if (error_.empty()) error_ = std::string("\"") + key + "\" " + why;
    }
    const Json& j_;
    std::string error_;
};

// Reads all members first and looks at the collected error once at the end, so a partly read
// notification is never returned.
std::optional<Notification> FromJson(const Json& j, std::string& error) {
    RecordReader r(j);
    Notification n;
    n.id = static_cast<int>(r.Whole("id", 0, INT32_MIN, INT32_MAX));
    n.channel = r.Text("channel");
    n.title = r.Text("title");
    n.text = r.Text("text");
    n.smallIcon = r.Text("smallIcon");
    n.bigTextStyle = r.Flag("bigText", false);
    if (j.is_object())
        if (auto c = j.find("color"); c != j.end()) {
            // A value that is not a list of four leaves the default color without an error, while
            // a bad number inside a list of four drops the whole record.
            if (c->is_array() && c->size() == 4)
                n.color = Color(r.Channel01((*c)[0]), r.Channel01((*c)[1]), r.Channel01((*c)[2]), r.Channel01((*c)[3]));
        }
    n.fireTime = DateTime::FromMillis(r.Whole("fireTime", 0, DateTime::kMinMillis, DateTime::kMaxMillis));
    if (!r.Error().empty()) {
        error = r.Error();
        return std::nullopt;
    }
    return n;
}

std::optional<Channel> ChannelFromJson(const Json& c, std::string& error) {
    RecordReader r(c);
    Channel ch;
    ch.id = r.Text("id");
    ch.name = r.Text("name");
    ch.description = r.Text("description");
    // A missing importance becomes 2, which is Importance::Default (None is 0, Low 1, High 3). The
    // range keeps the cast inside the enumeration: a stored 4 drops the channel.
    ch.importance = static_cast<Importance>(r.Whole("importance", 2, 0, static_cast<int64_t>(Importance::High)));
    ch.enableLights = r.Flag("lights", false);
    ch.enableVibration = r.Flag("vibration", false);
    ch.canShowBadge = r.Flag("badge", false);
    ch.canBypassDnd = r.Flag("bypassDnd", false);
    ch.lockScreenPrivate = r.Flag("lockScreenPrivate", true);
    if (!r.Error().empty()) {
        error = r.Error();
        return std::nullopt;
    }
    return ch;
}

// Read fresh at every call: the store is small and another process (the next start) shares it.
State Load() {
    State s;
    auto file = StoreFile();
    std::error_code ec;
    // A first start has no file, which is normal and logs nothing. With the error code, a failed
    // lookup counts as no file instead of throwing.
    if (file.empty() || !std::filesystem::exists(file, ec)) return s;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto j = ReadJson(text.str(), &why);
    if (!j || !j->is_object()) {
        Log::Warning("Notifications: " + file.string() + " is not readable" + (why.empty() ? "" : " (" + why + ")") +
                     "; starting without notifications");
        return s;
    }
    // Returns a pointer into j, valid while j lives. A missing or mistyped list gives null and the
    // other list is still read.
    const auto list = [&](const char* key) -> const Json* {
        auto it = j->find(key);
        if (it == j->end()) return nullptr;
        if (it->is_array()) return &*it;
        Log::Warning(std::string("Notifications: \"") + key + "\" in " + file.string() + " is not a list; left out");
        return nullptr;
    };
    if (const Json* channels = list("channels"))
        for (const Json& c : *channels) {
            std::string error;
            if (auto ch = ChannelFromJson(c, error)) s.channels.push_back(std::move(*ch));
            else Log::Warning("Notifications: a channel in " + file.string() + " does not read (" + error + "); dropped");
        }
    if (const Json* pending = list("pending"))
        for (const Json& p : *pending) {
            std::string error;
            if (auto n = FromJson(p, error)) s.pending.push_back(std::move(*n));
            else Log::Warning("Notifications: a reminder in " + file.string() + " does not read (" + error + "); dropped");
        }
    return s;
}

// Writes the whole state, so a record that Load dropped disappears from the file at the next
// successful store.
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
        // The inner scope closes the stream, flushing what it still buffers, before the rename
        // below.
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
    // A known id is overwritten where it stands, so registering the same channels at each start
    // neither duplicates nor reorders them.
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (it != s.channels.end()) *it = channel;
    else s.channels.push_back(channel);
    Store(s);
}

void LocalNotificationService::Post(const Notification& notification) {
    State s = Load();
    std::erase_if(s.pending, [&](const Notification& n) { return n.id == notification.id; });
    // The search needs the list in id order, which this insertion maintains. With 3, 7, 9 pending,
    // posting 7 first erases the old 7, then finds 9 and inserts before it, giving 3, 7, 9 again.
    auto at = std::lower_bound(s.pending.begin(), s.pending.end(), notification.id,
                               [](const Notification& n, int id) { return n.id < id; });
    s.pending.insert(at, notification);
    Store(s);
}

void LocalNotificationService::CancelAll() {
    State s = Load();
    // With nothing pending the file is left untouched; otherwise it is rewritten with its channels
    // kept.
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
    // The copy must be taken before the erase below, which invalidates the iterator. The first
    // opening gets serial 1.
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
    // Stored before the callback runs, so a callback that posts the same id again loads a list
    // without the old entry, and its new one is not overwritten afterwards.
    Store(s);
    if (g_received) g_received(n);
    return true;
}

void LocalNotificationService::Reset() {
    g_opening.reset();
    g_received = nullptr;
    auto file = StoreFile();
    std::error_code ec;
    // Removes the registered channels too, since they share the file. The error code keeps a
    // missing file from throwing.
    if (!file.empty()) std::filesystem::remove(file, ec);
}

}  // namespace eng::notify
