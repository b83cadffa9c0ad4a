/*
 * Publish, fetch, activate and read form a chain over one lock-guarded State. Publish edits the
 * published table on disk or in memory, FetchAsync copies that table into a waiting slot from a
 * worker job, ActivateFetched swaps the slot in as the active table, and GetValue looks there
 * before the defaults. A published change therefore stays invisible to GetValue until a fetch and
 * an activation have both happened. The mutex is not recursive, so the helpers that take a State
 * expect it to be held already, and callbacks run after it is released.
 */
#include "platform/services/remote_config.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data/json_read.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/services/service_worker.h"
#include "platform/time/clock.h"

namespace eng {

namespace {

using Table = std::map<std::string, std::string>;

constexpr const char* kPublishedFile = "remote_config.json";
constexpr const char* kActiveFile = "remote_config_active.json";

// The single shared record; every field is read and written under its mutex. haveFetched is kept
// apart from the fetched table because an empty published set is a valid result, and activating it
// must still replace the active values.
struct State {
    std::mutex mutex;
    Table defaults;
    Table fetched;
    bool haveFetched = false;
    Table active;
    bool activeLoaded = false;
    std::filesystem::path activeFolder;  // folder the active set was loaded from
    Table publishedInMemory;             // used when there is no data folder
    RemoteFetchMode mode = RemoteFetchMode::Succeed;
    double throttleSeconds = 3600;
    // Set to Pending explicitly because the struct's own default is Success, which would claim a
    // fetch that has not happened.
    RemoteFetchInfo info{RemoteFetchStatus::Pending};
};

State& S() {
    static State s;
    return s;
}

// Strings lose their JSON quotes and other values keep their JSON spelling: "abc" gives abc, 5
// gives 5, true gives true, and a nested object gives its compact JSON text.
std::string ValueText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

// Reads a JSON object of key to value; false when the file exists but is not one.
bool ReadTable(const std::filesystem::path& file, Table& out, std::string& error) {
    // Cleared before anything can return, so a missing file and a rejected one both leave an empty
    // table.
    out.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // nothing published yet
    std::stringstream ss;
    ss << in.rdbuf();
    auto read = ReadJsonSorted(ss.str());
    nlohmann::json j = read ? std::move(*read) : nlohmann::json();
    if (!read || !j.is_object()) {
        error = "'" + file.filename().string() + "' is not a JSON object of key to value";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = ValueText(it.value());
    return true;
}

// Writes a temporary file beside the target and renames it over, so a failed write leaves the
// previous file in place. Values are stored as JSON strings: a hand-written 5 comes back as "5"
// after a rewrite, which ValueText reads as the same text.
bool WriteTable(const std::filesystem::path& file, const Table& table) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : table) j[k] = v;
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename, which can fail on Windows while the
        // file is open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // The replace handler substitutes invalid UTF-8 in a key or value; the default handler
        // would throw here.
        out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

// The published set as the server would answer it; caller holds the lock.
bool ReadPublished(State& s, const std::filesystem::path& folder, Table& out, std::string& error) {
    if (folder.empty()) {
        out = s.publishedInMemory;
        return true;
    }
    return ReadTable(folder / kPublishedFile, out, error);
}

// Loads the kept values on first use and again whenever the data folder differs from the one they
// came from. The caller holds the lock.
void EnsureActiveLoaded(State& s) {
    std::filesystem::path folder = Application::PersistentDataPath();
    if (s.activeLoaded && s.activeFolder == folder) return;
    // Marked as loaded before the read, so a file that does not parse is warned about once and not
    // on each GetValue.
    s.activeLoaded = true;
    s.activeFolder = folder;
    s.active.clear();
    if (folder.empty()) return;
    std::string error;
    if (!ReadTable(folder / kActiveFile, s.active, error)) {
        Log::Warning("RemoteConfig: ignoring the kept values: " + error);
        s.active.clear();
    }
}

}  // namespace

// Replaces the whole set instead of merging into it; when a key appears twice in the list, the
// later entry wins.
void RemoteConfigService::SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.defaults.clear();
    for (const auto& [k, v] : defaults) s.defaults[k] = v;
}

