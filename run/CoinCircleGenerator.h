#pragma once
// A ring of special coins of the coin sprint: it opens from its centre, turns, closes onto its
// centre once the runner reaches it (where the ordinary pickup test takes the coins), or lets the
// magnet pull its coins. A plain object held by the cell it was made for; it has no frame
// callback of its own: the cell's step drives it. The coin manager lays released rings again
// (OnStart starts each lay afresh).
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace Vantrel::GameEngine {

class stCell;
class Coin;
class GameCoinManager;

class CoinCircleGenerator {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.CoinCircleGenerator";

    eng::GameObject* coin = nullptr;  // not used
    std::vector<Coin*> coins;         // the ring's coins, not the centre coin
    int coinsInCircle = 30;
    float ringSpeed = 5;
    float radius = 0.5f;
    float moveTarget = 0;
    float currentMoveAmount = 0;
    eng::Ref<eng::GameObject> coinHolder;
    eng::Transform* coinHolderTran = nullptr;
    bool collected = false;
    bool active = false;
    GameCoinManager* m_CoinManager = nullptr;
    float collectTime = 0;
    float timeTillCollect = 0.5f;
    bool OnMagnet = false;

    void OnStart(stCell* cell, GameCoinManager* coinManager, int ringSize, eng::Vector3 centre);
    void OnUpdate();
    eng::Vector3 GetRingPos() const;
    void CollectAllCoins(GameCoinManager* coinManager);
    void ApplyMagnet(eng::Vector3 runnerPosition);
    void Release();

private:
    void MoveAtAngle(Coin* c, float degrees);
    // The holder of the ring's last lay, switched off when it was released: a ring laid again
    // takes it up rather than making a new object.
    eng::Ref<eng::GameObject> m_SpareHolder;
};

}  // namespace Vantrel::GameEngine
