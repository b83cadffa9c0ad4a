#include "run/GameManager.h"

#include "platform/render/camera.h"

namespace Vantrel::GameEngine {

void GameManager::Awake() { Instance = this; }

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::StartNewGame() {}
void GameManager::EndGame() {}
void GameManager::RunAgain() {}
void GameManager::PauseObstacleAudio(bool) {}

}  // namespace Vantrel::GameEngine
