// Texts the main scene writes from the edition's data: the shopping list's items in both
// editions, and the prize wheel's attachment prize named by the group it was drawn from.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/engine_fixture.h"
#include "support/flow.h"

namespace {

using testsupport::TextOf;

TEST(TextsFlow, TheShoppingListNamesItsItemsInThePlural) {
    const struct {
        const char* edition;
        const char* items[4];
    } cases[] = {
        {"Glimmerhoof", {"Collect 5 Moonplums", "Collect 8 Stardrops", "Collect 10 Cupcakes", "Collect 12 Bluebells"}},
        {"Trotwhistle", {"Collect 5 Carrots", "Collect 8 Apples", "Collect 10 Oats", "Collect 12 Horseshoes"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.edition);
        testsupport::TempDir dir;
        auto r = testsupport::RunScript(dir.Path() / "s.txt", testsupport::kAgeGate, dir.Path() / "data", dir.Path() / "d.json",
                                        30, std::string("--start-scene main --edition ") + k.edition);
        ASSERT_EQ(r.code, 0) << r.output;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TextOf(r.dump, "MenuManager/ShoppingListPopup/Panel/Item" + std::to_string(i + 1) + "/Description"),
                      k.items[i]);
    }
}

// The wheel's priceless segment offers an attachment of the current character from any of its
// groups; the segment names the group, so over a few deals every name is a group's and more than
// one of them comes up.
TEST(TextsFlow, TheWheelNamesAnAttachmentPrizeByItsGroup) {
    testsupport::TempDir dir;
    // a first run completes the tutorial, so the title offers the wheel
    auto first = testsupport::RunScript(dir.Path() / "first.txt", std::string(testsupport::kAgeGate) + "@10 run start\n",
                                        dir.Path() / "data", dir.Path() / "first.json", 30);
    ASSERT_EQ(first.code, 0) << first.output;
    testsupport::ClaimTodaysCalendarIn(dir.Path() / "data");
    std::set<std::string> names;
    for (int seed = 1; seed <= 8; ++seed) {
        auto r = testsupport::RunScript(dir.Path() / "wheel.txt", "@60 press MenuManager/MenuMain/Panel/Wheel\n", dir.Path() / "data",
                                        dir.Path() / "wheel.json", 150, "--start-scene main --seed " + std::to_string(seed));
        ASSERT_EQ(r.code, 0) << r.output;
        const std::string name = TextOf(r.dump, "MenuManager/MenuWheelSpin/Panel/Center/Segments/Segment7/Value");
        EXPECT_TRUE(name == "Tail" || name == "Saddle" || name == "Mane") << "seed " << seed << ": " << name;
        names.insert(name);
    }
    EXPECT_GE(names.size(), 2u);
}

}  // namespace
