/*
 * Keeps coins in two pairs of lists, plain and shiny, and moves each between resting and active.
 * Spawning takes the front coin of a resting list, making one if the list is empty, and destroying
 * puts it at the back, so the longest-rested coin goes out next. The frame update turns coins
 * through the cells around the runner, not through the active lists.
 */
#include "run/GameCoinManager.h"

#include <algorithm>

#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

void GameCoinManager::Awake() {
    m_Instance = this;
    // the pools never shrink; room for the start-up fill and some growth keeps the lists still
    Coins.reserve(256);
    InactiveCoins.reserve(256);
    SpecialCoins.reserve(128);
    InactiveSpecialCoins.reserve(128);
}

void GameCoinManager::OnDestroy() {
    // A newer manager may have registered itself already; its registration must survive this one's
    // end.
    if (m_Instance == this) m_Instance = nullptr;
}

// Returns null only when the object can't be made; otherwise the new coin is already in its
// resting list, which ends the spawn methods' loops after one pass.
Coin* GameCoinManager::MakeCoin(bool shiny) {
    const eng::TemplatePtr& prefab = shiny ? SpecialCoinPrefab : CoinPrefab;
    eng::GameObject* go = prefab ? eng::Instantiate(prefab) : eng::CreateGameObject(shiny ? "SpecialCoin" : "Coin");
    if (!go) return nullptr;
    Coin* coin = go->AddComponent<Coin>();
    coin->isShiny = shiny;
    coin->Reset();
    (shiny ? InactiveSpecialCoins : InactiveCoins).push_back(coin);
    go->transform().SetParent(&transform());
    return coin;
}

void GameCoinManager::CreateCoins(int count) {
    for (int i = 0; i < count; ++i) MakeCoin(false);
}

void GameCoinManager::CreateSpecialCoins(int count) {
    for (int i = 0; i < count; ++i) MakeCoin(true);
}

Coin* GameCoinManager::SpawnCoin(eng::Vector3 position, eng::GameObject* parent) {
    while (InactiveCoins.empty())
        if (!MakeCoin(false)) return nullptr;
    Coin* coin = InactiveCoins.front();
    InactiveCoins.erase(InactiveCoins.begin());
    ActivateCoin(coin, position, parent);
    return coin;
}

Coin* GameCoinManager::SpawnSpecialCoin(eng::Vector3 position) {
    while (InactiveSpecialCoins.empty())
        if (!MakeCoin(true)) return nullptr;
    Coin* coin = InactiveSpecialCoins.front();
    InactiveSpecialCoins.erase(InactiveSpecialCoins.begin());
    ActivateSpecialCoin(coin, position);
    return coin;
}

// The coin must already be off its resting list, since nothing here removes it.
void GameCoinManager::ActivateCoin(Coin* coin, eng::Vector3 position, eng::GameObject* parent) {
    if (!coin) return;
    // The size before the push is the coin's index at this moment: with 12 coins out it gets 12.
    // Later removals don't renumber it.
    coin->Activate(position, parent, static_cast<int>(Coins.size()));
    coin->MonetaryValue = 1;
    coin->FromCurve = false;
    Coins.push_back(coin);
}

void GameCoinManager::ActivateSpecialCoin(Coin* coin, eng::Vector3 position) {
    if (!coin) return;
    coin->Activate(position, nullptr, static_cast<int>(SpecialCoins.size()));
    coin->MonetaryValue = 1;
    coin->FromCurve = false;
    SpecialCoins.push_back(coin);
}

void GameCoinManager::DestroyCoin(Coin* coin, CoinDestroyReason reason) {
    if (!coin) return;
    auto has = [coin](const std::vector<Coin*>& v) { return std::find(v.begin(), v.end(), coin) != v.end(); };
    // A second entry would let two spawns hand out the same coin, so a repeated return stops here.
    if (has(InactiveCoins) || has(InactiveSpecialCoins)) {
        eng::Log::Warning("Inactive coins already has this coin!");
        return;
    }
    coin->Deactivate(reason);
    auto& active = coin->isShiny ? SpecialCoins : Coins;
    (coin->isShiny ? InactiveSpecialCoins : InactiveCoins).push_back(coin);
    if (auto it = std::find(active.begin(), active.end(), coin); it != active.end()) active.erase(it);
}

void GameCoinManager::SpinCell(stCell* cell, eng::Quaternion spin) {
    if (!cell) return;
    const float dt = eng::Time::DeltaTime();
    // Walking from the back, a coin that leaves the list during its own update shifts none still
    // to be visited.
    for (size_t i = cell->m_Coins.size(); i-- > 0;)
        if (Coin* c = cell->m_Coins[i]) c->UpdateCoin(dt, spin, rot);
}

void GameCoinManager::OnUpdate() {
    // Advances even without a current cell; a 0.02 s frame adds 3.6 degrees.
    rot += eng::Time::DeltaTime() * RotationSpeed;
    const eng::Quaternion spin = eng::Quaternion::AngleAxis(rot, eng::Vector3::Up());
    stCell* current = TempData::PlayerCurrentCell;
    if (!current) return;
    SpinCell(current->Previous(), spin);
    SpinCell(current, spin);
    SpinCell(current->NeighbourN.get(), spin);
}

std::shared_ptr<CoinCircleGenerator> GameCoinManager::NewRing() {
    for (auto& r : m_RingPool)
        if (r.use_count() == 1 && !r->active) return r;
    m_RingPool.push_back(std::make_shared<CoinCircleGenerator>());
    return m_RingPool.back();
}

}  // namespace Vantrel::GameEngine
