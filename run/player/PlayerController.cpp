#include "run/player/PlayerController.h"

#include "foundation/RemoteConfiguration.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

void PlayerController::Awake() { Instance = this; }

void PlayerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerController::CreatePlayer(stCell* firstCell) {
    currentPlayerState = PlayerState::Running;
    Lane = 0;
    boostMult = 1;
    TempData::PlayerCurrentCell = firstCell;
    TempData::PlayerTimer = kStartTimer;
    TempData::PlayerRunSpeed = RemoteConfiguration::MinSpeed();
    TempData::UnaffectedPlayerRunSpeed = TempData::PlayerRunSpeed;
    if (firstCell) firstCell->Visited = true;
    PlacePlayer();
}

void PlayerController::RemovePlayer() { currentPlayerState = PlayerState::Dead; }

void PlayerController::PlacePlayer() {
    stCell* cell = TempData::PlayerCurrentCell;
    const float cellZ = cell ? cell->CellPosition.z : 0;
    // the cell's position is its centre
    const float z = std::max(cellZ + TempData::PlayerTimer * stCell::kCellLength - stCell::kCellLength * 0.5f, -5.89f);
    TempData::PlayerPosition = {Lane, TempData::PlayerPosition.y, z};
    transform().SetPosition(TempData::PlayerPosition);
}

void PlayerController::OnUpdate() {
    if (currentPlayerState == PlayerState::Dead) return;
    const float dt = eng::Time::DeltaTime();
    const float speed = TempData::PlayerRunSpeed;
    TempData::PlayerTimer += PlayerUpdateTimeMultiplier * dt * speed;
    TempData::AddScoreToRun(dt * 100 * speed * static_cast<float>(TempData::ScoreMultiplier()));
    while (TempData::PlayerTimer >= 1) {
        stCell* cell = TempData::PlayerCurrentCell;
        stCell* next = cell ? cell->GetNextCell() : nullptr;
        if (!next) {
            // the track ran out (content without segments for this area): wait at the end of it
            TempData::PlayerTimer = 1;
            break;
        }
        TempData::PlayerTimer -= 1;
        TempData::AddDistanceToRun(static_cast<int>(kMetresPerCell));
        TempData::PlayerCurrentCell = next;
        next->Visited = true;
    }
    PlacePlayer();
}

}  // namespace Vantrel::GameEngine