// Decides under the lock whether the request can be answered from the recorded status, otherwise
// marks it Pending and queues a read. Either way the callback goes through RunOnWorker and is not
// called from inside this function.
void RemoteConfigService::FetchAsync(double cacheAgeSeconds, std::function<void(RemoteFetchOutcome)> done) {
    State& s = S();
    DateTime now = Clock::Current().UtcNow();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // With a throttle of 3600 seconds recorded at time T, a call at T+100 s is refused even if
        // the scripted mode has since changed, and a call at T+3600 s goes through.
        bool throttled = s.info.lastFetchStatus == RemoteFetchStatus::Failure &&
                         s.info.lastFetchFailureReason == RemoteFailureReason::Throttled &&
                         now < s.info.throttledEndTime;
        // With a cache age of 600, a success 599 s old is answered as Completed without reading,
        // and one 600 s old is read again. A Pending status is not fresh, so a second call during
        // a running fetch starts its own read.
        bool fresh = cacheAgeSeconds > 0 && s.info.lastFetchStatus == RemoteFetchStatus::Success &&
                     (now - s.info.fetchTime).TotalSeconds() < cacheAgeSeconds;
        if (throttled || fresh) {
            RemoteFetchOutcome outcome = throttled ? RemoteFetchOutcome::Faulted : RemoteFetchOutcome::Completed;
            services::RunOnWorker([outcome, done = std::move(done)] {
                if (done) done(outcome);
            });
            return;
        }
        s.info.lastFetchStatus = RemoteFetchStatus::Pending;
    }
    // read where the data lives now: the worker must not reach into the engine, which may be
    // shutting down by the time it runs
    std::filesystem::path folder = Application::PersistentDataPath();
    services::RunOnWorker([folder, done = std::move(done)] {
        State& s = S();
        RemoteFetchOutcome outcome = RemoteFetchOutcome::Completed;
        {
            // Held across the file read as well, so Publish cannot change the file midway and Info
            // does not see a half-updated status.
            std::lock_guard<std::mutex> lock(s.mutex);
            DateTime at = Clock::Current().UtcNow();
            Table published;
            std::string error;
            // The mode is taken when the job runs, not when FetchAsync was called. Working on a
            // copy lets an unreadable file fail this one fetch while the scripted mode stays as
            // set.
            RemoteFetchMode mode = s.mode;
            if (mode == RemoteFetchMode::Succeed && !ReadPublished(s, folder, published, error)) {
                Log::Warning("RemoteConfig: fetch failed: " + error);
                mode = RemoteFetchMode::Fail;
            }
            switch (mode) {
                case RemoteFetchMode::Succeed:
                    // Replaces an earlier set that was fetched but not activated. The other
                    // outcomes leave that set alone, so it can still be activated after a failed
                    // fetch.
                    s.fetched = std::move(published);
                    s.haveFetched = true;
                    s.info.lastFetchStatus = RemoteFetchStatus::Success;
                    s.info.lastFetchFailureReason = RemoteFailureReason::None;
                    s.info.fetchTime = at;
                    outcome = RemoteFetchOutcome::Completed;
                    break;
                case RemoteFetchMode::Fail:
                    s.info.lastFetchStatus = RemoteFetchStatus::Failure;
                    s.info.lastFetchFailureReason = RemoteFailureReason::Error;
                    outcome = RemoteFetchOutcome::Faulted;
                    break;
                case RemoteFetchMode::Throttle:
                    s.info.lastFetchStatus = RemoteFetchStatus::Failure;
                    s.info.lastFetchFailureReason = RemoteFailureReason::Throttled;
                    s.info.throttledEndTime = at + TimeSpan::FromSeconds(s.throttleSeconds);
                    outcome = RemoteFetchOutcome::Faulted;
                    break;
                // A cancelled fetch is recorded as Failure with reason None, which tells it apart
                // from Error and Throttled in Info.
                case RemoteFetchMode::Cancel:
                    s.info.lastFetchStatus = RemoteFetchStatus::Failure;
                    s.info.lastFetchFailureReason = RemoteFailureReason::None;
                    outcome = RemoteFetchOutcome::Cancelled;
                    break;
            }
        }
        // Called after the lock is released, because a callback that calls ActivateFetched or
        // GetValue would otherwise deadlock on the same mutex.
        if (done) done(outcome);
    });
}

