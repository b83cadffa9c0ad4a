/*
 * Counts pickups against per-item targets held in SaveData and pays a scratch card for each full
 * count. The screen keeps no counts of its own and just tells its rows to update. Pickups come in
 * through a static method that works with or without a live list, so the defaults are written by
 * whichever comes first, a screen or a pickup.
 */
#include "economy/MenuShoppingList.h"

#include "economy/ShoppingItem.h"
#include "foundation/AnalyticsLogger.h"
#include "foundation/AudioManager.h"
#include "foundation/SaveData.h"
#include "menus/MenuManager.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/text/format.h"
#include "run/player/PlayerController.h"

namespace Vantrel::GameEngine {

void MenuShoppingList::Awake() {
    if (!Instance) Instance = this;
}

void MenuShoppingList::OnDestroy() {
    // A list that has already been replaced must not clear its successor's entry.
    if (Instance == this) Instance = nullptr;
}

void MenuShoppingList::Start() {
    // Takes the slot even from a list that still holds it, where Awake fills it only when empty.
    Instance = this;
    UpdateValues();
}

void MenuShoppingList::Show() {
    IMenu::Show();
    UpdateValues();
}

void MenuShoppingList::UpdateValues() {
    SetDefaultValues();
    UpdateShoppingValues();
}

void MenuShoppingList::SetDefaultValues() { SetDefaultValues(defaultItemTotals); }

void MenuShoppingList::SetDefaultValues(const std::array<int, kItems>& totals) {
    // Item 0's count stands for all four: -1 there means nothing has been set up yet, and any
    // other value leaves the saved targets and counts alone.
    if (SaveData::GetShoppingItemCurrent(0) != -1) return;
    for (int id = 0; id < kItems; ++id) {
        int t = totals[static_cast<size_t>(id)];
        if (t <= 0) {
            // a target of nothing would complete the item at every pickup
            eng::Log::ErrorF("MenuShoppingList: target {0} of item {1} refused; {2} instead.", t, id, kFallbackTotal);
            t = kFallbackTotal;
        }
        SaveData::SetShoppingItemTotal(id, t);
        SaveData::SetShoppingItemCurrent(id, 0);
    }
}

void MenuShoppingList::UpdateShoppingValues() {
    for (auto& row : shoppingItemObjects)
        if (ShoppingItem* r = row.Get()) r->UpdateValues(true);
}

int MenuShoppingList::Target(int id) {
    int t = SaveData::GetShoppingItemTotal(id);
    return t > 0 ? t : kFallbackTotal;
}

namespace {
// One of the runner's bursts; between runs there is no runner and nothing plays.
void PlayRunnerEffect(eng::Ref<eng::ParticleSystem> PlayerController::*effect) {
    if (PlayerController* runner = PlayerController::Instance.Get())
        if (eng::ParticleSystem* burst = (runner->*effect).Get()) burst->Play();
}
}  // namespace

void MenuShoppingList::AddShoppingItem(int index) {
    if (index < 1 || index > kItems) {
        eng::Log::Error("Cheat Manager: Shopping index must be between 1-4.");
        return;
    }
    // a pickup before any list was shown must count too: set the list up first
    if (MenuShoppingList* list = Instance.Get())
        list->SetDefaultValues();
    else
        SetDefaultValues({kFallbackTotal, kFallbackTotal, kFallbackTotal, kFallbackTotal});
    // Callers count the kinds from 1, the saved data from 0.
    const int id = index - 1;
    const int c = SaveData::GetShoppingItemCurrent(id) + 1;
    SaveData::SetShoppingItemCurrent(id, c);
    PlayRunnerEffect(&PlayerController::heartParticles);
    if (MenuManager* router = MenuManager::instance.Get()) router->SendChestNotification(id);
    const int target = Target(id);
    // With a target of 10, a saved 8 becomes 9 and stops here; the next pickup makes 10, earns the
    // card and puts the count back to 0.
    if (c < target) {
        AudioManager::PlaySound("Letter");
        return;
    }
    AnalyticsLogger::LogEvent("Shopping_List", eng::Format("Shopping_Item_{0}_{1}", index, target), "Fully_Collected");
    PlayRunnerEffect(&PlayerController::cardGainParticle);
    AudioManager::PlaySound("Mission");
    SaveData::SetScratchCardTotal(SaveData::ScratchCardTotal() + 1);
    eng::Log::Info(eng::Format("SCRATCH CARDS = {0}", SaveData::ScratchCardTotal()));
    SaveData::SetShoppingItemCurrent(id, 0);
}

}  // namespace Vantrel::GameEngine
