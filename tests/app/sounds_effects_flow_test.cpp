// The main scene's sounds and particle effects: a run from the title finds every name it plays
// in the packaged lists, every effect the screens play is laid out, and every literal name the
// game's code plays is in the lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Logged;

const fs::path kSourceRoot = fs::path(LR_RESOURCES_DIR).parent_path();

std::set<std::string> PackagedSounds() {
    std::ifstream in(kSourceRoot / "resources/Sounds/Sounds.json");
    auto json = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (auto& s : json["sounds"]) names.insert(s["name"].get<std::string>());
    return names;
}

// The effects the main scene lays out, read from its own dump.
std::set<std::string> SceneEffects(const nlohmann::json& dump) {
    std::set<std::string> names;
    const nlohmann::json* holder = testsupport::Find(dump, "Main Camera/ParticleSystemManager");
    if (holder)
        for (auto& c : (*holder)["children"]) names.insert(c["name"].get<std::string>());
    return names;
}

constexpr const char* kMissing[] = {"Sound list is empty", "Sound not found", "Particle system list is empty",
                                    "Particle system not found"};

TEST(SoundsAndEffects, ARunFromTheTitleFindsEveryNameItPlays) {
    testsupport::TempDir dir;
    // a first run from the title with jumps, lane changes, a slide, pickups, a crash, a revive
    // and a second crash declined: menu sounds, run sounds, the crash's and the revive's
    const std::string script = std::string(testsupport::kAgeGate) + testsupport::kIntoRun +
                               "@200 swipe left\n@260 swipe up\n@300 swipe right\n@340 swipe down\n"
                               "@380 run pickup Magnet\n@420 run pickup DoubleJump\n@460 run pickup ScoreMultiplier\n"
                               "@700 run pickup MysteryBox\n"
                               "@1000 run revive\n@1100 swipe up\n@1800 run decline\n";
    auto r = testsupport::RunScript(dir.Path() / "run.txt", script, dir.Path() / "data", dir.Path() / "run.json", 2000,
                                    "--start-scene main --seed 9");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* text : kMissing) EXPECT_EQ(r.output.find(text), std::string::npos) << text << "\n" << r.output;
    // the run really met what it was meant to: a revive, and the results at its end
    EXPECT_TRUE(Logged(r.dump, "Runner: save-me offered"));
    EXPECT_GE(r.dump["run"]["revives"].get<int>() + r.dump["run"]["powerups"].get<int>(), 1);
    EXPECT_TRUE(testsupport::ActiveAt(r.dump, "MenuManager/MenuDeath"));
    // the music entry has its own source under the audio manager
    EXPECT_NE(testsupport::Find(r.dump, "AudioManager/Sound 0: Game Music"), nullptr);
}

// The effects the screens play, each laid out in the main scene (the packaged sounds list is
// checked against the game's sound names with the audio manager's own tests).
TEST(SoundsAndEffects, TheMainSceneLaysOutEveryEffectTheScreensPlay) {
    testsupport::TempDir dir;
    auto r = testsupport::RunScript(dir.Path() / "s.txt", "", dir.Path() / "data", dir.Path() / "d.json", 5);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::set<std::string> effects = SceneEffects(r.dump);
    for (const char* name : {"Confetti Blast", "GemAppear", "Boost Bar Particles", "Basket Particles", "Star",
                             "You Won", "OnCharacterSelect", "OnCharacterPurchase", "OnAttachmentSelect",
                             "OnAttachmentPurchase"})
        EXPECT_TRUE(effects.count(name)) << "effect \"" << name << "\"";
}

// A literal name handed straight to the audio manager or the particle manager anywhere in the
// game's code: a misspelt one would play nothing, silently in a run that never reaches it.
TEST(SoundsAndEffects, EveryLiteralNameTheCodePlaysIsInTheLists) {
    const std::set<std::string> sounds = PackagedSounds();
    testsupport::TempDir dir;
    auto r = testsupport::RunScript(dir.Path() / "s.txt", "", dir.Path() / "data", dir.Path() / "d.json", 5);
    ASSERT_EQ(r.code, 0) << r.output;
    const std::set<std::string> effects = SceneEffects(r.dump);
    // a sound call's literal names (a choice between two included), and the names of a table of
    // names that a sound call picks from
    const std::regex soundCall(R"re(\b(?:PlaySound|StopSound|PauseSound|GetSound|AudioManager::IsPlaying)\(([^;]*)\);)re");
    const std::regex literal(R"re("([^"]*)")re");
    const std::regex nameTable(R"re(std::string_view (k\w+)\[\] = \{([^}]*)\})re");
    // the particle manager's calls, and the screens' helpers that hand a name on to it
    const std::regex effectCall(
        R"re((?:ParticleSystemManager::Instance\(\)->|\bp->|\bpm->)(?:Play|PlayOnce|Stop|Pause|GetSystem|IsPlaying)\("([^"]+)"|\b(?:Particles|CelebratePurchase)\("([^"]+)"\))re");
    int soundsSeen = 0, effectsSeen = 0;
    for (const char* folder : {"foundation", "run", "menus", "services", "progression", "economy", "scenes", "editor"})
        for (auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            auto expectSounds = [&](const std::string& names, const std::string& where) {
                for (std::sregex_iterator n(names.begin(), names.end(), literal), end; n != end; ++n, ++soundsSeen)
                    EXPECT_TRUE(sounds.count((*n)[1])) << entry.path() << ": sound \"" << (*n)[1] << "\" in " << where;
            };
            std::string calls;
            for (std::sregex_iterator it(code.begin(), code.end(), soundCall), end; it != end; ++it) {
                const std::string args = (*it)[1];
                // a name built from a prefix and a number is checked through its table instead
                if (args.find('+') == std::string::npos) expectSounds(args, "a sound call");
                calls += args + "\n";
            }
            for (std::sregex_iterator it(code.begin(), code.end(), nameTable), end; it != end; ++it)
                if (std::regex_search(calls, std::regex("\\b" + (*it)[1].str() + "\\b"))) expectSounds((*it)[2], (*it)[1]);
            for (std::sregex_iterator it(code.begin(), code.end(), effectCall), end; it != end; ++it) {
                const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                // the managers' own comments show how a call looks
                if (entry.path().filename() == "Singleton.h") continue;
                ++effectsSeen;
                EXPECT_TRUE(effects.count(name)) << entry.path() << ": effect \"" << name << "\"";
            }
        }
    // the scan itself found the calls it looks for
    EXPECT_GT(soundsSeen, 50);
    EXPECT_GT(effectsSeen, 8);
}

}  // namespace
