/*
 * Sends level records to a remote store and hands the loaded ones to event handlers. Each
 * operation is a coroutine started on an engine object that GetRunner finds or creates: it builds
 * a request, waits for the transfer and then acts on the reply. Two shared values show the
 * progress, a count of unanswered requests and a flag for a running download, and both are held by
 * scope objects so that they are restored on each way out. Without an engine nothing is sent.
 */
#include "leveldata/TKDataStore.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/studio/MWPHPRequest.h"
#include "platform/core/engine.h"
#include "platform/device/settings.h"
#include "platform/log/log.h"

using Morrowick::Network::MWPHPRequest;

namespace {

// The value of the "t" parameter by which the store tells tiles from segments.
const char* Kind(bool isTile) { return isTile ? "1" : "0"; }

// Both tests are needed: a transfer can complete without an error and still bring an answer that
// is not a success.
bool Succeeded(MWPHPRequest& request) {
    return !request.DidErrorOccur() && request.ResponseType == MWPHPRequest::PHPResponseType::success;
}

// Counts a request from its sending until its reply, or until its routine is stopped.
class InFlight {
public:
    InFlight() { ++TKDataStore::RequestsInProgress; }
    // Does the counting down when the routine is destroyed while still waiting; after a reply it
    // finds counted_ cleared and changes nothing.
    ~InFlight() { Answered(); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    void Answered() {
        // Counts down once at most. The routines call this right after the transfer, so the
        // handlers they run next no longer see this request in the count.
        if (counted_) --TKDataStore::RequestsInProgress;
        counted_ = false;
    }

private:
    bool counted_ = true;
};

// Clears the download flag however the download ends.
struct DownloadFlag {
    DownloadFlag() { TKDataStore::IsDownloadingNewData = true; }
    ~DownloadFlag() { TKDataStore::IsDownloadingNewData = false; }
    DownloadFlag(const DownloadFlag&) = delete;
    DownloadFlag& operator=(const DownloadFlag&) = delete;
};

using Records = std::vector<std::pair<std::string, std::string>>;

// The records of fR.t or fR.s: an object mapping names to object texts. A missing member holds
// none; anything else is a malformed reply.
bool ReadRecords(const nlohmann::ordered_json& fR, const char* key, Records& out, std::string& error) {
    // On a value that is not an object, such as a null fR, find gives end(), so that case also
    // reads as no records.
    auto it = fR.find(key);
    if (it == fR.end() || it->is_null()) return true;
    if (!it->is_object()) {
        error = std::string("fR.") + key + " is not an object";
        return false;
    }
    for (auto& [name, text] : it->items()) {
        if (!text.is_string()) {
            error = std::string("fR.") + key + "." + name + " is not a text";
            return false;
        }
        // Records keep the order of the reply. After a failure out may hold the ones read so far,
        // so the caller must discard it.
        out.emplace_back(name, text.get<std::string>());
    }
    return true;
}

bool IsLoopbackHost(std::string_view url) {
    size_t start = url.find("://");
    if (start == std::string_view::npos) return false;
    std::string_view rest = url.substr(start + 3);
    // The host must be followed by the end, a port or a path: localhost:8080 matches, localhost2
    // does not.
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"})
        if (rest.starts_with(host) &&
            (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/'))
            return true;
    return false;
}

}  // namespace

// ------------------------------------------------------------------ runner and instance

TKDataStore::AsyncRunner* TKDataStore::AsyncRunner::GetRunner() {
    // An existing runner is reused, so requests share one engine object. The result is null when
    // no engine exists, which callers have to check.
    if (auto* r = Runner.Get()) return r;
    if (!eng::Engine::Exists()) return nullptr;
    eng::GameObject* go = eng::CreateGameObject("AsyncRunner");
    // Requests in progress run as coroutines of this object, so it has to outlast a change of
    // scene.
    eng::DontDestroyOnLoad(go);
    Runner = go->AddComponent<AsyncRunner>();
    return Runner.Get();
}

TKDataStore* TKDataStore::Instance() {
    static TKDataStore* instance = new TKDataStore();  // lives for the rest of the process
    return instance;
}

std::string TKDataStore::BaseURL() {
    // The address is read again for each request, but each message is logged once per process.
    static bool warnedMissing = false, warnedPlain = false;
    auto url = eng::Settings::Get(kBaseUrlSetting);
    if (!url) {
        if (!warnedMissing) eng::Log::Error("TKDataStore: the setting LEVELSTORE_URL is not set; the level store cannot be reached");
        warnedMissing = true;
        // The caller still builds its request with this empty address.
        return {};
    }
    // the access token travels in the address: over plain http it is readable on the way
    if (!warnedPlain && url->starts_with("http://") && !IsLoopbackHost(*url)) {
        eng::Log::Warning("TKDataStore: the level store is reached over plain http; its access token is not protected");
        warnedPlain = true;
    }
    return *url;
}

void TKDataStore::Start(eng::Routine routine) {
    AsyncRunner* runner = AsyncRunner::GetRunner();
    if (!runner) {
        eng::Log::Error("TKDataStore: no engine runs, the request is dropped");
        return;
    }
    runner->StartCoroutine(std::move(routine));
}

// ------------------------------------------------------------------ operations

void TKDataStore::Add(std::string name, std::string recordText, bool isTile, AddDone done) {
    if (!AsyncRunner::GetRunner()) {
        // Start drops this routine, so it gets an empty callback and the caller's done is called
        // here instead.
        Start(AsyncAdd(std::move(name), std::move(recordText), isTile, {}));  // logs the drop
        if (done) done(false);
        return;
    }
    Start(AsyncAdd(std::move(name), std::move(recordText), isTile, std::move(done)));
}

void TKDataStore::Load() {
    eng::Log::Info("Load");
    // The flag stays set while the handlers run, so a Load called from one of them does nothing.
    if (IsDownloadingNewData) return;
    Start(AsyncLoad());
}

void TKDataStore::Rename(std::string oldName, std::string newName, bool isTile) {
    Start(AsyncRename(std::move(oldName), std::move(newName), isTile));
}

void TKDataStore::Delete(std::string name, bool isTile) { Start(AsyncDelete(std::move(name), isTile)); }

// ------------------------------------------------------------------ routines

eng::Routine TKDataStore::AsyncAdd(std::string name, std::string recordText, bool isTile, AddDone done) {
    // The strings are taken by value because the routine outlives the call that started it;
    // references could dangle once it waits.
    auto request = std::make_shared<MWPHPRequest>(BaseURL(), "level/add");
    request->AddKeyValue("n", name);
    request->AddKeyValue("d", recordText);
    request->AddKeyValue("t", Kind(isTile));
    InFlight inFlight;
    eng::Routine transfer = request->PerformRequest(true);
    co_await transfer;
    inFlight.Answered();
    if (Succeeded(*request)) {
        eng::Log::Info(std::string("Successfully updated ") + (isTile ? "tile: " : "segment: ") + name);
        // A finished request calls done once, here or at the end. If the routine is stopped while
        // waiting, done is not called.
        if (done) done(true);
        co_return;
    }
    // A transfer error takes precedence; otherwise the reason names the kind of answer the store
    // gave.
    std::string reason = request->DidErrorOccur()
                             ? request->Error()
                             : "the store answered " + std::string(MWPHPRequest::ResponseTypeName(request->ResponseType));
    eng::Log::Error(std::string("TKDataStore: the store did not take ") + (isTile ? "tile " : "segment ") + name + ": " +
                    reason);
    // Subscribers hear of the failure before the caller's own callback does.
    OnAddFailed.Invoke(name, isTile, reason);
    if (done) done(false);
}

eng::Routine TKDataStore::AsyncDelete(std::string name, bool isTile) {
    auto request = std::make_shared<MWPHPRequest>(BaseURL(), "level/delete");
    request->AddKeyValue("n", name);
    request->AddKeyValue("t", Kind(isTile));
    InFlight inFlight;
    eng::Routine transfer = request->PerformRequest(true);
    co_await transfer;
    inFlight.Answered();
    // Only a success is announced; otherwise the routine ends without an event.
    if (Succeeded(*request)) OnDeleteResponse.Invoke(name, isTile);
}

eng::Routine TKDataStore::AsyncRename(std::string oldName, std::string newName, bool isTile) {
    auto request = std::make_shared<MWPHPRequest>(BaseURL(), "level/rename");
    // Here "n" carries the new name and "o" the one the record is stored under so far.
    request->AddKeyValue("o", oldName);
    request->AddKeyValue("n", newName);
    request->AddKeyValue("t", Kind(isTile));
    InFlight inFlight;
    eng::Routine transfer = request->PerformRequest(true);
    co_await transfer;
    inFlight.Answered();
    if (Succeeded(*request)) OnRenameSuccess.Invoke(oldName, newName, isTile);
}

eng::Routine TKDataStore::AsyncLoad() {
    eng::Log::Info("_Async_Load");
    // Declared first and so destroyed last: the flag covers the transfer, the check of the reply
    // and the handlers.
    DownloadFlag downloading;
    auto request = std::make_shared<MWPHPRequest>(BaseURL(), "level/loadAll");
    InFlight inFlight;
    eng::Routine transfer = request->PerformRequest(true);
    co_await transfer;
    inFlight.Answered();
    if (!Succeeded(*request)) co_return;

    // Check the whole reply before handing anything out, so a malformed one applies nothing.
    Records tiles, segments;
    std::string error;
    const auto& fR = request->JSONData["fR"];
    if (!ReadRecords(fR, "t", tiles, error) || !ReadRecords(fR, "s", segments, error)) {
        eng::Log::Error("TKDataStore: the level/loadAll reply is malformed: " + error);
        co_return;
    }
    bool handled = true;
    try {
        // All tiles go out before the first segment. If the second of three tiles throws, the
        // first stays applied, while the third and all segments are not delivered.
        for (auto& [name, text] : tiles) OnTileLoad.Invoke(name, text);
        for (auto& [name, text] : segments) OnSegmentLoad.Invoke(name, text);
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("TKDataStore: a level record handler failed: ") + e.what());
        handled = false;
    }
    // Reached with handled set only when no handler threw; nothing is written at this point.
    if (handled) eng::Log::Info("SAVING");
}
