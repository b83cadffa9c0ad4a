#pragma once
// The run controller of the main scene: starts, steps and ends runs.
// So far only the operations the screens call; the run itself fills them in.
#include "platform/core/component.h"

namespace eng {
class Camera;
}

namespace Vantrel::GameEngine {

class GameManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.GameManager")

    // The run controller of the main scene; none elsewhere.
    static inline eng::Ref<GameEngine::GameManager> Instance;

    // Starts a run (the router's play operation).
    void StartNewGame();
    // Back to the title: stops the run's timers, releases and lays fresh cells.
    void EndGame();
    // Restart after a run: resets run data and cells, then starts a new run.
    void RunAgain();
    // Pauses or resumes the idle sound of every obstacle of the live cells.
    void PauseObstacleAudio(bool paused);

    // The scene's main 3D camera; each shown screen enables or disables it.
    eng::Ref<eng::Camera> mainCamera;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantrel::GameEngine
