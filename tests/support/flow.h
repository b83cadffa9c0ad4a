#pragma once
// What the flow tests share when they drive the game program: the age gate's answers and the
// way into a first run as script lines, one headless run of a script with its dump read back,
// the dumped scene's objects by path, and a data folder whose player has claimed today's login
// calendar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs.h"
#include "platform/time/clock.h"
#include "progression/DailyRewardsPopup.h"
#include "support/run_game.h"

namespace testsupport {

// A new player answers the age gate first (under 13: no consent form follows).
inline constexpr const char* kAgeGate =
    "@3 slide MenuManager/AgeVerificationMenu/Panel/Slider 10\n"
    "@4 press MenuManager/AgeVerificationMenu/Panel/Continue\n";

// Play on the title, then on past the first-run tutorial's popup.
inline constexpr const char* kIntoRun =
    "@40 press MenuManager/MenuMain/Panel/Play\n"
    "@80 press MenuManager/TutorialPopup/Continue\n";

struct FlowRun {
    int code;
    std::string output;
    nlohmann::json dump;  // null when the program wrote none
};

// Writes `script` to `scriptFile` and runs it headless for `frames` frames on the data folder
// `data`, with `args` (the main scene at once unless told otherwise), dumping to `dumpFile`.
inline FlowRun RunScript(const std::filesystem::path& scriptFile, const std::string& script,
                         const std::filesystem::path& data, const std::filesystem::path& dumpFile, int frames,
                         const std::string& args = "--start-scene main") {
    std::ofstream(scriptFile, std::ios::binary) << script;
    RunResult r = RunGame("--headless " + args + " --frames " + std::to_string(frames) + " --data " + data.string() +
                          " --script " + scriptFile.string() + " --dump " + dumpFile.string());
    FlowRun out{r.code, r.output, {}};
    std::ifstream in(dumpFile);
    if (in) out.dump = nlohmann::json::parse(in);
    return out;
}

// The dumped object at a slash-separated path of names from a root of the first scene.
inline const nlohmann::json* Find(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* level = &dump["scene"][0]["objects"];
    const nlohmann::json* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (auto& o : *level)
            if (o["name"] == part) found = &o;
        if (!found) return nullptr;
        level = &(*found)["children"];
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return found;
}

inline bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* o = Find(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

// The text of the object's label, or why there is none.
inline std::string TextOf(const nlohmann::json* o) {
    if (!o) return "<missing>";
    for (auto& c : (*o)["components"])
        if (c["class"] == "eng.Label") return c.value("text", "");
    return "<no label>";
}

inline std::string TextOf(const nlohmann::json& dump, const std::string& path) { return TextOf(Find(dump, path)); }

// A line of the dumped log holds the text.
inline bool Logged(const nlohmann::json& dump, const std::string& text) {
    for (auto& l : dump["log"])
        if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// A returning player has claimed today's login calendar already: the claim stored in the data
// folder as the calendar stores it (the UTC date as yyyymmdd under its own key), so the title
// comes up without the calendar over it. The headless clock starts at the system's UTC time.
inline void ClaimTodaysCalendarIn(const std::filesystem::path& data) {
    using Vantrel::GameEngine::DailyRewardsPopup;
    std::filesystem::create_directories(data);
    ASSERT_TRUE(eng::Prefs::Open(data / "prefs.db"));
    eng::Prefs::SetInt("DailyRewardsPopup (" + std::string(DailyRewardsPopup::kQualifiedName) + "): Last Claimed UTC Date",
                       DailyRewardsPopup::DateNumber(eng::SystemClock().UtcNow()));
    eng::Prefs::Save();
    eng::Prefs::Close();
}

// A returning player in `dir`/data: the age answered, the first run made (which completes the
// tutorial) and today's calendar claimed, so the title comes up with all its buttons.
inline void MakeReturningPlayer(const std::filesystem::path& dir) {
    FlowRun r = RunScript(dir / "first.txt", std::string(kAgeGate) + kIntoRun, dir / "data", dir / "first.json", 120);
    ASSERT_EQ(r.code, 0) << r.output;
    ClaimTodaysCalendarIn(dir / "data");
}

}  // namespace testsupport
