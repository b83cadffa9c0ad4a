#pragma once
// The run's camera: GameCamera moves an invisible target ahead of and above the runner (it
// ignores jumps, keeps the height of the ground left behind and follows falls quickly);
// csSmoothFollow, on the main camera, settles behind and above that target after every other
// step of the frame; CutsceneCameraTransform holds the fixed poses of the menus.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace Vantrel::GameEngine {

class csSmoothFollow;

struct CutsceneCameraTransform {
    eng::Vector3 CamPosition;
    eng::Vector3 CamRotation;  // Euler degrees
    float CamFOV = 34.71f;

    static const CutsceneCameraTransform ZKR2_MAINMENU, MAIN_MENU_FIRST_PLAY, ZKR2_STORE, ZKR2_MORECOINS, ZKR2_OPTIONS,
        ZKR2_COSTUMES, ZKR2_MISSIONS, ZKR2_ACHIEVEMENTS;
};

// Marks an object that rides with the camera; it has no behaviour.
class CameraAttachment : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.CameraAttachment")
};

class csSmoothFollow : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.csSmoothFollow")

    eng::Ref<eng::GameObject> target;
    float TargetDistance = 0.6f;
    float m_Distance = 0.6f;
    float height = 5;
    float rotationDamping = 3;
    float distanceDamping = 5;
    float MaxDistance = 4;
    float heightDamping = 2;  // kept with the others; the follow does not damp height

    void SetNewTarget(eng::Transform* t);
    // A one-second blend to a pose; the run counts as in a cut-scene meanwhile.
    void SetLerp(eng::Vector3 position, eng::Vector3 eulerRotation);
    bool lerping = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Vector3 lerpPos, startLerpPos;
    eng::Quaternion lerpRot, startLerpRot;
    float lerpTime = 0;
};

class GameCamera {
public:
    static constexpr float runningFOV = 45;

    GameCamera() = default;
    ~GameCamera() = default;  // the target goes with the run (Cleanup) or with the scene
    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;
    GameCamera(GameCamera&&) = default;
    GameCamera& operator=(GameCamera&&) = default;

    void CreateNewCameraTarget(eng::Transform& runner);
    // The target it has, put back at the runner; one is made when it has none.
    void PlaceCameraTarget(eng::Transform& runner);
    void UpdatePosition(eng::Vector3 position, eng::Quaternion rotation, bool grounded, float dt, csSmoothFollow* follow);
    void Translate(eng::Vector3 offset);
    void Cleanup();
    void SetJumpUp(bool v) { jumpUp = v; }

    eng::Transform* cameraTran() const;
    eng::Ref<eng::GameObject> cameraTarget;
    float playerHeight = 0, prevGround = 0, m_CurrentCameraHeight = 0;
    bool jumpUp = false;
    bool m_UsingCameraLevels = true;
    eng::Vector3 BoostMod{};
    float currentFOV = 45;
    float camHeight = 0, slideMod = 0, bridgeMod = 0;
};

}  // namespace Vantrel::GameEngine
