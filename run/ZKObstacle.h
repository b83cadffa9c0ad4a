#pragma once
// One obstacle placed on a live cell: it puts its pooled model at the placement's first node,
// keeps it hidden until the runner is near, and moves and turns it along the placement's nodes
// once the runner is within the activation distances. A plain object in its cell's obstacle
// list; the cell's frame step drives it and the cell's release gives the model back.
//
// The run controller keeps these objects in a pool of its own and sets each one up afresh
// (Setup) for its next placement, so laying obstacles during a run makes no new objects.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "run/ZKObstacleDefinition.h"

namespace eng {
class AudioSource;
class BoxCollider;
class Renderer;
class Transform;
}  // namespace eng

namespace Vantrel::GameEngine {

class ManagedGameObject;
class stCell;

class ZKObstacle {
public:
    static constexpr std::string_view kQualifiedName = "Vantrel.GameEngine.ZKObstacle";
    static constexpr float kShowDistance = 200;

    // room for a large model's renderers, kept while the record is laid again and again
    static constexpr size_t kRenderersKept = 16;
    ZKObstacle() { m_Renderers.reserve(kRenderersKept); }
    ZKObstacle(ManagedGameObject* model, const ZKObstacleDefinition* definition, stCell* cell) {
        m_Renderers.reserve(kRenderersKept);
        Setup(model, definition, cell);
    }
    ZKObstacle(const ZKObstacle&) = delete;
    ZKObstacle& operator=(const ZKObstacle&) = delete;

    const ZKObstacleDefinition* ObstacleDefinition = nullptr;  // owned by the tile
    eng::Ref<eng::AudioSource> m_AudioSource;
    ManagedGameObject* ObjectMesh = nullptr;
    bool m_PingPong = false;
    int m_CurrentMovementNode = 1;
    int m_CurrentRotationNode = 1;
    eng::Transform* m_CachedTransform = nullptr;
    stCell* m_ParentCell = nullptr;
    eng::Vector3 m_AnimationPosition{};
    eng::Vector3 m_AnimationRotation{};
    bool canMove = true;
    eng::Ref<eng::BoxCollider> m_ObjectCollider;

    // The set-up of a placement (what the constructor does).
    void Setup(ManagedGameObject* model, const ZKObstacleDefinition* definition, stCell* cell);
    void OnUpdate();
    eng::Vector3 PositionForNode(int index) const;
    eng::Vector3 RotationForNode(int index) const;
    // The collider's transform when the point lies inside its world bounds and it is on the
    // default layer; none otherwise.
    eng::Transform* CheckIfCollides(eng::Vector3 point) const;
    void Pause();
    void UnPause();
    void StopIdleSounds();
    void StopMovement() { canMove = false; }
    void Release();

    bool IsVisible() const { return m_Visible; }
    bool IsReleased() const { return ObjectMesh == nullptr; }

private:
    void SetVisible(bool visible);
    void UpdateOnce(float dt);
    void UpdateLoop(float dt);
    void UpdatePingPong(float dt);
    void UpdateRotationOnce(float dt);
    // Step toward node, snapping on arrival; true when it arrived.
    static bool StepToward(eng::Vector3& value, eng::Vector3 target, float distance);
    void ReportWrapModeOnce();

    std::vector<eng::Renderer*> m_Renderers;  // the model's, kept to hide and show it
    bool m_Visible = true;
    bool m_ReportedWrapMode = false;
    bool m_ReportedNoModel = false;
};

}  // namespace Vantrel::GameEngine
