#pragma once
// Local stand-in for the mobile advertising service: banner, interstitial and rewarded units.
//
// It behaves like the real service as the game sees it: initialisation answers later through
// its completion, a unit loads some frames after it is asked to, a load while the device is
// offline fails with a network error, and every event (loaded, failed to load, opened, closed,
// failed to show, reward earned) arrives on the main thread through the main-thread queue, a
// whole number of frames after what caused it. Nothing is ever raised inside the call that
// caused it.
//
// What the next loads and shows do is scripted by tests and by the headless script ("ads ...").
// Without a script: initialisation answers on the next frame, every load succeeds on the next
// frame, a banner is 320 by 50 pixels, and a rewarded video opens on the next frame, pays its
// reward on its third frame on screen and closes on its fourth.
//
// The service keeps a record of what it was asked (request configuration, mediation consent,
// the extras of every ad request) so tests can check what the game sent.
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class WebOperation;

namespace ads {

enum class MaxAdContentRating { G, PG, T, MA };
std::string_view RatingName(MaxAdContentRating rating);

struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::MA;
    bool tagForChildDirectedTreatment = false;
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    // The value of an extra; empty when the request has none of that key.
    std::string Extra(std::string_view key) const;
};

struct AdError {
    std::string domain;
    int code = 0;
    std::string message;
    std::string cause;
};

struct Reward {
    double amount = 0;
    std::string type;
};

enum class AdPosition { Top, Bottom };
enum class UnitKind { Banner, Interstitial, Rewarded };
std::string_view UnitKindName(UnitKind kind);

// What became of one ad request, as the service records it.
struct RequestRecord {
    UnitKind kind;
    std::string unitId;
    AdRequest request;
    RequestConfiguration configuration;  // the configuration in force when the request went out
    long long serial = 0;                // of the unit that sent it
};

// State and events shared by the three kinds of unit. Handlers run on the main thread; a
// handler left empty is simply not called.
class AdUnit {
public:
    explicit AdUnit(UnitKind kind, std::string unitId);
    virtual ~AdUnit() = default;

    UnitKind Kind() const { return kind_; }
    const std::string& UnitId() const { return unitId_; }
    long long Serial() const { return serial_; }

    // Asks for an advert; answered by OnAdLoaded or OnAdFailedToLoad some frames later.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // After Destroy no event of this unit is raised any more.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    std::function<void()> OnAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;

protected:
    friend class AdService;
    UnitKind kind_;
    std::string unitId_;
    long long serial_;
    bool loaded_ = false;
    bool destroyed_ = false;
    bool showing_ = false;
};

class BannerView final : public AdUnit {
public:
    BannerView(std::string unitId, AdPosition position);
    void Show();
    void Hide();
    void SetPosition(AdPosition position) { position_ = position; }
    bool IsVisible() const { return visible_ && !destroyed_; }
    AdPosition Position() const { return position_; }
    float HeightInPixels() const;
    float WidthInPixels() const;
    // The player taps the banner (opened) and comes back from it (closed).
    void ClickThrough();
    void ComeBack();

private:
    AdPosition position_;
    bool visible_ = true;  // a new view shows itself until hidden, as the real one does
};

class InterstitialAd final : public AdUnit {
public:
    explicit InterstitialAd(std::string unitId) : AdUnit(UnitKind::Interstitial, std::move(unitId)) {}
    // Shows a loaded advert: opened, then closed after the scripted number of frames (or a
    // failure while open, when so scripted). A unit that is not loaded does nothing.
    void Show();
    bool IsShowing() const { return showing_ && !destroyed_; }
};

class RewardedAd final : public AdUnit {
public:
    explicit RewardedAd(std::string unitId) : AdUnit(UnitKind::Rewarded, std::move(unitId)) {}
    // Shows a loaded video as the next show script says. A video that is not loaded fails to
    // show on the next frame.
    void Show();
    bool IsShowing() const { return showing_ && !destroyed_; }

    std::function<void(const AdError&)> OnAdFailedToShow;
    std::function<void(const Reward&)> OnUserEarnedReward;
};

