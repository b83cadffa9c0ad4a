/*
 * Plays banner, interstitial and rewarded adverts from scripts held in one mutex-guarded state. A
 * unit must come from a factory, because its load and show events look it up in the tracked list
 * to learn whether it still exists. LoadAd and the full-screen Show calls take the next script,
 * then schedule handlers through Hop, which counts frames on the main thread. Reset starts a new
 * generation, and events queued under the old one are dropped. The last part asks a web endpoint
 * whether the request comes from the EEA and parses its reply strictly.
 */
#include "platform/services/ad_service.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/device/reachability.h"
#include "platform/device/screen.h"
#include "platform/device/settings.h"
#include "platform/services/standin_overlay.h"
#include "platform/threads/main_thread.h"
#include "platform/web/web.h"

namespace eng::ads {

namespace {

// One mutex guards all of these fields. It is not recursive, so no unit handler may be called
// while it is held: a handler that loads the next advert would lock it again.
struct State {
    std::mutex mutex;
    InitMode initMode = InitMode::NextFrame;
    int initializations = 0;
    std::vector<std::function<void()>> waitingInits;
    RequestConfiguration configuration;
    std::map<std::pair<std::string, std::string>, std::string> consent;
    std::map<UnitKind, std::deque<LoadScript>> loads;
    std::map<UnitKind, bool> alwaysFail;
    std::deque<RewardedShowScript> rewardedShows;
    std::deque<InterstitialShowScript> interstitialShows;
    std::vector<RequestRecord> requests;
    // Weak, so the list never keeps a unit alive. It stays in creation order, which Newest relies
    // on.
    std::vector<std::weak_ptr<AdUnit>> units;
    // Not cleared by Reset, so serials stay unique for the whole run.
    long long nextSerial = 0;
    long long rewardedShowCount = 0;
    // Events queued before a Reset belong to an earlier test or run and are dropped.
    unsigned generation = 0;
};

State& S() {
    static State s;
    return s;
}

// Runs `event` on the main thread `frames` frames from now: each hop through the main-thread
// queue is one frame, since work posted while the queue drains waits for the next frame.
void Hop(int frames, unsigned generation, std::function<void()> event) {
    // The lambda is mutable so that the event can be moved on into the next hop. With frames = 3
    // the posted work runs with 3, 2 and then 1, and the event fires on that third run.
    MainThread::Post([frames, generation, event = std::move(event)]() mutable {
        {
            // Checked again on each hop, so a Reset halfway through a long wait still drops the
            // event. The lock ends with this block, before the event runs, because handlers call
            // back into the service.
            std::lock_guard<std::mutex> lock(S().mutex);
            if (generation != S().generation) return;
        }
        if (frames > 1) Hop(frames - 1, generation, std::move(event));
        else event();
    });
}

AdError OfflineError() { return {"ads.standin", 2, "Network Error", "null"}; }

// The shared handle of a unit, for events that must find out whether it still exists.
template <class T>
std::weak_ptr<T> WeakOf(T* self) {
    // Finds the unit by address and shares ownership with its existing handle. A unit that was not
    // tracked, or was tracked before a Reset, yields an empty handle, and the events that use it
    // then do nothing.
    std::lock_guard<std::mutex> lock(S().mutex);
    for (auto& w : S().units)
        if (auto u = w.lock(); u.get() == self) return std::static_pointer_cast<T>(u);
    return {};
}

}  // namespace

std::string_view RatingName(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G: return "G";
        case MaxAdContentRating::PG: return "PG";
        case MaxAdContentRating::T: return "T";
        case MaxAdContentRating::MA: return "MA";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "G";
}

std::string_view UnitKindName(UnitKind kind) {
    switch (kind) {
        case UnitKind::Banner: return "banner";
        case UnitKind::Interstitial: return "interstitial";
        case UnitKind::Rewarded: return "rewarded";
    }
    return "banner";
}

std::string AdRequest::Extra(std::string_view key) const {
    // The first match wins when a key is repeated. An extra that is present with an empty value
    // looks the same as a missing one.
    for (auto& [k, v] : extras)
        if (k == key) return v;
    return {};
}

// ---------------------------------------------------------------- units

AdUnit::AdUnit(UnitKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {
    // Takes a serial only. Tracking is left to the factories, since no shared handle exists yet
    // while the constructor runs.
    std::lock_guard<std::mutex> lock(S().mutex);
    serial_ = ++S().nextSerial;
}

void AdUnit::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    // Recorded before the outcome is known, so failed and offline loads also appear in the
    // records, while a destroyed unit leaves none.
    AdService::RecordRequest(*this, request);
    // Takes the script off the queue even when the device turns out to be offline; the offline
    // case then replaces its result and error but keeps its delay in frames.
    LoadScript script = AdService::NextLoad(kind_);
    // A device without a network gets no advert, whatever was scripted.
    if (Reachability::Current() == NetworkReachability::NotReachable) {
        script.succeed = false;
        script.error = OfflineError();
    }
    // An advert loaded earlier is given up as soon as a new load starts, so the unit cannot be
    // shown until the answer arrives.
    loaded_ = false;
    std::weak_ptr<AdUnit> alive = WeakOf<AdUnit>(this);
    AdService::Schedule(script.frames, [alive, script] {
        auto unit = alive.lock();
        if (!unit || unit->destroyed_) return;
        // Set before the handler is called, so OnAdLoaded may call Show at once.
        unit->loaded_ = script.succeed;
        if (script.succeed) {
            if (unit->OnAdLoaded) unit->OnAdLoaded();
        } else if (unit->OnAdFailedToLoad) {
            unit->OnAdFailedToLoad(script.error);
        }
    });
}

void AdUnit::Destroy() {
    // Only flags change here. Events already queued still run, but they test destroyed_ and end
    // without calling a handler.
    destroyed_ = true;
    loaded_ = false;
    showing_ = false;
}

BannerView::BannerView(std::string unitId, AdPosition position)
    : AdUnit(UnitKind::Banner, std::move(unitId)), position_(position) {}

void BannerView::Show() { visible_ = true; }
void BannerView::Hide() { visible_ = false; }

float BannerView::WidthInPixels() const {
    if (destroyed_) return 0;
    // Falls back to 320 when the screen reports no width.
    return static_cast<float>(Screen::Width() > 0 ? Screen::Width() : 320);
}

// The adaptive banner's height for a portrait screen: about a sixth of its width's 320ths, kept
// within the service's 50 to 90 pixels.
float BannerView::HeightInPixels() const {
    if (destroyed_) return 0;
    // A width of 320 gives 50, 480 gives 75, and from 576 upwards the result stays at 90.
    return std::clamp(WidthInPixels() * 50.0f / 320.0f, 50.0f, 90.0f);
}

void BannerView::ClickThrough() {
    // Called directly, within this call, without passing through the main-thread queue.
    if (!destroyed_ && OnAdOpening) OnAdOpening();
}
void BannerView::ComeBack() {
    if (!destroyed_ && OnAdClosed) OnAdClosed();
}

namespace {
// How long a windowed advert runs before it pays or may be closed.
constexpr float kWindowAdvertSeconds = 5;
}  // namespace

void InterstitialAd::Show() {
    // Returns before a script is taken, so a refused show leaves the queued scripts for the next
    // real one.
    if (!IsLoaded() || showing_) return;
    showing_ = true;
    loaded_ = false;  // one load, one showing
    InterstitialShowScript script = AdService::NextInterstitialShow();
    auto weak = WeakOf(this);
    if (standin::Windowed()) {
        // In a window the advert stays up until the player closes it, once its time is over.
        AdService::Schedule(1, [weak, script] {
            auto u = weak.lock();
            if (!u || u->destroyed_) return;
            if (u->OnAdOpening) u->OnAdOpening();
            standin::ShowAdvert("Advert", kWindowAdvertSeconds, false, nullptr, [weak, script](bool) {
                // Waits one more frame so that the unit's handler runs from the main-thread queue
                // and not inside the overlay's own callback.
                AdService::Schedule(1, [weak, script] {
                    auto v = weak.lock();
                    if (!v || v->destroyed_) return;
                    // Cleared before the handler runs, so the handler already sees the unit as no
                    // longer showing.
                    v->showing_ = false;
                    if (script.failWhileOpen) {
                        if (v->OnAdFailedToLoad) v->OnAdFailedToLoad({"ads.standin", 0, "Internal error.", "null"});
                    } else if (v->OnAdClosed) {
                        v->OnAdClosed();
                    }
                });
            });
        });
        return;
    }
    AdService::Schedule(1, [weak] {
        if (auto u = weak.lock(); u && !u->destroyed_ && u->OnAdOpening) u->OnAdOpening();
    });
    // Counted from the show, with opening on frame 1: the default closeAfter of 3 closes on frame
    // 4, and 0 or less is raised to 1 and closes on frame 2. Only a weak handle is kept, so an
    // interstitial dropped while open raises no close.
    AdService::Schedule(1 + std::max(1, script.closeAfter), [weak, script] {
        auto u = weak.lock();
        if (!u || u->destroyed_) return;
        u->showing_ = false;
        if (script.failWhileOpen) {
            if (u->OnAdFailedToLoad) u->OnAdFailedToLoad({"ads.standin", 0, "Internal error.", "null"});
        } else if (u->OnAdClosed) {
            u->OnAdClosed();
        }
    });
}

void RewardedAd::Show() {
    if (destroyed_) return;
    auto weak = WeakOf(this);
    // A video already on screen is answered the same way as one that is not loaded. Neither case
    // takes a script or counts as a show.
    if (!IsLoaded() || showing_) {
        AdService::Schedule(1, [weak] {
            auto u = weak.lock();
            if (u && !u->destroyed_ && u->OnAdFailedToShow)
                u->OnAdFailedToShow({"ads.standin", 4, "The ad is not ready.", "null"});
        });
        return;
    }
    RewardedShowScript script = AdService::NextRewardedShow();
    {
        // Counted before the script's outcome is looked at, so a show scripted to fail is included
        // in RewardedShows.
        std::lock_guard<std::mutex> lock(S().mutex);
        ++S().rewardedShowCount;
    }
    // A show that fails uses up the loaded advert too; another LoadAd is needed before the next
    // try.
    loaded_ = false;
    if (script.failToShow) {
        AdService::Schedule(std::max(1, script.openFrame), [weak, script] {
            auto u = weak.lock();
            if (u && !u->destroyed_ && u->OnAdFailedToShow) u->OnAdFailedToShow(script.error);
        });
        return;
    }
    showing_ = true;
    // The service holds a video on screen until it has played out, whoever drops it meanwhile.
    std::shared_ptr<RewardedAd> held = weak.lock();
    // Both steps are at least one frame, so the close always falls after the opening. The defaults
    // open on frame 1 and close on frame 4.
    int open = std::max(1, script.openFrame);
    int close = open + std::max(1, script.closeAfter);
    AdService::Schedule(open, [weak] {
        if (auto u = weak.lock(); u && !u->destroyed_ && u->OnAdOpening) u->OnAdOpening();
    });
    // Capturing the strong handle keeps the unit alive while this event is queued, so the player
    // is still paid if the game lets go of the video. An explicit Destroy does stop the reward.
    auto reward = [held, script] {
        auto u = held;
        if (u && !u->destroyed_ && u->OnUserEarnedReward) u->OnUserEarnedReward(script.reward);
    };
    auto closed = [held] {
        auto u = held;
        if (!u || u->destroyed_) return;
        u->showing_ = false;
        if (u->OnAdClosed) u->OnAdClosed();
    };
    if (standin::Windowed()) {
        // In a window the player watches: the reward comes when the countdown is over, and the
        // video closes when they press its close button (early: no reward).
        AdService::Schedule(open, [held, reward, closed] {
            // The overlay callbacks carry the strong handle as well, so the unit lives for as long
            // as the overlay keeps them.
            auto u = held;
            if (!u || u->destroyed_) return;
            if (u->OnAdOpening) u->OnAdOpening();
            standin::ShowAdvert(
                "Rewarded video", kWindowAdvertSeconds, true, [reward] { AdService::Schedule(1, reward); },
                [closed](bool) { AdService::Schedule(1, closed); });
        });
        return;
    }
    // Must be tested before the offset is used as a number: kNoReward is INT_MIN, and the max
    // below would turn it into a reward on the opening frame.
    if (script.rewardOffset == RewardedShowScript::kNoReward) {
        AdService::Schedule(close, closed);
        return;
    }
    // The reward never comes before the video has opened; on the close's own frame it comes
    // first when scripted before the close, else after it.
    int rewardAt = std::max(open, close + script.rewardOffset);
    // With open = 1 and close = 4, an offset of -1 pays on frame 3, -10 is held at frame 1, 0 pays
    // on frame 4 and 2 pays on frame 6. The order of the two Schedule calls matters for offset 0,
    // where both events share a frame and the close is queued first.
    if (script.rewardOffset < 0) {
        AdService::Schedule(rewardAt, reward);
        AdService::Schedule(close, closed);
    } else {
        AdService::Schedule(close, closed);
        AdService::Schedule(rewardAt, reward);
    }
}

std::shared_ptr<BannerView> MakeBanner(std::string unitId, AdPosition position) {
    auto u = std::make_shared<BannerView>(std::move(unitId), position);
    // Has to happen before the unit is loaded or shown, because WeakOf searches the tracked list.
    // The caller receives the only lasting strong reference.
    AdService::Track(u);
    return u;
}
std::shared_ptr<InterstitialAd> MakeInterstitial(std::string unitId) {
    auto u = std::make_shared<InterstitialAd>(std::move(unitId));
    AdService::Track(u);
    return u;
}
std::shared_ptr<RewardedAd> MakeRewarded(std::string unitId) {
    auto u = std::make_shared<RewardedAd>(std::move(unitId));
    AdService::Track(u);
    return u;
}

// ---------------------------------------------------------------- service

void AdService::Initialize(std::function<void()> done) {
    InitMode mode;
    unsigned gen;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // Counted in each mode, including when no answer will ever come.
        ++S().initializations;
        mode = S().initMode;
        // Read under the same lock as the mode, so a Reset that slips in before the hop is posted
        // still cancels the answer.
        gen = S().generation;
        if (mode == InitMode::Manual) {
            S().waitingInits.push_back(std::move(done));
            return;
        }
    }
    if (mode == InitMode::Never || !done) return;
    Hop(1, gen, std::move(done));
}

