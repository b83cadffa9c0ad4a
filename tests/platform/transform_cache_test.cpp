// Cached world transforms: after any mix of changes anywhere in a hierarchy, every world value
// is what walking the chain of local values gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

// The chain walked afresh from local values.
Vector3 WalkPoint(const Transform* t, Vector3 p) {
    // Works upwards: a pass scales, rotates and then moves p, taking it from t's space into its
    // parent's, until no parent is left. With scale 2, no rotation and position (1,0,0), the point
    // (1,0,0) becomes (3,0,0). Starting from zero gives the world position of t.
    for (; t; t = t->Parent()) p = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), p);
    return p;
}
// The parent's rotation stands on the left, so the local one is applied first; in general the
// order changes the result.
Quaternion WalkRotation(const Transform* t) {
    return t->Parent() ? WalkRotation(t->Parent()) * t->LocalRotation() : t->LocalRotation();
}
// Multiplies the scales axis by axis and ignores the rotations in between; LossyScale() is held to
// the same rule.
Vector3 WalkScale(const Transform* t) {
    return t->Parent() ? Vector3::Scale(WalkScale(t->Parent()), t->LocalScale()) : t->LocalScale();
}

void ExpectNear(Vector3 a, Vector3 b, float tol) { EXPECT_LT((a - b).Magnitude(), tol) << a.x << "," << a.y << "," << a.z; }

class WatchCount : public TransformWatcher {
public:
    int told = 0;
    void OnWorldChanged() override { ++told; }
};

}  // namespace

TEST_F(EngineTest, WorldValuesFollowEveryChangeInTheChain) {
    // The fixed seed repeats the same changes on a given standard library, so a failing step can
    // be reproduced.
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Gives 0 to n - 1. n must not be zero, hence the objs.empty() test in the loop below.
    auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng)); };
    std::vector<GameObject*> objs;
    for (int i = 0; i < 40; ++i) {
        // Parents come from objects made earlier, so no loop can form; every fifth object is a
        // root, which makes 8 trees.
        Transform* parent = objs.empty() || i % 5 == 0 ? nullptr : &objs[pick(objs.size())]->transform();
        objs.push_back(CreateGameObject("t", parent));
    }
    for (int step = 0; step < 2000; ++step) {
        Transform& t = objs[pick(objs.size())]->transform();
        switch (pick(9)) {
            case 0: t.SetLocalPosition({uni(-5, 5), uni(-5, 5), uni(-5, 5)}); break;
            case 1: t.SetLocalEulerAngles({uni(-180, 180), uni(-180, 180), uni(-180, 180)}); break;
            // Scales stay well away from zero, since setting a world position has to undo the
            // parent's scale.
            case 2: t.SetLocalScale({uni(0.5f, 2), uni(0.5f, 2), uni(0.5f, 2)}); break;
            case 3: t.SetPosition({uni(-5, 5), uni(-5, 5), uni(-5, 5)}); break;
            case 4: t.SetRotation(Quaternion::Euler(uni(-90, 90), uni(-90, 90), 0)); break;
            case 5: t.Rotate({uni(-30, 30), uni(-30, 30), 0}, step % 2 == 0); break;
            case 6: t.Translate({uni(-1, 1), 0, uni(-1, 1)}, step % 2 == 0); break;
            // The pick can be t itself or an object below it. The walks end only if SetParent
            // keeps such loops out of the hierarchy.
            case 7: t.SetParent(step % 7 == 0 ? nullptr : &objs[pick(objs.size())]->transform(), step % 3 != 0); break;
            default: t.RotateAround({0, 0, 0}, Vector3::Up(), uni(-45, 45)); break;
        }
        // read a few at random, so that caches are partly clean when the next change comes
        for (int k = 0; k < 3; ++k) {
            const Transform& r = objs[pick(objs.size())]->transform();
            SCOPED_TRACE(step);
            // The tolerance grows with distance, as float rounding does: 9 units from the origin
            // it is 0.02.
            ExpectNear(r.Position(), WalkPoint(&r, {}), 2e-3f * (1 + r.Position().Magnitude()));
            ExpectNear(r.TransformPoint({1, 2, 3}), WalkPoint(&r, {1, 2, 3}), 2e-3f * (1 + r.Position().Magnitude()));
            // Rotations are compared by what they do to a vector, since q and -q are the same
            // rotation.
            ExpectNear(r.Rotation() * Vector3{1, 2, 3}, WalkRotation(&r) * Vector3{1, 2, 3}, 1e-3f);
            ExpectNear(r.LossyScale(), WalkScale(&r), 1e-3f * (1 + WalkScale(&r).Magnitude()));
        }
        if (HasFailure()) return;
    }
}

TEST_F(EngineTest, WatchersHearOfChangesAboveThemOncePerRead) {
    GameObject* root = CreateGameObject("Root");
    GameObject* mid = CreateGameObject("Mid", &root->transform());
    GameObject* leaf = CreateGameObject("Leaf", &mid->transform());
    GameObject* other = CreateGameObject("Other");
    WatchCount w;
    leaf->transform().AddWatcher(&w);
    (void)leaf->transform().Position();

    root->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(w.told, 1);
    root->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(w.told, 1) << "not told again before the watcher has read the new pose";
    // Mid and leaf sit at local zero, so root's scale does not show in the position. This read
    // also lets the next notice through.
    ExpectNear(leaf->transform().Position(), {1, 0, 0}, 1e-5f);

    mid->transform().SetParent(&other->transform());
    EXPECT_EQ(w.told, 2) << "a new parent moves the whole subtree";
    (void)leaf->transform().Position();
    other->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(w.told, 3);
    (void)leaf->transform().Position();
    // The leaf has just been read, so a notice would be due if root still reached it.
    root->transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(w.told, 3) << "the old chain no longer reaches it";
    leaf->transform().RemoveWatcher(&w);
    leaf->transform().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(w.told, 3);
}
