/*
 * Runs one truck at a time through static entry points that forward to the registered manager.
 * StartTruck lays out the position and rotation nodes, and Step then waits until the runner's
 * current cell is the start cell. From there each frame moves the truck with Drive, starts
 * DropItem when its flag allows and advances the dropped items. ReleaseTruck is the one way back
 * to the idle state, so it serves the last node, an outside clear and the replacement of a running
 * truck.
 */
#include "run/ZKTrashDumperManager.h"

#include "foundation/ManagedGameObject.h"
#include "foundation/PoolingManager.h"
#include "foundation/TempData.h"
#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/core/random.h"
#include "platform/log/log.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

namespace {
// Two points closer than this count as one.
bool SamePoint(eng::Vector3 a, eng::Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
}  // namespace

// ------------------------------------------------------------------ items

eng::Vector3 ZKTrashDumperManager::TrashObstacle::CurvePoint(float t) const {
    // Blends the two legs of the curve and then blends between the results. At t = 0.5 that weighs
    // the points 1/4, 1/2 and 1/4, so heights of 0, 0.4 and 0 give 0.2.
    const auto& p = BezierControlPoints;
    return eng::Vector3::Lerp(eng::Vector3::Lerp(p[0], p[1], t), eng::Vector3::Lerp(p[1], p[2], t), t);
}

void ZKTrashDumperManager::TrashObstacle::Update() {
    // A time past 1 marks a landed item. It stays in the manager's list until ReleaseTruck, so
    // this test also keeps the dust to one burst per item.
    if (time > 1) return;
    if (eng::Transform* t = ObstacleMesh ? ObstacleMesh->transform() : nullptr) t->SetPosition(CurvePoint(time));
    // The mesh was placed before this advance, so it comes to rest at the last time not above 1,
    // which can be a little short of the end point. At DropItem's speeds of 2 to 3 a fall lasts
    // between a third and half a second.
    time += Speed * eng::Time::DeltaTime();
    if (time <= 1) return;
    eng::ParticleSystem* dust = DustParticles.Get();
    if (!dust) return;
    eng::Transform* t = ObstacleMesh ? ObstacleMesh->transform() : nullptr;
    if (t) dust->transform().SetPosition(t->Position());
    // off and on again, as a fresh effect would start
    dust->gameObject()->SetActive(false);
    dust->gameObject()->SetActive(true);
    // The items hold the manager's one dust system, so each landing takes it over from the landing
    // before.
    dust->Emit(kDustPerLanding);
}

// ------------------------------------------------------------------ entry points

void ZKTrashDumperManager::OnUpdate() {
    if (ZKTrashDumperManager* self = m_Instance.Get()) self->Step();
}

void ZKTrashDumperManager::Release() {
    if (ZKTrashDumperManager* self = m_Instance.Get()) self->ReleaseTruck();
}

void ZKTrashDumperManager::CreateDumper(stCell& cell) {
    if (ZKTrashDumperManager* self = m_Instance.Get()) self->StartTruck(cell);
}

// ------------------------------------------------------------------ the truck

void ZKTrashDumperManager::StartTruck(stCell& cell) {
    // Tested before the old truck is released, so a missing model leaves a truck that is already
    // driving untouched.
    if (!DumperPrefab) {
        eng::Log::Warning("ZKTrashDumperManager: no truck model is set; no truck was started");
        return;
    }
    // a truck already on the track would be lost to its pool
    if (m_DumperGameObject) ReleaseTruck();
    m_HasHitPlayerCell = false;
    const eng::Vector3 c = cell.CellPosition;
    // If no object comes back, Step stays idle, since it tests this pointer first.
    m_DumperGameObject = PoolingManager::Create(DumperPrefab, c);
    if (eng::Transform* t = m_DumperGameObject ? m_DumperGameObject->transform() : nullptr) {
        // Drive works from these two copies and only writes to the transform, so they have to
        // start at the pose the object really has.
        m_AnimationPosition = t->Position();
        m_AnimationRotation = t->EulerAngles();
    }
    m_StartCell = &cell;

    // four cell lengths along the track, the last shortened so the turn ends level with the
    // fourth cell, then off to the right across it; each node from the one before, in floats
    const float cellLength = stCell::kCellLength;
    const float turn = 5.7128572f;
    PositionNodes.assign(kNodeCount, eng::Vector3::Zero());
    PositionNodes[0] = c;
    for (int k = 1; k <= 4; ++k) PositionNodes[k] = PositionNodes[k - 1] + eng::Vector3(0, 0, cellLength);
    // With c at the origin and a cell length of L, node 4 ends at z = 4L - 5.7128572, node 5 at x
    // = 3.999 and z = 4L, and node 6 at x = 3.999 + L on the same z. Node 5 adds the turn length
    // back, so both lines must use the same value.
    PositionNodes[4] = PositionNodes[4] - eng::Vector3(0, 0, turn);
    PositionNodes[5] = PositionNodes[4] + eng::Vector3(3.999f, 0, turn);
    PositionNodes[6] = PositionNodes[5] + eng::Vector3(cellLength, 0, 0);

    // a slight roll on the straight, then the turn
    RotationNodes.assign(kNodeCount, eng::Vector3::Zero());
    for (int k = 0; k <= 4; ++k) RotationNodes[k] = {0, 0, static_cast<float>(eng::Random::Range(-5, 5))};
    RotationNodes[5] = {0, 60, 0};
    RotationNodes[6] = {0, 120, 0};

    m_ObstacleObjects.clear();
}

void ZKTrashDumperManager::Step() {
    if (!m_DumperGameObject) return;
    // A latch: once the runner has been seen in the start cell, the truck keeps driving after the
    // runner leaves it.
    if (!m_HasHitPlayerCell) {
        if (TempData::PlayerCurrentCell != m_StartCell) return;
        m_HasHitPlayerCell = true;
    }
    // Drive raises the index to 7 on arriving at node 6, so the truck is released on the step
    // after its arrival. Items still falling then go back with it.
    if (m_CurrentNode >= static_cast<int32_t>(PositionNodes.size())) {
        ReleaseTruck();
        return;
    }
    Drive(eng::Time::DeltaTime());
    // DropItem turns the flag off when it begins and on again after its wait, and that spaces out
    // the drops.
    if (m_CanSpawnObstacle) StartCoroutine(DropItem());
    for (auto& item : m_ObstacleObjects)
        if (item) item->Update();
}

// Moves the truck toward the current node for one frame. Step must have checked that the truck
// exists and that the index is within the nodes.
void ZKTrashDumperManager::Drive(float dt) {
    const size_t i = static_cast<size_t>(m_CurrentNode);
    const eng::Vector3 node = PositionNodes[i];
    const eng::Vector3 toNode = node - m_AnimationPosition;
    const float speed = TempData::PlayerRunSpeed;
    const eng::Vector3 step = toNode.Normalized() * (speed * Speed * dt);
    // Comparing squared lengths finds the frame that would reach or overshoot the node: a step of
    // 0.264 with 0.2 left gives 0.0697 >= 0.04, so the truck snaps to the node. The distance left
    // over is not carried into the next leg.
    if (step.SqrMagnitude() >= toNode.SqrMagnitude() || SamePoint(m_AnimationPosition, node)) {
        m_AnimationPosition = node;
        m_AnimationRotation = RotationNodes[i];
        ++m_CurrentNode;
    } else {
        m_AnimationPosition += step;
        // Closes a share of the remaining angle: a run speed of 2 and a frame of 0.02 s give 0.6.
        // The blend works on plain Euler numbers, which suits node yaws that climb from 0 to 60 to
        // 120 without wrapping.
        m_AnimationRotation = eng::Vector3::Lerp(m_AnimationRotation, RotationNodes[i], speed * 15.0f * dt);
    }
    if (eng::Transform* t = m_DumperGameObject->transform()) {
        t->SetPosition(m_AnimationPosition);
        t->SetEulerAngles(m_AnimationRotation);
    }
}

eng::Routine ZKTrashDumperManager::DropItem() {
    m_CanSpawnObstacle = false;
    ManagedGameObject* mesh = PoolingManager::CreateRandom(TrashItemPrefabs);
    auto item = std::make_unique<TrashObstacle>();
    item->ObstacleMesh = mesh;
    // the draws keep this order whatever is set on the scene
    const float up = eng::Random::Range(0.2f, 0.8f);
    const int side = eng::Random::Range(-1, 2);
    const float back = eng::Random::Range(0.25f, 1.0f);
    item->Speed = eng::Random::Range(2.0f, 3.0f);
    const eng::Vector3 p = m_AnimationPosition;
    // The item leaves from the truck's present position and ends at the same height, 0.25 to 1
    // behind it on z. The middle point only pulls the curve, so the peak is half of up: 0.4 for a
    // draw of 0.8. A side of 1 shifts the landing by 0.24 toward lower x, and -1 toward higher x.
    item->BezierControlPoints = {p, p + eng::Vector3(0, up, 0), eng::Vector3(p.x - 0.24f * static_cast<float>(side), p.y, p.z - back)};
    const int spin = eng::Random::Range(0, 360);
    const float size = eng::Random::Range(0.75f, 1.5f);
    if (eng::Transform* t = mesh ? mesh->transform() : nullptr) {
        t->SetEulerAngles({-90, static_cast<float>(spin), 0});
        t->SetLocalScale({-5 * size, 5 * size, 5 * size});  // mirrored on x
    }
    item->DustParticles = DustParticles;
    // The list owns the item from here on, but not its mesh, which ReleaseTruck hands back to the
    // pool.
    m_ObstacleObjects.push_back(std::move(item));
    auto wait = eng::WaitForSeconds(kDropInterval);
    co_await wait;
    m_CanSpawnObstacle = true;
}

void ZKTrashDumperManager::ReleaseTruck() {
    if (m_DumperGameObject) PoolingManager::Recycle(m_DumperGameObject);
    for (auto& item : m_ObstacleObjects)
        if (item) PoolingManager::Recycle(item->ObstacleMesh);
    // Has to follow the recycling above, because the items hold the manager's only pointers to
    // their meshes.
    m_ObstacleObjects.clear();
    m_AnimationPosition = eng::Vector3::Zero();
    m_AnimationRotation = eng::Vector3::Zero();
    m_DumperGameObject = nullptr;
    m_StartCell = nullptr;
    PositionNodes.clear();
    RotationNodes.clear();
    m_HasHitPlayerCell = false;
    m_CanSpawnObstacle = true;
    // Node 0 is where a truck is placed, so the first node to drive to is 1. StartTruck does not
    // set the index itself and relies on this value.
    m_CurrentNode = 1;
}

}  // namespace Vantrel::GameEngine
