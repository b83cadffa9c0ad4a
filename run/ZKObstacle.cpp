/*
 * Runs one obstacle from the moment its model is laid until the model goes back to the pool. Setup
 * clears what the last placement left, poses the model at node 0, gathers its collider and
 * renderers and hides it. Each OnUpdate then shows the model when the runner is near, advances the
 * stored path position and angle, and writes them to the transform. The wrap mode picks the
 * stepping method, and all position stepping goes through StepToward. Release undoes the hiding,
 * recycles the model and drops the pointers, after which the record waits for another Setup.
 */
#include "run/ZKObstacle.h"

#include <cmath>

#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/TempData.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "run/ObstacleOverride.h"
#include "run/SmashObstacle.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
// Depth first, the object itself first, as the first collider of a model is looked up; no list
// is made, so laying an obstacle during a run does not touch the heap.
template <class Fn>
void VisitTree(eng::Transform& t, Fn& fn) {
    fn(*t.gameObject());
    for (eng::Transform* c : t.Children()) VisitTree(*c, fn);
}
}  // namespace

void ZKObstacle::Setup(ManagedGameObject* model, const ZKObstacleDefinition* definition, stCell* cell) {
    ObstacleDefinition = definition;
    ObjectMesh = model;
    m_ParentCell = cell;
    m_PingPong = false;
    // Node 0 is the starting pose, so both paths begin by heading for node 1.
    m_CurrentMovementNode = 1;
    m_CurrentRotationNode = 1;
    m_AnimationPosition = {};
    m_AnimationRotation = {};
    canMove = true;
    m_ReportedWrapMode = false;
    m_ReportedNoModel = false;
    m_AudioSource = nullptr;
    m_ObjectCollider = nullptr;
    m_Renderers.clear();
    m_CachedTransform = model ? model->transform() : nullptr;
    eng::GameObject* go = model ? model->gameObject() : nullptr;
    if (!go || !definition) return;
    const eng::Vector3 cellPos = cell ? cell->CellPosition : eng::Vector3{};

    // the catalogue's models carry no tween of their own; a model that did would fight the nodes

    if (!definition->PositionNodes.empty()) {
        m_AnimationPosition = definition->PositionNodes[0];
        m_CachedTransform->SetPosition(cellPos + m_AnimationPosition);
    }
    // Without rotation nodes the angle is still written, as zero, so a pooled model does not keep
    // the turn of its last placement.
    m_AnimationRotation = definition->RotationNodes.empty() ? eng::Vector3{} : definition->RotationNodes[0];
    m_CachedTransform->SetEulerAngles(m_AnimationRotation);

    // The override sits on the pooled model and may still hold the choices of an earlier
    // placement. DEFAULT therefore has to reset each one; skipping it would leave the old choice
    // in force.
    if (auto* o = go->GetComponent<ObstacleOverride>()) {
        if (definition->animationToPlay == ObstacleAnimationType::DEFAULT) o->ResetAnimationToDefault();
        else o->animationToPlay = definition->animationToPlay;
        if (definition->idleSoundToPlay == ObstacleIdleSound::DEFAULT) o->ResetIdleSoundToDefault();
        else o->idleSoundToPlay = definition->idleSoundToPlay;
        if (definition->hitSoundToPlay == ObstacleHitSound::DEFAULT) o->ResetHitSoundToDefault();
        else o->hitSoundToPlay = definition->hitSoundToPlay;
    }
    // a model smashed on an earlier cell comes back from its pool: make it whole again
    if (auto* s = go->GetComponent<SmashObstacle>()) s->Restore();

    if (auto* audio = go->GetComponent<eng::AudioSource>()) {
        m_AudioSource = audio;
        // The source is switched off for a DEFAULT idle sound, since the same model may have been
        // looping one on an earlier cell.
        if (definition->idleSoundToPlay != ObstacleIdleSound::DEFAULT) {
            audio->SetEnabled(true);
            audio->SetLoop(true);
            audio->Play();
        } else {
            audio->SetEnabled(false);
        }
    }

    auto collect = [this](eng::GameObject& node) {
        // The walk is depth first from the root, so the first box collider met is kept and later
        // ones are ignored, while each node's mesh renderer is added to the list.
        if (!m_ObjectCollider)
            if (auto* c = node.GetComponent<eng::BoxCollider>()) m_ObjectCollider = c;
        if (auto* r = node.GetComponent<eng::MeshRenderer>()) m_Renderers.push_back(r);
    };
    VisitTree(go->transform(), collect);
    // SetVisible returns at once when the flag already matches. Raising the flag first makes the
    // next call reach the renderers even if the record was last left hidden.
    m_Visible = true;
    SetVisible(false);
}

