/*
 * Lays a ring of special coins round a centre coin and moves them by easing one shared distance,
 * currentMoveAmount, toward moveTarget. OnStart must come first: it takes up or makes the holder
 * object that parents the coins and sets the ring opening. OnUpdate then turns the holder and
 * places the coins by angle, until ApplyMagnet sets OnMagnet and moves them itself.
 * CollectAllCoins only changes the target and speed, so the closing happens in later OnUpdate
 * calls. Release ends the lay and puts the holder aside for the next OnStart.
 */
#include "run/CoinCircleGenerator.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "run/GameCoinManager.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

void CoinCircleGenerator::OnStart(stCell* cell, GameCoinManager* coinManager, int ringSize, eng::Vector3 centre) {
    if (!cell || !coinManager) return;
    // a ring laid again starts as a new one would, keeping only its lists' room and its holder
    {
        // Both are moved out first because the assignment below puts every field back to its
        // default. That assignment is also what clears OnMagnet and returns currentMoveAmount to
        // 0, so the ring opens from its centre again.
        std::vector<Coin*> keptCoins = std::move(coins);
        eng::Ref<eng::GameObject> keptHolder = std::move(m_SpareHolder);
        *this = CoinCircleGenerator{};
        coins = std::move(keptCoins);
        m_SpareHolder = std::move(keptHolder);
    }
    coinsInCircle = ringSize > 0 ? ringSize : 0;
    eng::GameObject* holder = m_SpareHolder.Get();
    m_SpareHolder = nullptr;
    if (holder && !holder->IsDestroyingInHierarchy()) {
        holder->SetActive(true);
        // OnUpdate left the holder turned during its last lay.
        holder->transform().SetRotation(eng::Quaternion::Identity());
    } else {
        holder = eng::CreateGameObject("CoinRing");
    }
    holder->transform().SetPosition(centre);
    coinHolder = holder;
    coinHolderTran = &holder->transform();
    coins.assign(static_cast<size_t>(coinsInCircle), nullptr);
    const std::string name = "coin " + std::to_string(eng::Random::Range(0, 1000000000));
    // The centre coin goes into the cell's list only, so the ring's turning, magnet and release
    // never touch it.
    if (Coin* middle = coinManager->SpawnSpecialCoin(centre)) cell->m_Coins.push_back(middle);
    for (int i = 0; i < coinsInCircle; ++i) {
        Coin* c = coinManager->SpawnSpecialCoin(centre);
        // A failed spawn keeps its null slot, so the other coins keep their angles: of 30 slots,
        // slot 3 sits at 36 degrees whether or not slot 2 holds a coin.
        coins[static_cast<size_t>(i)] = c;
        if (!c) continue;
        cell->m_Coins.push_back(c);
        c->transform().SetParent(coinHolderTran);
        c->gameObject()->SetName(name);
    }
    collectTime = 0;
    collected = false;
    active = true;
    moveTarget = radius;
    ringSpeed = 3;
}

void CoinCircleGenerator::OnUpdate() {
    if (OnMagnet || !coinHolder) return;
    const float dt = eng::Time::DeltaTime();
    // Each frame covers a share of the distance still left, so the ring slows as it nears the
    // target. Opening at speed 3 with a frame of 0.02 s, the share is 0.06 and the first move is
    // from 0 to 0.03 of 0.5.
    currentMoveAmount = eng::mathf::Lerp(currentMoveAmount, moveTarget, dt * ringSpeed);
    // one degree a frame about the forward axis through the centre
    coinHolderTran->SetRotation(eng::Quaternion::AngleAxis(1, eng::Vector3::Forward()) * coinHolderTran->Rotation());
    const int n = static_cast<int>(coins.size());
    for (int i = 0; i < n; ++i) MoveAtAngle(coins[static_cast<size_t>(i)], 360.0f / static_cast<float>(n) * i);
}

void CoinCircleGenerator::MoveAtAngle(Coin* c, float degrees) {
    if (!c || !c->IsActive) return;
    const float a = degrees * eng::kDeg2Rad;
    c->transform().SetLocalPosition({currentMoveAmount * std::cos(a), currentMoveAmount * std::sin(a), 0});
    // Position is kept equal to the world position, which ApplyMagnet measures from.
    c->Position = c->transform().Position();
}

eng::Vector3 CoinCircleGenerator::GetRingPos() const {
    // The transform pointer is valid only while there is a holder; without one the result is a
    // fixed point 1000 units up.
    return coinHolder ? coinHolderTran->Position() : eng::Vector3{0, 1000, 0};
}

void CoinCircleGenerator::CollectAllCoins(GameCoinManager* coinManager) {
    if (collected) return;
    moveTarget = 0;
    ringSpeed = 5;
    collected = true;
    m_CoinManager = coinManager;
}

void CoinCircleGenerator::ApplyMagnet(eng::Vector3 runner) {
    OnMagnet = true;
    const float step = eng::Time::DeltaTime() * 10;
    for (Coin* c : coins) {
        // a coin already taken may be out again elsewhere: leave it be
        if (!c || !c->IsActive) continue;
        eng::Vector3 d = runner - c->Position;
        const float len = d.Magnitude();
        // Dividing by len makes the move exactly step long, 0.2 units for a frame of 0.02 s. A
        // coin already at the runner has no direction, and the check avoids dividing by zero.
        if (len > 0) c->transform().SetPosition(c->transform().Position() + d * (step / len));
        c->Position = c->transform().Position();
    }
}

void CoinCircleGenerator::Release() {
    GameCoinManager* manager = GameCoinManager::GetInstance();
    // The coins leave the holder before it is put aside, since the next lay moves it and would
    // carry its children along.
    for (Coin* c : coins)
        if (c && manager) c->transform().SetParent(&manager->transform());
    // switched off rather than destroyed: the next lay of this ring takes it up again
    if (eng::GameObject* h = coinHolder.Get()) {
        h->SetActive(false);
        m_SpareHolder = coinHolder;
    }
    coinHolder = nullptr;
    coinHolderTran = nullptr;
    active = false;
}

}  // namespace Vantrel::GameEngine