void AdService::CompleteInitialization() {
    std::vector<std::function<void()>> waiting;
    unsigned gen;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // Swapping empties the shared list under the lock, so each waiting call is answered once
        // and later ones wait for the next CompleteInitialization.
        waiting.swap(S().waitingInits);
        gen = S().generation;
    }
    for (auto& w : waiting)
        if (w) Hop(1, gen, std::move(w));
}

void AdService::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Replaces the whole configuration. Requests already recorded hold their own copy and do not
    // change.
    S().configuration = configuration;
}

RequestConfiguration AdService::GetRequestConfiguration() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().configuration;
}

void AdService::SetMediationConsent(std::string_view network, std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Setting the same network and key again overwrites the earlier value.
    S().consent[{std::string(network), std::string(key)}] = std::string(value);
}

std::map<std::pair<std::string, std::string>, std::string> AdService::MediationConsent() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().consent;
}

void AdService::SetInitMode(InitMode mode) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Affects later Initialize calls only; those already waiting from Manual mode stay until
    // CompleteInitialization or Reset.
    S().initMode = mode;
}

int AdService::Initializations() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().initializations;
}

void AdService::ScriptLoad(UnitKind kind, LoadScript script) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().loads[kind].push_back(script);
}

void AdService::SetAlwaysFail(UnitKind kind, bool fail) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().alwaysFail[kind] = fail;
}

