/*
 * Lets a host script steer the simulated advert and purchase services and open the more-games
 * screen. Each handler receives the words after its command name and a run flag. It checks the
 * words first and returns a usage text when they do not fit; an empty string means accepted. Only
 * with run set does it act, so the same code serves to check a script line without side effects.
 * New branches must keep that order.
 */
#include "services/ServicesCommands.h"

#include <string>
#include <vector>

#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/services/ad_service.h"
#include "platform/services/purchase_service.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"
#include "menus/MenuMain.h"
#include "menus/MenuManager.h"
#include "services/IAPPurchaser.h"
#include "services/VTInterstitial.h"
#include "services/VTRewarded.h"
#include "services/VantrelAdManager.h"
#include "services/VideoRewardManager.h"

namespace Vantrel::GameEngine {

namespace {

using Args = std::vector<std::string>;
using eng::ads::AdService;
using eng::ads::UnitKind;

// On an unknown word kind is left unset, so callers may read it only after a true result.
bool KindOf(const std::string& word, UnitKind& kind) {
    if (word == "banner") kind = UnitKind::Banner;
    else if (word == "interstitial") kind = UnitKind::Interstitial;
    else if (word == "rewarded") kind = UnitKind::Rewarded;
    else return false;
    return true;
}

const char* kAdsUsage =
    "ads takes init next|never|manual|complete, create, load banner|interstitial|rewarded ok|fail [FRAMES], "
    "fail banner|interstitial|rewarded on|off, video reward OFFSET [CLOSE], video noreward [CLOSE], "
    "video failshow, watch REWARDTYPE, interstitial, or state";

// Branches are told apart by word count and first word, and a line that fits none of them falls
// through to the usage text at the end.
std::string Ads(const Args& a, bool run) {
    if (a.size() == 2 && a[0] == "init") {
        if (a[1] == "complete") {
            if (run) AdService::CompleteInitialization();
            return {};
        }
        eng::ads::InitMode mode;
        if (a[1] == "next") mode = eng::ads::InitMode::NextFrame;
        else if (a[1] == "never") mode = eng::ads::InitMode::Never;
        else if (a[1] == "manual") mode = eng::ads::InitMode::Manual;
        else return kAdsUsage;
        if (run) AdService::SetInitMode(mode);
        return {};
    }
    if (a.size() == 1 && a[0] == "create") {
        if (run) PluginInterface::AdsInstance()->Create();
        return {};
    }
    UnitKind kind;
    if ((a.size() == 3 || a.size() == 4) && a[0] == "load" && KindOf(a[1], kind) && (a[2] == "ok" || a[2] == "fail")) {
        eng::ads::LoadScript s;
        s.succeed = a[2] == "ok";
        // FRAMES is optional, and without it the script keeps its default. A given value must be a
        // whole number of at least 1, so "load banner ok 0" is refused.
        if (a.size() == 4 && (!eng::TryParseInt(a[3], s.frames) || s.frames < 1)) return kAdsUsage;
        if (run) AdService::ScriptLoad(kind, s);
        return {};
    }
    if (a.size() == 3 && a[0] == "fail" && KindOf(a[1], kind) && (a[2] == "on" || a[2] == "off")) {
        if (run) AdService::SetAlwaysFail(kind, a[2] == "on");
        return {};
    }
    if (a.size() >= 2 && a[0] == "video") {
        eng::ads::RewardedShowScript s;
        // The index of the optional CLOSE word; 0 means the form has none, as word 0 is always
        // "video". In "video reward 3 5" the offset is 3 and closeAt is 3, so the second number,
        // 5, becomes closeAfter. In "video reward 3" there is no word at that index and the
        // default stays.
        size_t closeAt = 0;
        if (a[1] == "failshow" && a.size() == 2) s.failToShow = true;
        else if (a[1] == "noreward" && a.size() <= 3) {
            s.rewardOffset = eng::ads::RewardedShowScript::kNoReward;
            closeAt = 2;
        } else if (a[1] == "reward" && (a.size() == 3 || a.size() == 4) && eng::TryParseInt(a[2], s.rewardOffset)) {
            closeAt = 3;
        } else {
            return kAdsUsage;
        }
        if (closeAt && a.size() > closeAt && (!eng::TryParseInt(a[closeAt], s.closeAfter) || s.closeAfter < 1))
            return kAdsUsage;
        if (run) AdService::ScriptRewardedShow(s);
        return {};
    }
    if (a.size() == 2 && a[0] == "watch") {
        // Looked up before run is tested, so a misspelt reward type is already reported when the
        // line is only checked.
        auto type = RewardTypeFromName(a[1]);
        if (!type) return "ads watch takes a reward type (Coins, Gems, Resurrection, ...)";
        if (run) {
            // Copied into both callbacks, because they may be called after the argument list has
            // gone.
            std::string name(a[1]);
            VideoRewardManager::WatchVideo(
                *type, [name] { eng::Log::Info("Ads: reward earned for " + name); },
                [name] { eng::Log::Info("Ads: no reward for " + name); });
        }
        return {};
    }
    if (a.size() == 1 && a[0] == "interstitial") {
        if (run) VideoRewardManager::ShowInterstitialAd();
        return {};
    }
    if (a.size() == 1 && a[0] == "state") {
        if (run) {
            // Asking for the state creates the ad manager if there is none yet, as "create" does.
            auto* m = PluginInterface::AdsInstance();
            eng::Log::Info(eng::Format("Ads: created = {0}, interstitial ready = {1}, rewarded ready = {2}",
                                       static_cast<int>(m->AdsCreated()),
                                       m->Interstitial().IsReady() ? "True" : "False",
                                       m->Rewarded().IsReady() ? "True" : "False"));
        }
        return {};
    }
    return kAdsUsage;
}

const char* kIapUsage =
    "iap takes init success|never|fail [REASON], product SKU consumable|nonconsumable|subscription, "
    "price SKU TEXT [unavailable], start, next success|never|fail REASON, buy SKU, redeliver, deliver SKU, lapse SKU";

// Works like Ads. Names of failure reasons are resolved before run is tested, so a wrong one gets
// its own message rather than the general usage text.
std::string Iap(const Args& a, bool run) {
    using namespace eng::iap;
    if ((a.size() == 2 || a.size() == 3) && a[0] == "init") {
        InitAnswer answer;
        // Used when "init fail" comes without a REASON. It is passed along with the other answers
        // too.
        InitializationFailureReason reason = InitializationFailureReason::PurchasingUnavailable;
        if (a[1] == "success" && a.size() == 2) answer = InitAnswer::Succeed;
        else if (a[1] == "never" && a.size() == 2) answer = InitAnswer::Never;
        else if (a[1] == "fail") {
            answer = InitAnswer::Fail;
            if (a.size() == 3) {
                auto r = InitFailureFromName(a[2]);
                if (!r) return "iap init fail takes PurchasingUnavailable|NoProductsAvailable|AppNotKnown";
                reason = *r;
            }
        } else {
            return kIapUsage;
        }
        if (run) PurchaseService::SetInitAnswer(answer, reason);
        return {};
    }
    if (a.size() == 3 && a[0] == "product") {
        ProductType type;
        if (a[2] == "consumable") type = ProductType::Consumable;
        else if (a[2] == "nonconsumable") type = ProductType::NonConsumable;
        else if (a[2] == "subscription") type = ProductType::Subscription;
        else return kIapUsage;
        if (run) {
            // One SKU fills the name, the display name and the store id, and the grant only writes
            // a log line, so a script can see that a purchase went through without changing the
            // player's save.
            PluginInterface::MWIAP p;
            p.name = p.displayName = p.androidSKU = a[1];
            p.type = type;
            p.consumable = type == ProductType::Consumable;
            std::string sku = a[1];
            p.onPurchase = [sku] { eng::Log::Info("IAP: granted " + sku); };
            // Appends to the list the store screen also fills, with no test for duplicates.
            // Products belong before "start", since the list is meant to be complete when
            // purchasing begins.
            PluginInterface::products.push_back(std::move(p));
        }
        return {};
    }
    if ((a.size() == 3 || a.size() == 4) && a[0] == "price") {
        if (a.size() == 4 && a[3] != "unavailable") return kIapUsage;
        // The SKU is passed a second time as the third argument. The last one is true for the
        // three-word form, so "price SKU TEXT" makes the entry available and a fourth word
        // "unavailable" makes it not so.
        if (run) PurchaseService::SetCatalogueEntry(a[1], a[2], a[1], a.size() == 3);
        return {};
    }
    if (a.size() == 1 && a[0] == "start") {
        if (run) PluginInterface::PurchaserInstance()->InitializePurchasing();
        return {};
    }
    if ((a.size() == 2 || a.size() == 3) && a[0] == "next") {
        PurchaseScript s;
        // "success" and "never" take no further word, while "fail" must name its reason; "next
        // fail" alone gets the usage text. This differs from "init fail", where the reason may be
        // left out.
        if (a[1] == "success" && a.size() == 2) s.kind = PurchaseScript::Succeed;
        else if (a[1] == "never" && a.size() == 2) s.kind = PurchaseScript::Never;
        else if (a[1] == "fail" && a.size() == 3) {
            auto r = PurchaseFailureFromName(a[2]);
            if (!r) return "iap next fail takes a reason (UserCancelled, PaymentDeclined, ...)";
            s.kind = PurchaseScript::Fail;
            s.reason = *r;
        } else {
            return kIapUsage;
        }
        if (run) PurchaseService::ScriptPurchase(s);
        return {};
    }
    if (a.size() == 2 && a[0] == "buy") {
        // Goes through the game's own purchaser, whereas "redeliver", "lapse" and "deliver" below
        // act on the purchase service directly.
        if (run) PluginInterface::PurchaserInstance()->BuyProductID(a[1]);
        return {};
    }
    if (a.size() == 1 && a[0] == "redeliver") {
        if (run) PurchaseService::Redeliver();
        return {};
    }
    if (a.size() == 2 && a[0] == "lapse") {
        if (run) PurchaseService::Lapse(a[1]);
        return {};
    }
    if (a.size() == 2 && a[0] == "deliver") {
        if (run) PurchaseService::DeliverUnasked(a[1]);
        return {};
    }
    return kIapUsage;
}

}  // namespace

namespace {

// The title's more-games button, as the player presses it: the button stays hidden until the
// tutorial is complete, which a script would otherwise have to play through.
std::string MoreGames(const Args& a, bool run) {
    if (a.size() != 1 || a[0] != "open") return "moregames takes open";
    if (run) {
        // Whether the title screen exists is known only when the line runs, so its absence is
        // logged as a warning and the command still counts as accepted.
        if (auto* title = MenuManager::MenuMain.Get()) title->MoreGamesClick();
        else eng::Log::Warning("moregames: the title screen is not in the scene");
    }
    return {};
}

}  // namespace

// The handlers see only what follows the name given here, which is why their first word is already
// the subcommand, such as "init" or "open".
void RegisterServicesCommands() {
    eng::HostScript::RegisterCommand("moregames", MoreGames);
    eng::HostScript::RegisterCommand("ads", Ads);
    eng::HostScript::RegisterCommand("iap", Iap);
}

}  // namespace Vantrel::GameEngine
