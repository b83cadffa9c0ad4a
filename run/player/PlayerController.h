#pragma once
// The runner. So far its least form: where it is (lane, cell, progress through the cell), how
// fast it runs, and the step that carries it along the track, so the track streams under it.
// Jumping, sliding, collisions, power-ups and its model join later.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class stCell;

enum class PlayerState { Dead = 0, Running = 1, SuperBoost = 2 };

class PlayerController : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PlayerController")

    static inline eng::Ref<PlayerController> Instance;

    static constexpr float kStartTimer = 0.348f;  // where a run begins within its first cell
    static constexpr float kMetresPerCell = 25;

    PlayerState currentPlayerState = PlayerState::Dead;
    float Lane = 0;                          // x of the runner: -1.5, 0 or +1.5
    float boostMult = 1;                     // the boost factor of sprints and super boosts
    float PlayerUpdateTimeMultiplier = 1;

    // A fresh runner on the first live cell at the run's start speed.
    void CreatePlayer(stCell* firstCell);
    // The runner's frame: moves on through the cells and counts distance and score.
    void OnUpdate();
    // Back to the start of the run's first cell without a run (the menu's track).
    void RemovePlayer();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlacePlayer();
};

}  // namespace Vantrel::GameEngine
