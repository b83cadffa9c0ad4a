// The shopping list: targets set once, items counted as they are picked up, a full item
// earning a scratch card, and the rows' texts and bars.
#include <gtest/gtest.h>

#include "economy/MenuShoppingList.h"
#include "economy/ShoppingItem.h"
#include "foundation/SaveData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

// Pickups are numbered from 1 and stored items from 0, so AddShoppingItem(1) counts towards item
// 0. The tests build the popup without showing it, because the first show is itself part of what
// they check.
class ShoppingList : public testsupport::EngineTest {
protected:
    MenuShoppingList* Build() {
        root = eng::CreateGameObject("MenuManager");
        return scenes::BuildShoppingListPopup(&root->transform());
    }
    // Takes the item's index from 0 and the name of a label under its row. Nothing is checked on
    // the way, so both must exist.
    std::string Row(MenuShoppingList* l, int id, const char* label) {
        return l->shoppingItemObjects[static_cast<size_t>(id)]->transform().Find(label)->gameObject()->GetComponent<eng::Label>()->text;
    }
    bool Logged(const std::string& text) {
        for (const auto& l : eng::Log::Recent())
            if (l.text == text) return true;
        return false;
    }
    eng::GameObject* root = nullptr;
};

// A count of -1 means the list was never set up. The first show turns it into 0 and stores the
// scene's targets of 5, 8, 10 and 12.
TEST_F(ShoppingList, FirstShowStoresTheSceneTargetsAndZeroCounts) {
    MenuShoppingList* l = Build();
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), -1);
    l->Show();
    const char* counts[] = {"0/5", "0/8", "0/10", "0/12"};
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(SaveData::GetShoppingItemCurrent(id), 0);
        EXPECT_EQ(Row(l, id, "Progress"), counts[id]);
    }
    EXPECT_EQ(Row(l, 0, "Description"), "Collect 5 Moonplums");
}

// Four pickups leave item 0 at 4 of 5 with no card. The fifth earns one and sets the count back to
// 0, while the target stays at 5, so five more earn the second.
TEST_F(ShoppingList, AFullItemEarnsACardAndStartsAgainTowardsTheSameTarget) {
    MenuShoppingList* l = Build();
    l->Show();
    for (int i = 0; i < 4; ++i) MenuShoppingList::AddShoppingItem(1);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), 4);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 0);
    MenuShoppingList::AddShoppingItem(1);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), 0);
    EXPECT_EQ(SaveData::GetShoppingItemTotal(0), 5);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 1);
    EXPECT_TRUE(Logged("SCRATCH CARDS = 1"));
    for (int i = 0; i < 5; ++i) MenuShoppingList::AddShoppingItem(1);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 2);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(1), 0);  // the others are untouched
}

// The pickup sets up the whole list before it counts: item 3 has its target of 12 and a count of
// 1, and item 0 moves from -1 to 0 without being picked up.
TEST_F(ShoppingList, APickupBeforeTheListWasEverShownCountsAgainstTheSceneTargets) {
    Build();  // not shown, not started
    MenuShoppingList::AddShoppingItem(4);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(3), 1);
    EXPECT_EQ(SaveData::GetShoppingItemTotal(3), 12);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), 0);
}

TEST_F(ShoppingList, BadIndexesAndTargetsAreRefused) {
    MenuShoppingList* l = Build();
    for (int bad : {0, 5, -1}) {
        eng::Log::ClearRecent();
        MenuShoppingList::AddShoppingItem(bad);
        EXPECT_TRUE(Logged("Cheat Manager: Shopping index must be between 1-4.")) << bad;
    }
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(0), -1);  // nothing was set up or counted
    // A scene target of zero or less is replaced by the fallback total when the list is set up.
    l->defaultItemTotals = {0, -3, 10, 12};
    l->Show();
    EXPECT_EQ(SaveData::GetShoppingItemTotal(0), MenuShoppingList::kFallbackTotal);
    EXPECT_EQ(SaveData::GetShoppingItemTotal(1), MenuShoppingList::kFallbackTotal);
    // a stored target of nothing (an edited store) does not complete the item at every pickup
    SaveData::SetShoppingItemTotal(2, 0);
    MenuShoppingList::AddShoppingItem(3);
    EXPECT_EQ(SaveData::GetShoppingItemCurrent(2), 1);
    EXPECT_EQ(SaveData::ScratchCardTotal(), 0);
}

// With 3 of 10 collected, 7 tenths of the bar are hidden, which is 700 on the padding's scale of
// 1000, and the bar itself is 0.3 of its full width.
TEST_F(ShoppingList, RowBarHidesTheUnfilledShare) {
    MenuShoppingList* l = Build();
    l->Show();
    SaveData::SetShoppingItemTotal(2, 10);
    SaveData::SetShoppingItemCurrent(2, 3);
    ShoppingItem* row = l->shoppingItemObjects[2].Get();
    // Moved aside first, so that the last check can show UpdateValues(true) bringing the row back
    // to 0.
    eng::RectTransform::Of(row->gameObject())->anchoredPosition = {400, 0};  // slid away
    row->UpdateValues(true);
    EXPECT_FLOAT_EQ(row->progressBarPadding.right, 700);
    EXPECT_EQ(Row(l, 2, "Progress"), "3/10");
    EXPECT_FLOAT_EQ(row->progressBar->sizeDelta.x, row->progressBarWidth * 0.3f);
    EXPECT_FLOAT_EQ(eng::RectTransform::Of(row->gameObject())->anchoredPosition.x, 0);  // back at rest
}

}  // namespace
