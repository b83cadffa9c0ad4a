/*
 * Keeps one pool of records per template, reached through the static calls by way of the current
 * manager. Handing out takes the first idle record or has MakeCopy add one; recycling clears the
 * record's flag and switches its object off, which makes it available again. The pools own the
 * records, so a pointer handed out stays valid until the pools are dropped, and must not be used
 * after that.
 */
#include "foundation/PoolingManager.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/log/log.h"

namespace Vantrel::GameEngine {

void PoolingManager::Awake() { manager_ = this; }

ManagedGameObject* PoolingManager::Create(const eng::TemplatePtr& prefab, eng::Vector3 position,
                                          eng::Quaternion rotation) {
    PoolingManager* m = Manager();
    if (!m) {
        eng::Log::Error("PoolingManager: no pooling manager in the scene");
        return nullptr;
    }
    return m->CreateFromPool(prefab, position, rotation);
}

ManagedGameObject* PoolingManager::CreateFromPool(const eng::TemplatePtr& prefab, eng::Vector3 position,
                                                  eng::Quaternion rotation) {
    if (!prefab) return nullptr;
    // The first request for a template creates its empty pool here.
    ManagedObjectPool& pool = m_ManagedObjectPools[prefab];
    ManagedGameObject* record = nullptr;
    // Searched in the order the copies were made, so the oldest idle one is reused first. The cost
    // grows with the number of copies in use ahead of it.
    for (auto& r : pool.Objects)
        // a copy something else destroyed cannot be handed out again
        if (!r->activeInScene() && r->gameObject()) {
            record = r.get();
            break;
        }
    if (!record) record = MakeCopy(pool, prefab);
    if (!record) return nullptr;
    record->SetActiveInScene(true);
    record->gameObject()->SetActive(true);
    // A reused copy still stands where it was recycled, so position and rotation are set on each
    // handing out.
    record->transform()->SetPosition(position);
    record->transform()->SetRotation(rotation);
    return record;
}

ManagedGameObject* PoolingManager::MakeCopy(ManagedObjectPool& pool, const eng::TemplatePtr& prefab) {
    eng::GameObject* copy = eng::Instantiate(prefab);
    if (!copy) return nullptr;
    // The vector holds owning pointers, so when it grows the records themselves stay put and
    // pointers to them remain good.
    pool.Objects.push_back(std::make_unique<ManagedGameObject>(copy));
    ManagedGameObject* record = pool.Objects.back().get();
    record->SetPrefab(prefab);
    copy->transform().SetParent(&transform());
    return record;
}

ManagedGameObject* PoolingManager::CreateRandom(const std::vector<eng::TemplatePtr>& prefabs) {
    if (prefabs.empty()) return nullptr;
    int i = eng::Random::Range(0, static_cast<int>(prefabs.size()));
    return Create(prefabs[static_cast<size_t>(i)]);
}

// The record stays in its pool, and the cleared flag is what lets CreateFromPool pick it again.
// Recycling the same record twice in a row changes nothing further.
void PoolingManager::Recycle(ManagedGameObject* managed) {
    if (!managed) return;
    managed->SetActiveInScene(false);
    if (eng::GameObject* go = managed->gameObject()) go->SetActive(false);
}

void PoolingManager::Recycle(eng::GameObject* go) {
    if (go) eng::Destroy(go);
}

void PoolingManager::_NUKE() {
    if (PoolingManager* m = Manager()) m->_NUKEALL();
}

void PoolingManager::_NUKEALL() {
    // The objects are destroyed while the records can still name them; clearing the map then frees
    // the records, including those of copies still in use.
    for (auto& [prefab, pool] : m_ManagedObjectPools)
        for (auto& r : pool.Objects)
            if (eng::GameObject* go = r->gameObject()) eng::Destroy(go);
    m_ManagedObjectPools.clear();
}

void PoolingManager::_NUKEOBJECT(eng::GameObject* go) {
    if (go) eng::Destroy(go);
}

void PoolingManager::Warm(const eng::TemplatePtr& prefab) {
    PoolingManager* pm = Manager();
    if (!pm || !prefab) return;
    auto it = pm->Pools().find(prefab);
    // Any record counts, in use or idle. Otherwise a copy goes through a normal handing out, far
    // below the origin, and straight back; if none could be made, Recycle ignores the null.
    if (it == pm->Pools().end() || it->second.Objects.empty()) Recycle(Create(prefab, {0, -10000, 0}));
}

}  // namespace Vantrel::GameEngine

namespace Vantrel::GameEngine {

void PoolingManager::Warm(const eng::TemplatePtr& prefab, size_t count) {
    PoolingManager* pm = Manager();
    if (!pm || !prefab) return;
    ManagedObjectPool& pool = pm->m_ManagedObjectPools[prefab];
    pool.Objects.reserve(count);
    // Copies in use count too: a pool of 2 warmed to 5 gains three, and one that already holds 5
    // or more gains none.
    while (pool.Objects.size() < count) {
        ManagedGameObject* record = pm->MakeCopy(pool, prefab);
        // Without a new record the pool would not grow, and the loop would never end.
        if (!record) return;
        // idle and out of sight, as a recycled copy is
        record->transform()->SetPosition({0, -10000, 0});
        Recycle(record);
    }
}

}  // namespace Vantrel::GameEngine
