#pragma once
// One coin on the track. The coin objects are made once per scene by the coin manager and cycle
// between the pool (parked out of sight) and a cell's coin list; the game reads Position, not the
// transform, when it tests for a pickup.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class MeshFilter;
}

namespace Vantrel::GameEngine {

class stCell;

// Why a coin went back to its pool. Recorded by callers; it changes nothing.
enum class CoinDestroyReason { DEFAULT = 0, RECYCLING_TILE = 1, PLAYER_PICKUP = 2, DELETE_ALL = 3 };

class Coin : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Coin")

    // Where pooled coins wait: far below the track, so they need not be switched off.
    static constexpr eng::Vector3 kParkedPosition{0, -10000, 0};

    eng::Quaternion rotationOffsetQuaternion = eng::Quaternion::Identity();
    float rotationOffset = 1;
    float rotationOffsetMult = 20;
    eng::Vector3 startPos{};
    eng::Transform* m_ObjectTransform = nullptr;
    eng::Vector3 Position{};
    bool IsActive = false;
    stCell* CurrentCell = nullptr;
    stCell* m_ParentCell = nullptr;
    int MonetaryValue = 1;
    bool FromCurve = false;
    bool isShiny = false;
    // An obstacle the coin rides on; it follows that object's position (not its rotation).
    eng::Ref<eng::GameObject> parentObject;

    // Places the coin; a coin riding on an object takes the position as an offset from it.
    // Consecutive coins turn 20 degrees further each, so a row shows a twisting wave.
    void Activate(eng::Vector3 position, eng::GameObject* parent, int rotationIndex);
    void UpdateCoin(float deltaTime, eng::Quaternion spin, float rotation);
    void UpdatePosition(eng::Vector3 position) { Position = position; }
    void Deactivate();
    void Deactivate(CoinDestroyReason) { Deactivate(); }
    void Reset() { Deactivate(); }

protected:
    void Awake() override;
};

}  // namespace Vantrel::GameEngine