// How a load ends.
struct LoadScript {
    bool succeed = true;
    int frames = 1;  // after the request; at least 1
    AdError error{"ads.standin", 3, "No fill.", "null"};
};

// How a rewarded video plays once shown. Frames count from the show: the video opens on frame
// `openFrame`, closes `closeAfter` frames after opening, and pays its reward `rewardOffset`
// frames after the close (negative: before it). A reward that never comes has kNoReward.
struct RewardedShowScript {
    static constexpr int kNoReward = INT_MIN;
    bool failToShow = false;
    int openFrame = 1;
    int closeAfter = 3;
    int rewardOffset = -1;
    Reward reward{1, "coins"};
    AdError error{"ads.standin", 1, "The ad could not be shown.", "null"};
};

// How an interstitial plays once shown.
struct InterstitialShowScript {
    int closeAfter = 3;     // frames after opening
    bool failWhileOpen = false;  // a load failure arrives in place of the close
};

enum class InitMode { NextFrame, Never, Manual };

class AdService {
public:
    // Starts the service; `done` runs on the main thread when it is ready (as scripted).
    // Every call answers on its own.
    static void Initialize(std::function<void()> done);
    // Manual mode: answers the initialisations waiting so far.
    static void CompleteInitialization();
    static void SetRequestConfiguration(const RequestConfiguration& configuration);
    static RequestConfiguration GetRequestConfiguration();
    // A mediation network's consent setting (network, key) = value.
    static void SetMediationConsent(std::string_view network, std::string_view key, std::string_view value);
    static std::map<std::pair<std::string, std::string>, std::string> MediationConsent();

    // ---- scripting and tests
    static void SetInitMode(InitMode mode);
    static int Initializations();  // calls of Initialize so far
    // Queues how the next loads of that kind end; without a queued script a load succeeds.
    static void ScriptLoad(UnitKind kind, LoadScript script);
    // Every load of that kind fails until this is called again with false.
    static void SetAlwaysFail(UnitKind kind, bool fail);
    static void ScriptRewardedShow(RewardedShowScript script);
    static void ScriptInterstitialShow(InterstitialShowScript script);
    static std::vector<RequestRecord> Requests();
    // Units made and not destroyed, of that kind.
    static int LiveUnits(UnitKind kind);
    // The newest live unit of that kind; null when none.
    static std::shared_ptr<AdUnit> Newest(UnitKind kind);
    static long long RewardedShows();
    // Forgets scripts, records and pending events; units made earlier raise nothing more.
    static void Reset();

    // ---- for the units
    static void Track(const std::shared_ptr<AdUnit>& unit);
    static void Schedule(int frames, std::function<void()> event);
    static void RecordRequest(const AdUnit& unit, const AdRequest& request);
    static LoadScript NextLoad(UnitKind kind);
    static RewardedShowScript NextRewardedShow();
    static InterstitialShowScript NextInterstitialShow();
};

// Factories: units are shared so that an event already queued finds out that its unit was
// destroyed or dropped.
std::shared_ptr<BannerView> MakeBanner(std::string unitId, AdPosition position);
std::shared_ptr<InterstitialAd> MakeInterstitial(std::string unitId);
std::shared_ptr<RewardedAd> MakeRewarded(std::string unitId);

// The ad network's answer to whether this device is in the European Economic Area (or its place
// is unknown), asked over the web layer. The endpoint's address is the setting
// "ADS_CONSENT_URL" (for example "http://127.0.0.1:8770"); the path "/getconfig/pubvendors" is
// added to it.
class EeaStatusLookup {
public:
    // Starts the request; null when the setting is missing or is not an http(s) address.
    static std::shared_ptr<WebOperation> Request(double timeoutSeconds = 10);
    // The answer of a finished request; none for a transport or HTTP error, a body that is not
    // JSON, or a reply without the boolean "is_request_in_eea_or_unknown".
    static std::optional<bool> Answer(const WebOperation& op);
};

}  // namespace ads
}  // namespace eng
