#include "foundation/FoundationCommands.h"

#include <string>
#include <vector>

#include "foundation/RemoteConfiguration.h"
#include "foundation/SaveData.h"
#include "platform/device/reachability.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/services/dependency_check.h"
#include "platform/services/remote_config.h"
#include "platform/text/format.h"
#include "platform/text/parse.h"

namespace Vantrel::GameEngine {

namespace {

using Args = std::vector<std::string>;

std::string Remote(const Args& a, bool run) {
    // one word of value, so that anything after it is refused rather than stored as part of it
    // (quote a value that holds spaces); keys are the tuning table's, spelled as it spells them
    if ((a.size() >= 2 && (a[0] == "set" || a[0] == "unset")) && !RemoteConfiguration::HasKey(a[1])) {
        std::string keys;
        for (const auto& d : RemoteConfiguration::Defaults()) keys += (keys.empty() ? "" : " ") + std::string(d.key);
        return "unknown remote key '" + a[1] + "' (case matters; the keys are: " + keys + ")";
    }
    if (a.size() == 3 && a[0] == "set") {
        if (run) eng::RemoteConfigService::Publish(a[1], a[2]);
        return {};
    }
    if (a.size() == 2 && a[0] == "unset") {
        if (run) eng::RemoteConfigService::Unpublish(a[1]);
        return {};
    }
    if (a.size() == 2 && a[0] == "fetch") {
        eng::RemoteFetchMode mode;
        if (a[1] == "success") mode = eng::RemoteFetchMode::Succeed;
        else if (a[1] == "failure") mode = eng::RemoteFetchMode::Fail;
        else if (a[1] == "throttled") mode = eng::RemoteFetchMode::Throttle;
        else if (a[1] == "cancelled") mode = eng::RemoteFetchMode::Cancel;
        else return "remote fetch takes success|failure|throttled|cancelled";
        if (run) eng::RemoteConfigService::SetFetchMode(mode);
        return {};
    }
    return "remote takes set KEY VALUE, unset KEY, or fetch success|failure|throttled|cancelled";
}

std::string Deps(const Args& a, bool run) {
    if (a.size() != 1 || (a[0] != "available" && a[0] != "unavailable")) return "deps takes available|unavailable";
    if (run)
        eng::DependencyCheck::SetAnswer(a[0] == "available" ? eng::DependencyStatus::Available
                                                            : eng::DependencyStatus::UnavailableOther);
    return {};
}

std::string Online(const Args& a, bool run) {
    eng::NetworkReachability state;
    if (a.size() == 1 && a[0] == "yes") state = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    else if (a.size() == 1 && a[0] == "carrier") state = eng::NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (a.size() == 1 && a[0] == "no") state = eng::NetworkReachability::NotReachable;
    else return "online takes yes|carrier|no";
    if (run) eng::Reachability::Set(state);
    return {};
}

std::string Save(const Args& a, bool run) {
    if (a.size() == 1 && a[0] == "show") {
        if (run)
            eng::Log::Info(eng::Format("SaveData: Coins = {0}, Gems = {1}, Shield = {2}", SaveData::Coins(),
                                       SaveData::Gems(), SaveData::Shield()));
        return {};
    }
    int value = 0;
    if (a.size() == 2 && (a[0] == "coins" || a[0] == "gems" || a[0] == "shield") && eng::TryParseInt(a[1], value)) {
        // the game only ever adds to a balance or spends what is there: it is never below 0
        if (value < 0) return "savedata " + a[0] + " takes 0 or more, not " + a[1];
        if (run) {
            if (a[0] == "coins") SaveData::SetCoins(value);
            else if (a[0] == "gems") SaveData::SetGems(value);
            else SaveData::SetShield(value);
        }
        return {};
    }
    return "savedata takes show, or coins|gems|shield N";
}

// The host reads its script before it lays out the scenes, so the commands must exist from the
// start of the program; registry.cpp's call is what links this file in.
const bool g_registered = (RegisterFoundationCommands(), true);

}  // namespace

void RegisterFoundationCommands() {
    eng::HostScript::RegisterCommand("remote", Remote);
    eng::HostScript::RegisterCommand("deps", Deps);
    eng::HostScript::RegisterCommand("online", Online);
    eng::HostScript::RegisterCommand("savedata", Save);
}

}  // namespace Vantrel::GameEngine