void ZKObstacle::SetVisible(bool visible) {
    if (m_Visible == visible) return;
    m_Visible = visible;
    // only drawing stops: the colliders of a hidden model keep answering queries
    for (eng::Renderer* r : m_Renderers) r->SetEnabled(visible);
}

// Neither lookup checks its index: a definition must be set and the index must lie within its node
// list.
eng::Vector3 ZKObstacle::PositionForNode(int index) const { return ObstacleDefinition->PositionNodes[static_cast<size_t>(index)]; }
eng::Vector3 ZKObstacle::RotationForNode(int index) const { return ObstacleDefinition->RotationNodes[static_cast<size_t>(index)]; }

void ZKObstacle::ReportWrapModeOnce() {
    if (m_ReportedWrapMode) return;
    m_ReportedWrapMode = true;
    eng::Log::Error("Wrap mode not set correctly for obstacle (" + (ObjectMesh ? ObjectMesh->name() : std::string()) + ")");
}

void ZKObstacle::OnUpdate() {
    if (!ObjectMesh) {
        if (!m_ReportedNoModel) eng::Log::Error("Obstacle was created without any mesh data!");
        m_ReportedNoModel = true;
        return;
    }
    eng::Transform* t = ObjectMesh->transform();
    if (!t || !ObstacleDefinition) return;
    const ZKObstacleDefinition& def = *ObstacleDefinition;
    const float dt = eng::Time::DeltaTime();
    const eng::Vector3 cellPos = m_ParentCell ? m_ParentCell->CellPosition : eng::Vector3{};
    // Measured afresh at each use, because the position step below can change the model's z before
    // the rotation test. Only z counts, ahead or behind alike: a runner at z 100 and a model at z
    // 250 are 150 apart.
    auto distance = [t] { return std::fabs(TempData::PlayerPosition.z - t->Position().z); };

    // Shows the model but never hides it again, so it stays drawn after the runner has passed,
    // until Release or the next Setup.
    if (distance() < kShowDistance) SetVisible(true);

    // The test is strict, so an activation distance of 0 never starts the motion. At least two
    // nodes are required, and the loop and ping-pong steps rely on that for their index
    // arithmetic.
    if (def.MovementActivationDistance > distance() && canMove && def.PositionNodes.size() > 1) {
        bool ok = true;
        switch (def.NodeWrapMode) {
            case ObstacleWrapMode::PingPong: UpdatePingPong(dt); break;
            case ObstacleWrapMode::Loop: UpdateLoop(dt); break;
            case ObstacleWrapMode::Once: UpdateOnce(dt); break;
            default: ok = false; break;
        }
        // a bad mode stops only this obstacle's motion; the rest of the frame goes on
        if (!ok) {
            ReportWrapModeOnce();
            return;
        }
        // The stored position stays relative to the cell; the cell's own position is added only
        // when the transform is written.
        t->SetPosition(cellPos + m_AnimationPosition);
    }

    if (def.RotationActivationDistance > distance() && canMove) {
        if (def.RotationNodes.size() >= 2) {
            if (def.NodeWrapMode != ObstacleWrapMode::Once) {
                ReportWrapModeOnce();
                return;
            }
            UpdateRotationOnce(dt);
        }
        t->SetEulerAngles(m_AnimationRotation);
    }
}

bool ZKObstacle::StepToward(eng::Vector3& value, eng::Vector3 target, float distance) {
    // compared as lengths, not through a unit vector: a last sliver too short to normalise
    // must still count as arrival
    const eng::Vector3 toTarget = target - value;
    const float remaining = toTarget.Magnitude();
    // Equality counts as arrival, which also keeps a zero remaining length out of the division
    // below. With 3 units left and a distance of 1, the value moves by a third of the gap; with a
    // distance of 4 it lands on the target and the spare unit is dropped.
    if (distance >= remaining) {
        value = target;
        return true;
    }
    if (distance > 0) value += toTarget * (distance / remaining);
    return false;
}

void ZKObstacle::UpdateOnce(float dt) {
    const auto& nodes = ObstacleDefinition->PositionNodes;
    // Past the last node the index equals the list size and stays there, so the obstacle rests
    // where it arrived.
    if (m_CurrentMovementNode >= static_cast<int>(nodes.size())) return;
    // The step scales with the run speed, unlike those of the loop and ping-pong modes: speed 10,
    // dt 0.02 and run speed 0.5 give 0.1 units.
    const float d = ObstacleDefinition->MovementSpeed * dt * TempData::PlayerRunSpeed;
    if (StepToward(m_AnimationPosition, nodes[static_cast<size_t>(m_CurrentMovementNode)], d)) ++m_CurrentMovementNode;
}

