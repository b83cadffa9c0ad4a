#pragma once
// The trash-dumper truck: once the runner reaches the cell it was started on, it drives four
// cells along the track and turns off across it, dropping a trash item every quarter second;
// each item falls along a short curve and raises dust where it lands. When the truck has passed
// its last node, or the track is cleared, it and its items go back to their pools.
//
// Nothing in a run starts a truck today; the run controller still steps and releases the manager
// each frame and on every clear, so the truck works the moment something calls CreateDumper.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/particles/particle_system.h"
#include "platform/routines/routine.h"

namespace Vantrel::GameEngine {

class ManagedGameObject;
class stCell;

class ZKTrashDumperManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.ZKTrashDumperManager")

    static constexpr int kNodeCount = 7;
    static constexpr float kDropInterval = 0.25f;
    static constexpr int kDustPerLanding = 20;

    // One dropped item on its way down.
    class TrashObstacle {
    public:
        eng::Ref<eng::ParticleSystem> DustParticles;
        ManagedGameObject* ObstacleMesh = nullptr;
        float YRotationSpin = 180;  // kept with the item; nothing spins it
        float Speed = 1;            // curve parameter a second
        std::array<eng::Vector3, 3> BezierControlPoints{};
        float time = 0;             // curve parameter, from 0

        // The point of the quadratic curve through the control points at t.
        eng::Vector3 CurvePoint(float t) const;
        // Moves the item along its curve; the frame it passes the end, the dust bursts where it
        // stands. After that it stays put.
        void Update();
    };

    static inline eng::Ref<ZKTrashDumperManager> m_Instance;

    // set on the scene
    eng::TemplatePtr DumperPrefab;
    std::vector<eng::TemplatePtr> TrashItemPrefabs;
    eng::Ref<eng::ParticleSystem> DustParticles;

    ManagedGameObject* m_DumperGameObject = nullptr;
    bool m_HasHitPlayerCell = false;
    // Only compared with the runner's cell, never followed: the manager is released whenever the
    // cells are, so it cannot outlive the cell it names.
    stCell* m_StartCell = nullptr;
    int32_t m_CurrentNode = 1;
    std::vector<eng::Vector3> PositionNodes;  // kNodeCount while a truck exists
    std::vector<eng::Vector3> RotationNodes;  // Euler degrees
    float Speed = 6.6f;
    eng::Vector3 m_AnimationPosition;
    eng::Vector3 m_AnimationRotation;
    bool m_CanSpawnObstacle = true;
    std::vector<std::unique_ptr<TrashObstacle>> m_ObstacleObjects;

    // ---- entry points; each does nothing while no manager is registered
    // The frame step, called by the run controller while a run is played and not paused.
    static void OnUpdate();
    // Takes the truck and its items off the track and resets the manager.
    static void Release();
    // Starts a truck on the cell.
    static void CreateDumper(stCell& cell);

protected:
    void Awake() override { m_Instance = this; }

private:
    void Step();
    void Drive(float dt);
    void ReleaseTruck();
    void StartTruck(stCell& cell);
    eng::Routine DropItem();
};

}  // namespace Vantrel::GameEngine