void AdService::ScriptRewardedShow(RewardedShowScript script) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().rewardedShows.push_back(script);
}

void AdService::ScriptInterstitialShow(InterstitialShowScript script) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().interstitialShows.push_back(script);
}

std::vector<RequestRecord> AdService::Requests() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().requests;
}

int AdService::LiveUnits(UnitKind kind) {
    std::lock_guard<std::mutex> lock(S().mutex);
    int n = 0;
    // Dropped units fail to lock and destroyed ones are skipped, even if somebody still holds
    // them. Units made before a Reset are no longer in the list.
    for (auto& w : S().units)
        if (auto u = w.lock(); u && u->Kind() == kind && !u->IsDestroyed()) ++n;
    return n;
}

std::shared_ptr<AdUnit> AdService::Newest(UnitKind kind) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Walks backwards because Track appends, so the first live match is the latest one made.
    for (auto it = S().units.rbegin(); it != S().units.rend(); ++it)
        if (auto u = it->lock(); u && u->Kind() == kind && !u->IsDestroyed()) return u;
    return nullptr;
}

long long AdService::RewardedShows() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().rewardedShowCount;
}

void AdService::Reset() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().initMode = InitMode::NextFrame;
    S().initializations = 0;
    S().waitingInits.clear();
    S().configuration = {};
    S().consent.clear();
    S().loads.clear();
    S().alwaysFail.clear();
    S().rewardedShows.clear();
    S().interstitialShows.clear();
    S().requests.clear();
    // Older unit objects live on with their owners, but lookups no longer find them, so loads they
    // start later have nobody to report to.
    S().units.clear();
    S().rewardedShowCount = 0;
    // Makes hops that are already queued stale; they notice on their next run.
    ++S().generation;
}

