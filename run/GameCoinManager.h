#pragma once
// Pools, places, spins and takes back the run's coins. One component in the main scene; it
// registers itself when created. Every coin object is made here and stays a child of the
// manager's object for the life of the scene: a coin is in exactly one of the four lists, and an
// active coin also in exactly one cell's coin list.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "run/Coin.h"
#include "run/CoinCircleGenerator.h"

namespace Vantrel::GameEngine {

class GameCoinManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.GameCoinManager")

    static inline eng::Ref<GameCoinManager> m_Instance;
    static GameCoinManager* GetInstance() { return m_Instance.Get(); }

    static constexpr float RotationSpeed = 180;  // degrees per second
    float rot = 0;                               // the shared spin; grows for the life of the scene

    eng::TemplatePtr CoinPrefab;         // set on the scene
    eng::TemplatePtr SpecialCoinPrefab;  // set on the scene

    std::vector<Coin*> Coins;
    std::vector<Coin*> InactiveCoins;
    std::vector<Coin*> SpecialCoins;
    std::vector<Coin*> InactiveSpecialCoins;

    void CreateCoins(int count);
    void CreateSpecialCoins(int count);

    Coin* SpawnCoin(eng::Vector3 position) { return SpawnCoin(position, nullptr); }
    Coin* SpawnCoin(eng::Vector3 position, eng::GameObject* parent);
    Coin* SpawnSpecialCoin(eng::Vector3 position);
    void ActivateCoin(Coin* coin, eng::Vector3 position) { ActivateCoin(coin, position, nullptr); }
    void ActivateCoin(Coin* coin, eng::Vector3 position, eng::GameObject* parent);
    void ActivateSpecialCoin(Coin* coin, eng::Vector3 position);

    // Back to its pool; the caller takes it off its cell's list.
    void DestroyCoin(Coin* coin, CoinDestroyReason reason = CoinDestroyReason::DEFAULT);
    static void RecycleCoin(Coin* coin, CoinDestroyReason reason) {
        if (GameCoinManager* m = GetInstance()) m->DestroyCoin(coin, reason);
    }

    // The frame's spin of the coins of the runner's previous, current and next cell.
    void OnUpdate();

    // Coins out on the track, of both kinds.
    size_t ActiveCount() const { return Coins.size() + SpecialCoins.size(); }

    // A coin ring for the coin sprint: one released ring that no cell holds any more is laid
    // again, with the holder object it had, so a sprint's rings make nothing once a few exist.
    std::shared_ptr<CoinCircleGenerator> NewRing();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<CoinCircleGenerator>> m_RingPool;
    Coin* MakeCoin(bool shiny);
    void SpinCell(stCell* cell, eng::Quaternion spin);
};

}  // namespace Vantrel::GameEngine
