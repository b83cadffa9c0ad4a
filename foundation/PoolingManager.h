#pragma once
// Object pools for what comes and goes on the track (coins, decorations, obstacles, pickups).
// Handing out reuses an idle copy of the template and recycling only deactivates it, so once the
// pools are warm a run makes no new objects of these kinds.
//
//   ManagedGameObject* coin = PoolingManager::Create(coinTemplate, position);
//   ...
//   PoolingManager::Recycle(coin);
#include <map>
#include <memory>
#include <vector>

#include "foundation/ManagedGameObject.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace Vantrel::GameEngine {

class PoolingManager : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PoolingManager")

    struct ManagedObjectPool {
        std::vector<std::unique_ptr<ManagedGameObject>> Objects;  // in the order they were made
    };

    // The manager created last; the static operations go through it.
    static PoolingManager* Manager() { return manager_.Get(); }

    // A copy of the template, active, at the position and rotation in world space. Copies are
    // children of the manager's object and are never removed from their pool.
    static ManagedGameObject* Create(const eng::TemplatePtr& prefab, eng::Vector3 position = eng::Vector3::Zero(),
                                     eng::Quaternion rotation = eng::Quaternion::Identity());
    // One of the templates, chosen uniformly, at the origin.
    static ManagedGameObject* CreateRandom(const std::vector<eng::TemplatePtr>& prefabs);
    // Back to its pool: deactivated where it stands. Null is ignored.
    static void Recycle(ManagedGameObject* managed);
    // One copy made now and pooled, unless the pool holds one already: what a scene makes while
    // it starts, so that the first use during play comes from the pool.
    static void Warm(const eng::TemplatePtr& prefab);
    // Copies made now until the template's pool holds `count` of them, all idle: a scene warms
    // each pool to what a run can hold out at once, so play never makes one (a pool still
    // grows past that when it must).
    static void Warm(const eng::TemplatePtr& prefab, size_t count);
    // For objects the pools did not make (the camera target, the runner model): destroyed.
    static void Recycle(eng::GameObject* go);

    // Destroy every pooled object and drop every pool.
    static void _NUKE();
    void _NUKEALL();
    static void _NUKEOBJECT(eng::GameObject* go);

    ManagedGameObject* CreateFromPool(const eng::TemplatePtr& prefab, eng::Vector3 position, eng::Quaternion rotation);
    const std::map<eng::TemplatePtr, ManagedObjectPool>& Pools() const { return m_ManagedObjectPools; }

protected:
    void Awake() override;

private:
    ManagedGameObject* MakeCopy(ManagedObjectPool& pool, const eng::TemplatePtr& prefab);
    // keyed by the template's identity
    std::map<eng::TemplatePtr, ManagedObjectPool> m_ManagedObjectPools;
    static inline eng::Ref<PoolingManager> manager_;
};

}  // namespace Vantrel::GameEngine
