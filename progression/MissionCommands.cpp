/*
 * Lets a host script show the current missions, report progress and add coins to a run, and puts
 * the mission state into the dump. Both script handlers check their words first and act only when
 * run is true, so a line can be checked without touching the game. An empty return means the line
 * was accepted; other text is the error. Mission's static state is read afresh at every call.
 */
#include "progression/MissionCommands.h"

#include <string>
#include <vector>

#include "foundation/TempData.h"
#include "menus/MenuManager.h"
#include "platform/host/dump.h"
#include "platform/host/host_script.h"
#include "platform/log/log.h"
#include "platform/text/parse.h"
#include "progression/Mission.h"

namespace Vantrel::GameEngine {

namespace {

using Json = nlohmann::ordered_json;

// Takes digits only, so a sign or a space is refused. The limit of nine digits keeps the result at
// 999999999 or below, so the sum cannot overflow. "120" builds up as 1, 12, 120. On failure out
// may hold a partial number.
bool ParseCount(const std::string& text, long long& out) {
    if (text.empty() || text.size() > 9) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

void LogSet() {
    for (int index : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC}) {
        const Mission* m = Mission::At(index);
        if (!m) continue;
        // The cast cuts the fraction off: a progress of 7.9 is logged as 7.
        eng::Log::Info("Mission: " + m->Name() + " " + std::to_string(static_cast<long long>(m->Progress())) + "/" +
                       std::to_string(m->Goal()) + (m->IsComplete() ? " complete" : "") + ": " +
                       Mission::GenerateDescriptionFromMission(*m));
    }
    eng::Log::Info("Mission: rank " + std::to_string(Mission::CurrentRank));
}

std::string MissionCommand(const std::vector<std::string>& a, bool run) {
    if (a.size() == 1 && a[0] == "show") {
        if (run) LogSet();
        return {};
    }
    if (a.size() == 3 && a[0] == "report") {
        MissionType type{};
        long long amount = 0;
        if (!TryParseMissionType(a[1], type)) return "mission report: unknown mission type '" + a[1] + "'";
        if (!ParseCount(a[2], amount)) return "mission report takes a whole amount from 0 to 999999999";
        if (run) Mission::AddProgressToMissions(type, static_cast<float>(amount));
        return {};
    }
    return "mission takes show | report TYPE AMOUNT";
}

std::string CollectCommand(const std::vector<std::string>& a, bool run) {
    long long n = 0;
    // The size test must stay first because a[0] and a[1] are read after it, and n is compared
    // only once ParseCount has filled it.
    if (a.size() != 2 || a[0] != "coins" || !ParseCount(a[1], n) || n > 100000)
        return "collect takes coins N (N from 0 to 100000)";
    if (!run) return {};
    if (TempData::GameState != GameState::Playing) {
        eng::Log::Warning("collect coins: no run is being played");
        return {};
    }
    // one coin at a time, as the runner's pick-ups count them
    for (long long i = 0; i < n; ++i) {
        TempData::AddCoinsToRun(1, false);
        if (auto* router = MenuManager::instance.Get()) router->UpdateCoinDisplay();
    }
    return {};
}

Json DumpMissions() {
    Json r;
    r["rank"] = Mission::CurrentRank;
    r["multiplier"] = Mission::CurrentMultiplier;
    Json set = Json::array();
    for (int index : {Mission::CurrentMissionA, Mission::CurrentMissionB, Mission::CurrentMissionC}) {
        Json m;
        m["index"] = index;
        // An index outside the table leaves an entry with its index alone, so the array keeps
        // three places in the order A, B, C.
        if (const Mission* mission = Mission::At(index)) {
            m["name"] = mission->Name();
            m["type"] = std::string(MissionTypeName(mission->Type()));
            m["progress"] = static_cast<long long>(mission->Progress());
            m["goal"] = mission->Goal();
            m["complete"] = mission->IsComplete();
            m["description"] = Mission::GenerateDescriptionFromMission(*mission);
        }
        set.push_back(std::move(m));
    }
    r["current"] = std::move(set);
    return r;
}

// The comma expression runs the registration while the program's globals are initialised; the
// constant exists for that call.
const bool g_registered = (RegisterMissionCommands(), true);

}  // namespace

void RegisterMissionCommands() {
    eng::HostScript::RegisterCommand("mission", MissionCommand);
    eng::HostScript::RegisterCommand("collect", CollectCommand);
    eng::RegisterDumpSection("missions", DumpMissions);
}

}  // namespace Vantrel::GameEngine