// Uses up the fetched set: a second call without a new successful fetch returns at once and
// changes nothing.
void RemoteConfigService::ActivateFetched() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.haveFetched) return;
    // Records the current folder as loaded before the swap. Without it the next GetValue could
    // reload from disk and drop the new values, for example when there is no folder or the write
    // below fails.
    EnsureActiveLoaded(s);
    // The set is replaced whole, so a key that is absent from the new one falls back to its
    // default.
    s.active = std::move(s.fetched);
    s.fetched.clear();
    s.haveFetched = false;
    std::filesystem::path folder = Application::PersistentDataPath();
    if (!folder.empty() && !WriteTable(folder / kActiveFile, s.active))
        Log::Warning("RemoteConfig: could not keep the activated values");
}

std::optional<std::string> RemoteConfigService::GetValue(std::string_view key) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    EnsureActiveLoaded(s);
    std::string k(key);
    if (auto it = s.active.find(k); it != s.active.end()) return it->second;
    if (auto it = s.defaults.find(k); it != s.defaults.end()) return it->second;
    return std::nullopt;
}

RemoteFetchInfo RemoteConfigService::Info() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.info;
}

void RemoteConfigService::SetFetchMode(RemoteFetchMode mode) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = mode;
}

// Applies to throttles recorded from now on; an end time already stored in the info does not move.
void RemoteConfigService::SetThrottleSeconds(double seconds) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.throttleSeconds = seconds;
}

void RemoteConfigService::Publish(std::string_view key, std::string_view value) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::filesystem::path folder = Application::PersistentDataPath();
    if (folder.empty()) {
        s.publishedInMemory[std::string(key)] = std::string(value);
        return;
    }
    Table t;
    std::string error;
    std::filesystem::path file = folder / kPublishedFile;
    if (!ReadTable(file, t, error)) {
        // the file holds someone's hand edits: move it aside rather than write over it
        std::filesystem::path aside = file;
        aside += ".unreadable";
        // Looks for a free name, trying .unreadable, then .unreadable-1, .unreadable-2 and so on,
        // since a rename onto an existing file could replace an earlier copy.
        for (int i = 1; std::filesystem::exists(aside); ++i) {
            aside = file;
            aside += ".unreadable-" + std::to_string(i);
        }
        std::error_code ec;
        std::filesystem::rename(file, aside, ec);
        // If the file cannot be moved, the new value is dropped and the file stays as it was.
        if (ec) {
            Log::Error("RemoteConfig: " + error + "; not replaced, and it could not be moved aside");
            return;
        }
        Log::Warning("RemoteConfig: " + error + "; kept it as " + aside.string() + " and started a new one");
        t.clear();
    }
    t[std::string(key)] = std::string(value);
    if (!WriteTable(folder / kPublishedFile, t)) Log::Warning("RemoteConfig: could not write the published values");
}

void RemoteConfigService::Unpublish(std::string_view key) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::filesystem::path folder = Application::PersistentDataPath();
    if (folder.empty()) {
        s.publishedInMemory.erase(std::string(key));
        return;
    }
    Table t;
    std::string error;
    // Rewrites the file only when the key was in it. Unlike Publish, it leaves a file that does
    // not parse where it is.
    if (ReadTable(folder / kPublishedFile, t, error) && t.erase(std::string(key)))
        WriteTable(folder / kPublishedFile, t);
}

std::string RemoteConfigService::CheckPublished() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::filesystem::path folder = Application::PersistentDataPath();
    if (folder.empty()) return {};
    Table t;
    std::string error;
    if (ReadTable(folder / kPublishedFile, t, error)) return {};
    return (folder / kPublishedFile).string() + " does not parse: the published values in it are not used";
}

std::map<std::string, std::string> RemoteConfigService::Published() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Table t;
    std::string error;
    ReadPublished(s, Application::PersistentDataPath(), t, error);
    return t;
}

void RemoteConfigService::WaitIdle() { services::WaitIdle(); }

void RemoteConfigService::Reset() {
    // Must come before the lock: a fetch job needs the mutex to finish, so waiting while holding
    // it would deadlock. It also keeps a running fetch from writing into the state after it is
    // cleared.
    services::WaitIdle();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.defaults.clear();
    s.fetched.clear();
    s.haveFetched = false;
    s.active.clear();
    // The next GetValue reads the kept file again, so values activated earlier in the same data
    // folder return after a reset.
    s.activeLoaded = false;
    s.activeFolder.clear();
    s.publishedInMemory.clear();
    s.mode = RemoteFetchMode::Succeed;
    s.throttleSeconds = 3600;
    s.info = RemoteFetchInfo{RemoteFetchStatus::Pending};
}

}  // namespace eng
