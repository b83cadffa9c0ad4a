// The runner's bursts for the shopping list as a run shows them through the game program: the
// heart burst on every item picked up, the card burst when an item is complete; and the one
// vibration as the run controller comes up.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::kAgeGate;
using testsupport::kIntoRun;

// The dump text of the first object of that name anywhere in the first scene.
std::string EffectState(const nlohmann::json& dump, const std::string& name) {
    std::string found = "<missing>";
    auto walk = [&](auto&& self, const nlohmann::json& objects) -> bool {
        for (auto& o : objects) {
            if (o["name"] == name) {
                for (auto& c : o["components"])
                    if (c["class"] == "eng.ParticleSystem") found = c.value("text", "");
                return true;
            }
            if (self(self, o["children"])) return true;
        }
        return false;
    };
    walk(walk, dump["scene"][0]["objects"]);
    return found;
}

int Vibrations(const std::string& output) {
    int n = 0;
    for (size_t at = output.find("Device: vibrate"); at != std::string::npos; at = output.find("Device: vibrate", at + 1)) ++n;
    return n;
}

TEST(ShoppingBurstsFlow, APickUpPlaysTheHeartsAndACompletedItemTheCardBurst) {
    testsupport::TempDir dir;
    const std::string run = std::string(kAgeGate) + kIntoRun;
    auto none = testsupport::RunScript(dir.Path() / "none.txt", run, dir.Path() / "none", dir.Path() / "none.json", 152);
    ASSERT_EQ(none.code, 0) << none.output;
    EXPECT_EQ(EffectState(none.dump, "heartParticles"), "stopped");
    EXPECT_EQ(EffectState(none.dump, "cardGainParticle"), "stopped");
    EXPECT_EQ(Vibrations(none.output), 1) << "one as the game comes up, none before any pick-up";

    auto one = testsupport::RunScript(dir.Path() / "one.txt", run + "@150 shopping add 2\n", dir.Path() / "one",
                                      dir.Path() / "one.json", 152);
    ASSERT_EQ(one.code, 0) << one.output;
    EXPECT_EQ(EffectState(one.dump, "heartParticles"), "playing");
    EXPECT_EQ(EffectState(one.dump, "cardGainParticle"), "stopped") << "the item is not complete yet";

    std::string fill = run;
    for (int f = 150; f < 170; ++f) fill += "@" + std::to_string(f) + " shopping add 2\n";
    auto full = testsupport::RunScript(dir.Path() / "full.txt", fill, dir.Path() / "full", dir.Path() / "full.json", 172);
    ASSERT_EQ(full.code, 0) << full.output;
    ASSERT_TRUE(testsupport::Logged(full.dump, "SCRATCH CARDS = 1")) << "twenty pick-ups complete the item";
    EXPECT_EQ(EffectState(full.dump, "cardGainParticle"), "playing");
}

}  // namespace
