#pragma once
// The shopping list: four kinds of item to collect in runs, each up to a target. An item that
// reaches its target earns a scratch card and starts again from zero towards the same target.
// The same screen is the missions screen's shopping tab and the popup before a run.
#include <array>

#include "menus/IMenu.h"

namespace Vantrel::GameEngine {

class ShoppingItem;

class MenuShoppingList : public IMenu {
    ENG_CLASS("Vantrel.GameEngine.MenuShoppingList")

    static constexpr int kItems = 4;
    // The player data's own default target, used for a scene target that is not positive.
    static constexpr int kFallbackTotal = 10;

    // ---- set in the scene
    std::array<int, kItems> defaultItemTotals{};
    std::array<eng::Ref<ShoppingItem>, kItems> shoppingItemObjects;

    void Show() override;
    // Once per installation: the scene's targets and zero counts.
    void SetDefaultValues();
    void UpdateShoppingValues();
    void UpdateValues();

    // A shopping item of kind index (1..4) picked up in a run.
    static void AddShoppingItem(int index);
    // The item's target; a stored target that is not positive reads as the fallback.
    static int Target(int id);

    // The list the run's pickups set up the targets from (the last one started).
    static inline eng::Ref<MenuShoppingList> Instance;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void SetDefaultValues(const std::array<int, kItems>& totals);
};

}  // namespace Vantrel::GameEngine