void ZKObstacle::UpdateLoop(float dt) {
    const auto& nodes = ObstacleDefinition->PositionNodes;
    const auto& rots = ObstacleDefinition->RotationNodes;
    const int n = static_cast<int>(nodes.size());
    if (m_CurrentMovementNode >= n || m_CurrentMovementNode < 0) m_CurrentMovementNode = 0;
    const size_t i = static_cast<size_t>(m_CurrentMovementNode);
    if (StepToward(m_AnimationPosition, nodes[i], ObstacleDefinition->MovementSpeed * dt)) {
        // Angles pair with positions by index. Where the rotation list is shorter, the stored
        // angle is left as it is.
        if (i < rots.size()) m_AnimationRotation = rots[i];
        // The path is a closed circuit: with 3 nodes, arriving at node 2 gives (2 + 1) % 3 = 0, so
        // the next leg runs straight back to the first node.
        m_CurrentMovementNode = (m_CurrentMovementNode + 1) % n;
    } else if (i < rots.size()) {
        m_AnimationRotation = eng::Vector3::Lerp(m_AnimationRotation, rots[i], dt * ObstacleDefinition->RotationSpeed);
    }
}

void ZKObstacle::UpdatePingPong(float dt) {
    const auto& nodes = ObstacleDefinition->PositionNodes;
    const auto& rots = ObstacleDefinition->RotationNodes;
    const int n = static_cast<int>(nodes.size());
    if (m_CurrentMovementNode >= n || m_CurrentMovementNode < 0) m_CurrentMovementNode = 0;
    const size_t i = static_cast<size_t>(m_CurrentMovementNode);
    if (StepToward(m_AnimationPosition, nodes[i], ObstacleDefinition->MovementSpeed * dt)) {
        if (i < rots.size()) m_AnimationRotation = rots[i];
        m_CurrentMovementNode += m_PingPong ? -1 : 1;
        // Overshooting an end turns the walk round. With 3 nodes, arrival at node 2 makes the
        // index 3, which becomes 1 with the direction flipped; arrival at node 0 later makes it
        // -1, which becomes 1 again. With a single node the correction would leave the list.
        if (m_CurrentMovementNode >= n) {
            m_CurrentMovementNode -= 2;
            m_PingPong = !m_PingPong;
        } else if (m_CurrentMovementNode < 0) {
            m_CurrentMovementNode += 2;
            m_PingPong = !m_PingPong;
        }
    } else if (i < rots.size()) {
        m_AnimationRotation = eng::Vector3::Lerp(m_AnimationRotation, rots[i], dt * ObstacleDefinition->RotationSpeed);
    }
}

void ZKObstacle::UpdateRotationOnce(float dt) {
    const auto& rots = ObstacleDefinition->RotationNodes;
    if (m_CurrentRotationNode >= static_cast<int>(rots.size())) return;
    const float d = ObstacleDefinition->RotationSpeed * dt * TempData::PlayerRunSpeed;
    // Angles are stepped as plain vectors with no wrap at 360: going from 350 to 10 about one axis
    // turns back through 340 degrees, not on through 20.
    if (StepToward(m_AnimationRotation, rots[static_cast<size_t>(m_CurrentRotationNode)], d)) ++m_CurrentRotationNode;
}

eng::Transform* ZKObstacle::CheckIfCollides(eng::Vector3 point) const {
    // Only the one collider kept by Setup is tested, so a point inside another collider of the
    // same model gives no hit.
    eng::BoxCollider* c = m_ObjectCollider.Get();
    if (!c || !c->bounds().Contains(point) || c->gameObject()->Layer() != 0) return nullptr;
    return &c->transform();
}

void ZKObstacle::Pause() {
    if (auto* a = m_AudioSource.Get()) a->Pause();
}
void ZKObstacle::UnPause() {
    if (auto* a = m_AudioSource.Get()) a->Play();
}
void ZKObstacle::StopIdleSounds() {
    if (auto* a = m_AudioSource.Get()) a->SetEnabled(false);
}

void ZKObstacle::Release() {
    // drawn again when the pool hands the model out for something that is not an obstacle
    SetVisible(true);
    // The renderers must be shown before this, while their list is still filled, and ObjectMesh is
    // cleared only after it has been handed over. A null ObjectMesh is what marks the record as
    // released.
    PoolingManager::Recycle(ObjectMesh);
    ObjectMesh = nullptr;
    ObstacleDefinition = nullptr;
    m_CachedTransform = nullptr;
    m_ParentCell = nullptr;
    m_Renderers.clear();
    m_AudioSource = nullptr;
    m_ObjectCollider = nullptr;
}

}  // namespace Vantrel::GameEngine
