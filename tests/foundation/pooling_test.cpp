/*
 * Tests the pools that hand out copies of templates and take them back. Create returns a record
 * around a game object, reusing an idle one from that template's pool if there is one and building
 * one otherwise. Recycle switches the object off and leaves it in the pool. The templates made
 * here count each build, so a test can tell reuse from a new object.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/PoolingManager.h"
#include "foundation_fixture.h"
#include "platform/core/random.h"

using namespace Vantrel::GameEngine;

namespace {

class PoolingTest : public testsupport::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Create and Recycle are static, so a manager has to exist before a test calls them.
        manager = eng::CreateGameObject("Pools")->AddComponent<PoolingManager>();
        coin = Counted("Prefabs/Coin");
        cloud = Counted("Prefabs/Cloud");
    }
    // Each call makes a separate template, even for the same id. The factory captures the fixture
    // to raise its count, so a template must not be used after the test is gone.
    eng::TemplatePtr Counted(const std::string& id) {
        return eng::MakeTemplate(id, [this, id] {
            ++built;
            return eng::CreateGameObject(id);
        });
    }
    PoolingManager* manager = nullptr;
    eng::TemplatePtr coin, cloud;
    int built = 0;
};

TEST_F(PoolingTest, CreateAfterRecycleReusesTheSameRecord) {
    ManagedGameObject* a = PoolingManager::Create(coin, {1, 2, 3});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInScene());
    EXPECT_EQ(a->transform()->Position(), eng::Vector3(1, 2, 3));
    // Copies are placed under the manager in the hierarchy.
    EXPECT_EQ(a->transform()->Parent(), &manager->transform());
    EXPECT_EQ(a->Prefab(), coin);

    PoolingManager::Recycle(a);
    EXPECT_FALSE(a->activeInScene());
    EXPECT_FALSE(a->gameObject()->ActiveSelf());
    EXPECT_EQ(a->transform()->Position(), eng::Vector3(1, 2, 3));  // left where it stood

    eng::Quaternion turned = eng::Quaternion::Euler(0, 180, 0);
    ManagedGameObject* b = PoolingManager::Create(coin, {0, 0, 40}, turned);
    // The same record comes back, switched on and moved to the new place, with the build count
    // still at 1.
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->gameObject()->ActiveSelf());
    EXPECT_EQ(b->transform()->Position(), eng::Vector3(0, 0, 40));
    EXPECT_EQ(built, 1);
}

TEST_F(PoolingTest, NoNewObjectsOnceThePoolsAreWarm) {
    std::vector<ManagedGameObject*> out;
    for (int i = 0; i < 20; ++i) out.push_back(PoolingManager::Create(i % 2 ? coin : cloud));
    for (auto* m : out) PoolingManager::Recycle(m);
    // Lets a frame pass before the objects are counted, so the baseline is a settled one.
    Frames(1);
    int warm = built;
    size_t objects = E().ObjectCount();
    // Each round asks for ten copies of each template, as many as the first pass left idle, so
    // nothing new may be built.
    for (int round = 0; round < 50; ++round) {
        out.clear();
        for (int i = 0; i < 20; ++i) out.push_back(PoolingManager::Create(i % 2 ? coin : cloud));
        Frames(1);
        for (auto* m : out) PoolingManager::Recycle(m);
    }
    EXPECT_EQ(built, warm);
    EXPECT_EQ(E().ObjectCount(), objects);
}

TEST_F(PoolingTest, PoolsKeyOnTheTemplateNotItsName) {
    eng::TemplatePtr twin = Counted("Prefabs/Coin");
    ManagedGameObject* a = PoolingManager::Create(coin);
    PoolingManager::Recycle(a);
    ManagedGameObject* b = PoolingManager::Create(twin);
    EXPECT_NE(a, b);
    // One pool for coin and one for twin, though both share an id. No copy of cloud was requested,
    // so it has none.
    EXPECT_EQ(manager->Pools().size(), 2u);
}

TEST_F(PoolingTest, IdleRecordsAreHandedOutInTheOrderMade) {
    ManagedGameObject* a = PoolingManager::Create(coin);
    ManagedGameObject* b = PoolingManager::Create(coin);
    ManagedGameObject* c = PoolingManager::Create(coin);
    PoolingManager::Recycle(c);
    PoolingManager::Recycle(a);
    // The copy made first wins, although c was recycled before a. The copy b is still out and is
    // passed over.
    EXPECT_EQ(PoolingManager::Create(coin), a);
    EXPECT_EQ(PoolingManager::Create(coin), c);
    (void)b;
    // a copy destroyed behind the pool's back is skipped rather than handed out dead
    PoolingManager::Recycle(a);
    eng::Destroy(a->gameObject());
    // The object is gone only after a frame; with b and c both in use, the next Create then has to
    // build a new copy.
    Frames(1);
    ManagedGameObject* d = PoolingManager::Create(coin);
    EXPECT_NE(d, a);
    EXPECT_NE(d->gameObject(), nullptr);
}

TEST_F(PoolingTest, RecycleOfAPlainObjectDestroysIt) {
    eng::Ref<eng::GameObject> target = eng::CreateGameObject("CameraTarget");
    // An object that did not come from a pool has nowhere to return to, so it is destroyed.
    PoolingManager::Recycle(target.Get());
    // The casts choose the overload, since a bare nullptr would fit both. Each must accept null
    // without effect.
    PoolingManager::Recycle(static_cast<eng::GameObject*>(nullptr));
    PoolingManager::Recycle(static_cast<ManagedGameObject*>(nullptr));
    Frames(1);
    EXPECT_FALSE(target);
}

TEST_F(PoolingTest, CreateRandomPicksEveryTemplate) {
    eng::Random::InitState(7);
    std::set<eng::TemplatePtr> seen;
    // Forty draws with a fixed seed leave practically no chance of missing one of two templates.
    // Recycling each copy lets later rounds reuse it.
    for (int i = 0; i < 40; ++i) {
        ManagedGameObject* m = PoolingManager::CreateRandom({coin, cloud});
        seen.insert(m->Prefab());
        EXPECT_EQ(m->transform()->Position(), eng::Vector3::Zero());
        PoolingManager::Recycle(m);
    }
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