void AdService::Track(const std::shared_ptr<AdUnit>& unit) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Clears out expired entries so the list does not grow with each unit ever made. The order of
    // the rest is kept.
    std::erase_if(S().units, [](const std::weak_ptr<AdUnit>& w) { return w.expired(); });
    S().units.push_back(unit);
}

void AdService::Schedule(int frames, std::function<void()> event) {
    unsigned gen;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // The generation is taken when the event is scheduled, not when it runs, which is what
        // ties it to the current test or run.
        gen = S().generation;
    }
    // Zero or negative delays become one frame, so a scheduled event never runs inside the call
    // that scheduled it.
    Hop(std::max(1, frames), gen, std::move(event));
}

void AdService::RecordRequest(const AdUnit& unit, const AdRequest& request) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().requests.push_back({unit.Kind(), unit.UnitId(), request, S().configuration, unit.Serial()});
}

LoadScript AdService::NextLoad(UnitKind kind) {
    std::lock_guard<std::mutex> lock(S().mutex);
    LoadScript script;
    auto& q = S().loads[kind];
    // A queued script goes ahead of the always-fail switch, so a scripted success still succeeds
    // while the switch is on. With neither, the default script loads after one frame.
    if (!q.empty()) {
        script = q.front();
        q.pop_front();
    } else if (S().alwaysFail[kind]) {
        // Only the result changes; the delay and the "No fill." error are the script's defaults.
        script.succeed = false;
    }
    return script;
}

