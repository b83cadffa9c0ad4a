#pragma once
// Local stand-in for the remote-configuration service.
//
// Published values live in "remote_config.json" in the data folder: one JSON object of key to
// value (numbers or texts), so a person can change a tuning value between runs without a rebuild.
// A fetch reads that file on a worker thread and keeps what it read until ActivateFetched makes
// it the active set; the active set is kept in "remote_config_active.json" so that a later start
// offline still sees it. Values answer active first, then the defaults.
//
// The outcome of a fetch is scripted: success (the default), failure, throttled or cancelled.
// Thread-safe.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/time/datetime.h"

namespace eng {

// How the fetch task ended.
enum class RemoteFetchOutcome { Completed, Faulted, Cancelled };
// What the service says about its last fetch.
enum class RemoteFetchStatus { Success, Failure, Pending };
enum class RemoteFailureReason { None, Throttled, Error };

struct RemoteFetchInfo {
    RemoteFetchStatus lastFetchStatus = RemoteFetchStatus::Success;
    RemoteFailureReason lastFetchFailureReason = RemoteFailureReason::None;
    DateTime fetchTime = DateTime::UnixEpoch();      // UTC of the last successful fetch
    DateTime throttledEndTime = DateTime::UnixEpoch();  // UTC until which fetching is refused
};

enum class RemoteFetchMode { Succeed, Fail, Throttle, Cancel };

class RemoteConfigService {
public:
    static void SetDefaults(const std::vector<std::pair<std::string, std::string>>& defaults);
    // Starts a fetch; `done` runs on a worker thread when it ends. A fetch while throttled ends
    // at once as throttled. cacheAgeSeconds 0 always asks the server.
    static void FetchAsync(double cacheAgeSeconds, std::function<void(RemoteFetchOutcome)> done);
    // Makes the last fetched values the active ones (and keeps them for later starts).
    static void ActivateFetched();
    // The value of a key as text; none when neither an active value nor a default exists.
    static std::optional<std::string> GetValue(std::string_view key);
    static RemoteFetchInfo Info();

    // ---- scripting and tests
    static void SetFetchMode(RemoteFetchMode mode);
    static void SetThrottleSeconds(double seconds);  // length of a throttle; 3600 unless set
    // Writes a published value into the data folder's file (in memory without a data folder). A
    // file that does not parse is renamed to remote_config.json.unreadable first, never lost.
    static void Publish(std::string_view key, std::string_view value);
    static void Unpublish(std::string_view key);
    static std::map<std::string, std::string> Published();
    // Empty when the data folder's published file parses or is absent; else why, naming it.
    static std::string CheckPublished();
    // Waits for fetches in flight to finish their worker part.
    static void WaitIdle();
    // Forgets defaults, fetched and active values, mode and status (not the files).
    static void Reset();
};

}  // namespace eng
