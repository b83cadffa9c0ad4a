/*
 * Works in two stages: GameCamera::UpdatePosition places the target from the runner's pose, a
 * smoothed height and several offsets, and csSmoothFollow::LateUpdate then places its own
 * transform behind that target. The follow holds its own reference, given through SetNewTarget, so
 * it must be pointed at a newly created target separately. While a SetLerp blend runs, it takes
 * the place of following. Without a target, UpdatePosition returns early and the follow leaves its
 * transform alone.
 */
#include "run/camera/GameCamera.h"

#include <cmath>

#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/render/camera.h"

namespace Vantrel::GameEngine {

// Yaw may be written either way round in these poses: the -58 of ZKR2_MISSIONS is the same heading
// as 302.
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_MAINMENU{{2, 0.86f, -6.2f}, {10, 280, 0}, 45};
const CutsceneCameraTransform CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY{{2, 0.86f, -6.2f}, {10, 280, 0}, 45};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_STORE{{0.23f, 0.58f, -1.5f}, {17, 134, 0}, 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_MORECOINS{{0, 0, 0}, {0, 0, 0}, 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_OPTIONS{{0.1f, 0.71f, 0.33f}, {14, 180, 0}, 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_COSTUMES{{0.2563308f, 0.4140425f, -1.957166f}, {15, 245, 0}, 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_MISSIONS{{-0.25f, 0.416f, -1.48f}, {28, -58, -1.481f}, 34.71f};
const CutsceneCameraTransform CutsceneCameraTransform::ZKR2_ACHIEVEMENTS{{-0.72f, 0.55f, -1.2f}, {27, 243, -1.2f}, 34.71f};

namespace {
// The remainder keeps its sign and lies within 360 either way, so one correction brings it into
// -180 to 180. From 350 to 10 it is -340, which becomes 20. LerpAngle adds a share of this to the
// start, so its result can reach or pass 360.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
// the short way round
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * eng::mathf::Clamp01(t); }
}  // namespace

// ------------------------------------------------------------------ follow rig

void csSmoothFollow::Start() { m_Distance = TargetDistance; }

void csSmoothFollow::SetNewTarget(eng::Transform* t) { target = t ? t->gameObject() : nullptr; }

// The blend starts from the present pose, so a call during a blend restarts smoothly from wherever
// the camera is. The cut-scene flag is cleared only by LateUpdate when the blend ends, so the
// component has to keep updating until then.
void csSmoothFollow::SetLerp(eng::Vector3 position, eng::Vector3 euler) {
    lerping = true;
    lerpTime = 0;
    startLerpPos = transform().Position();
    startLerpRot = transform().Rotation();
    lerpPos = position;
    lerpRot = eng::Quaternion::Euler(euler);
    TempData::InCutscene = true;
}

void csSmoothFollow::LateUpdate() {
    const float dt = eng::Time::DeltaTime();
    if (lerping) {
        // The blend takes one second, so the elapsed time serves directly as the blend factor.
        lerpTime += dt;
        transform().SetPosition(eng::Vector3::Lerp(startLerpPos, lerpPos, lerpTime));
        transform().SetRotation(eng::Quaternion::Slerp(startLerpRot, lerpRot, eng::mathf::Clamp01(lerpTime)));
        // On the finishing frame control goes on to the follow below, so with a target the camera
        // is already placed behind it; without one it rests at the pose.
        if (lerpTime < 1) return;
        lerping = false;
        TempData::InCutscene = false;
    }
    eng::GameObject* t = target.Get();
    // between runs the target is gone and the run controller places the camera by pose
    if (!t) return;
    eng::Transform& tt = t->transform();
    // With a damping of 3 and a frame of 0.02 s, 6% of the remaining turn is closed, so a 90
    // degree difference shrinks by 5.4 in the first frame.
    const float yaw = LerpAngle(transform().EulerAngles().y, tt.EulerAngles().y, rotationDamping * dt);
    m_Distance = std::min(eng::mathf::Lerp(m_Distance, TargetDistance, distanceDamping * dt), MaxDistance);
    // Built from yaw alone, so pitch or roll of the target does not swing the camera up or
    // sideways.
    const eng::Vector3 back = eng::Quaternion::Euler(0, yaw, 0) * eng::Vector3::Forward();
    transform().SetPosition(tt.Position() - back * m_Distance + eng::Vector3::Up() * height);
    // Must come after the move, since the view direction depends on where the camera stands. The
    // next frame reads its starting yaw from the rotation set here.
    transform().LookAt(tt.Position());
}

// ------------------------------------------------------------------ the target


eng::Transform* GameCamera::cameraTran() const {
    eng::GameObject* g = cameraTarget.Get();
    return g ? &g->transform() : nullptr;
}

namespace {
eng::Vector3 TargetPositionFor(const eng::Transform& runner) { return runner.Position() + eng::Vector3{0, 0.25f, -0.1f}; }
}  // namespace

// Clears the old target first, so this object owns at most one at a time.
void GameCamera::CreateNewCameraTarget(eng::Transform& runner) {
    Cleanup();
    eng::GameObject* go = eng::CreateGameObject("Camera Lookat");
    go->transform().SetPosition(TargetPositionFor(runner));
    cameraTarget = go;
}

void GameCamera::PlaceCameraTarget(eng::Transform& runner) {
    eng::GameObject* go = cameraTarget.Get();
    // A target whose hierarchy is being destroyed can still be reached through the reference, but
    // it is about to vanish, so it is replaced.
    if (!go || go->IsDestroyingInHierarchy()) {
        CreateNewCameraTarget(runner);
        return;
    }
    go->transform().SetPosition(TargetPositionFor(runner));
}

void GameCamera::Cleanup() {
    if (eng::GameObject* g = cameraTarget.Get()) eng::Destroy(g);
    cameraTarget = nullptr;
}

// Shifts the target only until the next UpdatePosition, which sets the position afresh from the
// runner.
void GameCamera::Translate(eng::Vector3 offset) {
    if (eng::Transform* t = cameraTran()) t->SetPosition(t->Position() + offset);
}

void GameCamera::UpdatePosition(eng::Vector3 p, eng::Quaternion r, bool grounded, float dt, csSmoothFollow* follow) {
    eng::Transform* t = cameraTran();
    if (!t) return;
    t->SetRotation(r);
    camHeight = 0;
    if (m_UsingCameraLevels) {
        const float slow = 0.6f * 6 * dt, fast = 6 * dt;
        float h, rate = slow;
        // A one-shot request that holds the last recorded player height for this call. Otherwise
        // the ground sets the height: with prevGround at 2, a jump to 3 keeps 2, while a drop to
        // 1.5 follows at the fast rate. At 0.02 s the rates are 0.072 and 0.12.
        if (jumpUp) {
            h = playerHeight;
            jumpUp = false;
        } else if (grounded) {
            playerHeight = prevGround = p.y;
            h = p.y;
        } else if (p.y < prevGround) {
            playerHeight = p.y;
            h = p.y;
            rate = fast;
        } else {
            playerHeight = prevGround;
            h = prevGround;
        }
        // Smoothed in its own field and not read back from the target, so the offsets added below
        // do not build up from frame to frame.
        m_CurrentCameraHeight = eng::mathf::Lerp(m_CurrentCameraHeight, h, rate);
        t->SetPosition({p.x, m_CurrentCameraHeight, p.z});
    } else {
        t->SetPosition(p);
    }
    // Above 2 the target sits a full 0.8 further ahead, and between 2 and 1.5 the extra fades
    // evenly to nothing: a value of 1.75 gives 0.4.
    const float sb = TempData::SuperBoostTime;
    if (sb > 2)
        BoostMod = {0, 0, 0.8f};
    else if (sb > 1.5f)
        BoostMod = {0, 0, (sb - 1.5f) * 2 * 0.8f};
    else
        BoostMod = {};
    eng::Vector3 pos = t->Position() + BoostMod + eng::Vector3{0, 1, 0.4f};
    // The combined lowering stops at -1.7, so slide and bridge values of -1 each count as -1.7 and
    // not -2. With the 1 added above, the target goes no lower than 0.7 under its base height.
    pos.y += std::max(slideMod + bridgeMod, -1.7f);
    t->SetPosition(pos);
    currentFOV = eng::mathf::Lerp(currentFOV, runningFOV, dt);
    // The eased value lives in currentFOV, so a field of view set directly on the main camera is
    // overwritten here.
    if (eng::Camera* cam = eng::Camera::Main()) cam->fieldOfView = currentFOV;
    // camHeight was zeroed above, so the follow gets 0.89. This runs before the follow's
    // LateUpdate uses the height.
    if (follow) follow->height = camHeight + 0.89f;
}

}  // namespace Vantrel::GameEngine