RewardedShowScript AdService::NextRewardedShow() {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Its default values describe the ordinary show and are used when nothing is queued.
    RewardedShowScript script;
    if (!S().rewardedShows.empty()) {
        script = S().rewardedShows.front();
        S().rewardedShows.pop_front();
    }
    return script;
}

InterstitialShowScript AdService::NextInterstitialShow() {
    std::lock_guard<std::mutex> lock(S().mutex);
    InterstitialShowScript script;
    if (!S().interstitialShows.empty()) {
        script = S().interstitialShows.front();
        S().interstitialShows.pop_front();
    }
    return script;
}

// ---------------------------------------------------------------- EEA lookup

std::shared_ptr<WebOperation> EeaStatusLookup::Request(double timeoutSeconds) {
    auto base = Settings::Get("ADS_CONSENT_URL");
    if (!base || !Web::IsWebUrl(*base)) return nullptr;
    // A copy, since trailing slashes are cut off before the path is added: a base ending in "//"
    // would otherwise give a path with repeated slashes.
    std::string url = *base;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/getconfig/pubvendors";
    return Web::Get(url, timeoutSeconds);
}

std::optional<bool> EeaStatusLookup::Answer(const WebOperation& op) {
    // An error page, a captive portal's HTML or an empty 200 is no answer: the caller asks again.
    if (!op.Succeeded()) return std::nullopt;
    // The last argument turns exceptions off, so a malformed body comes back as a discarded value
    // instead of throwing.
    auto json = nlohmann::json::parse(op.Text(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto it = json.find("is_request_in_eea_or_unknown");
    // The type is checked because get<bool> throws on anything else; a reply with 1 or "true" in
    // this field counts as no answer.
    if (it == json.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

}  // namespace eng::ads
