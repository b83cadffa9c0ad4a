// The physics queries against an exhaustive reference: every collider's shape made from its
// objects' local values with double-precision matrices and tested one by one. Random worlds
// nest uneven scales under right-angle and arbitrary turns (so some chains shear), then move,
// re-parent, switch off and destroy things between rounds of random queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
};
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
D3 Of(Vector3 v) { return {v.x, v.y, v.z}; }

// An affine map in doubles: rows of [linear | translation].
struct Mat {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    D3 Point(D3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3], m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    D3 Column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
};

Mat Mul(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            double v = j == 3 ? a.m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k) v += a.m[i][k] * b.m[k][j];
            r.m[i][j] = v;
        }
    return r;
}

Mat Trs(Vector3 p, Quaternion q, Vector3 s) {
    double x = q.x, y = q.y, z = q.z, w = q.w;
    double R[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                      {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                      {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    double S[3] = {s.x, s.y, s.z};
    Mat m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = R[i][j] * S[j];
    }
    m.m[0][3] = p.x;
    m.m[1][3] = p.y;
    m.m[2][3] = p.z;
    return m;
}

// Local values only, up the chain: never the engine's cached world values.
Mat WorldOf(const Transform* t) {
    Mat local = Trs(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    return t->Parent() ? Mul(WorldOf(t->Parent()), local) : local;
}

// The collider's shape: the image of the cube [-1, 1]^3.
Mat ShapeOf(const BoxCollider* c) {
    Vector3 half = c->Size() * 0.5f;
    return Mul(WorldOf(&c->transform()), Trs(c->Center(), Quaternion::Identity(), half));
}

bool Invert(const Mat& a, double inv[3][3]) {
    const double(*m)[4] = a.m;
    double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12) return false;
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

bool Takes(const BoxCollider* c, LayerMask mask) {
    if (!c->Enabled() || !mask.Contains(c->gameObject()->Layer())) return false;
    for (const Transform* t = &c->transform(); t; t = t->Parent())
        if (!t->gameObject()->ActiveSelf()) return false;
    return true;
}

struct RefHit {
    const BoxCollider* collider;
    double distance;
    D3 normal;
};

// Where the ray enters the shape grown by `grow` (cube [-1-grow, 1+grow]); the ray reports
// nothing from inside. false for a miss.
bool RefRay(const Mat& shape, D3 o, D3 d, double grow, double& t, D3& normal) {
    double inv[3][3];
    if (!Invert(shape, inv)) return false;
    D3 rel = Sub(o, shape.Column(3));
    double lo[3], ld[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = inv[i][0] * rel.x + inv[i][1] * rel.y + inv[i][2] * rel.z;
        ld[i] = inv[i][0] * d.x + inv[i][1] * d.y + inv[i][2] * d.z;
    }
    double h = 1 + grow, tNear = -1e300, tFar = 1e300;
    int axis = -1;
    double sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-15) {
            if (std::fabs(lo[i]) > h) return false;
            continue;
        }
        double t1 = (-h - lo[i]) / ld[i], t2 = (h - lo[i]) / ld[i];
        if (std::min(t1, t2) > tNear) {
            tNear = std::min(t1, t2);
            axis = i;
            sign = ld[i] > 0 ? -1 : 1;
        }
        tFar = std::min(tFar, std::max(t1, t2));
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0) return false;
    t = tNear;
    // the face normal is the row of the inverse (inverse transpose of the local normal)
    D3 n{inv[axis][0] * sign, inv[axis][1] * sign, inv[axis][2] * sign};
    double len = std::sqrt(Dot(n, n));
    normal = {n.x / len, n.y / len, n.z / len};
    return true;
}

// Largest gap between the two shapes' corner projections over every separating axis there is:
// positive when apart, negative when they overlap.
double RefGap(const Mat& a, const Mat& b) {
    auto corners = [](const Mat& m, D3 out[8]) {
        for (int i = 0; i < 8; ++i) out[i] = m.Point({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
    };
    D3 ca[8], cb[8];
    corners(a, ca);
    corners(b, cb);
    D3 ea[3] = {a.Column(0), a.Column(1), a.Column(2)}, eb[3] = {b.Column(0), b.Column(1), b.Column(2)};
    std::vector<D3> axes;
    for (int i = 0; i < 3; ++i) {
        axes.push_back(Cross(ea[(i + 1) % 3], ea[(i + 2) % 3]));
        axes.push_back(Cross(eb[(i + 1) % 3], eb[(i + 2) % 3]));
        for (int j = 0; j < 3; ++j) axes.push_back(Cross(ea[i], eb[j]));
    }
    double gap = -1e300;
    for (D3 L : axes) {
        double len = std::sqrt(Dot(L, L));
        if (len < 1e-9) continue;
        double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
        for (int i = 0; i < 8; ++i) {
            double pa = Dot(ca[i], L) / len, pb = Dot(cb[i], L) / len;
            a0 = std::min(a0, pa), a1 = std::max(a1, pa), b0 = std::min(b0, pb), b1 = std::max(b1, pb);
        }
        gap = std::max(gap, std::max(b0 - a1, a0 - b1));
    }
    return gap;
}

class PhysicsReference : public EngineTest {
protected:
    std::mt19937 rng{20261226};
    std::vector<GameObject*> objects;
    std::vector<BoxCollider*> colliders;
    std::vector<BoxCollider*> dying;

    void EndFrame() {
        Frames(1);
        for (BoxCollider* c : dying) colliders.erase(std::find(colliders.begin(), colliders.end(), c));
        dying.clear();
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    Quaternion RandomTurn() {
        switch (Pick(3)) {
            case 0: return Quaternion::Identity();
            case 1: return Quaternion::Euler(90.0f * Pick(4), 90.0f * Pick(4), 90.0f * Pick(4));
            default: return Quaternion::Euler(Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180));
        }
    }
    Vector3 RandomScale() {
        if (Chance(0.3)) return Vector3::One();
        Vector3 s{Uniform(0.4f, 2.5f), Uniform(0.4f, 2.5f), Uniform(0.4f, 2.5f)};
        if (Chance(0.1)) s.x = -s.x;  // a mirrored level
        return s;
    }
    void RandomPose(Transform& t) {
        t.SetLocalPosition({Uniform(-6, 6), Uniform(-3, 3), Uniform(-10, 10)});
        t.SetLocalRotation(RandomTurn());
        t.SetLocalScale(RandomScale());
    }

    void MakeWorld() {
        objects.clear();
        colliders.clear();
        int n = 30 + Pick(30);
        for (int i = 0; i < n; ++i) {
            Transform* parent = objects.empty() || Chance(0.25) ? nullptr : &objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))]->transform();
            GameObject* go = CreateGameObject("o" + std::to_string(i), parent);
            RandomPose(go->transform());
            go->SetLayer(Pick(4));
            objects.push_back(go);
            if (Chance(0.7)) AddCollider(go);
        }
    }
    void AddCollider(GameObject* go) {
        Vector3 size{Uniform(0.2f, 3), Uniform(0.2f, 3), Uniform(0.2f, 3)};
        colliders.push_back(go->AddComponent<BoxCollider>(Vector3{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)}, size));
    }

    // One random change: a pose, a parent, a switch, a layer, a collider's box, a new or destroyed
    // collider.
    void RandomChange() {
        GameObject* go = objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))];
        switch (Pick(9)) {
            case 0: go->transform().SetLocalPosition(go->transform().LocalPosition() + Vector3{Uniform(-1, 1), 0, Uniform(-3, 3)}); break;
            case 1: go->transform().SetLocalRotation(RandomTurn()); break;
            case 2: go->transform().SetLocalScale(RandomScale()); break;
            case 3: {
                GameObject* other = objects[static_cast<size_t>(Pick(static_cast<int>(objects.size())))];
                go->transform().SetParent(Chance(0.2) ? nullptr : &other->transform(), Chance(0.5));
                break;
            }
            case 4: go->SetActive(!go->ActiveSelf()); break;
            case 5:
                if (!colliders.empty()) {
                    BoxCollider* c = colliders[static_cast<size_t>(Pick(static_cast<int>(colliders.size())))];
                    c->SetEnabled(!c->Enabled());
                }
                break;
            case 6: go->SetLayer(Pick(4)); break;
            case 7:
                if (!colliders.empty()) {
                    BoxCollider* c = colliders[static_cast<size_t>(Pick(static_cast<int>(colliders.size())))];
                    if (Chance(0.5))
                        c->SetSize({Uniform(0.2f, 4), Uniform(0.2f, 4), Uniform(0.2f, 4)});
                    else
                        c->SetCenter({Uniform(-2, 2), Uniform(-2, 2), Uniform(-2, 2)});
                }
                break;
            default:
                if (Chance(0.5) || colliders.size() == dying.size()) {
                    AddCollider(go);
                } else {
                    size_t k = static_cast<size_t>(Pick(static_cast<int>(colliders.size())));
                    if (std::find(dying.begin(), dying.end(), colliders[k]) != dying.end()) break;
                    // Still found until the destroy takes effect at the end of the frame, as
                    // long as nothing switches it off and on again meanwhile (the engine then
                    // wakes it no more, and the broad phase leaves it out).
                    Destroy(colliders[k]);
                    dying.push_back(colliders[k]);
                    if (Chance(0.5)) QueryRound();
                    EndFrame();
                }
        }
    }

    Vector3 RandomPoint() { return {Uniform(-14, 14), Uniform(-8, 8), Uniform(-24, 24)}; }
    LayerMask RandomMask() { return Chance(0.4) ? LayerMask::All() : LayerMask(static_cast<uint32_t>(Pick(16))); }

    int compared = 0, skipped = 0, sheared = 0, hits = 0;

    void CheckRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
        Vector3 dirF = direction.Normalized();
        D3 o = Of(origin), d = Of(dirF);
        std::vector<RefHit> ref;
        for (BoxCollider* c : colliders) {
            if (!Takes(c, mask)) continue;
            Mat shape = ShapeOf(c);
            double t, tIn, tOut;
            D3 n, nIn, nOut;
            bool hit = RefRay(shape, o, d, 0, t, n);
            bool grown = RefRay(shape, o, d, 1e-4, tOut, nOut), shrunk = RefRay(shape, o, d, -1e-4, tIn, nIn);
            // near a face, an edge, the reach or the start, rounding may go either way
            if (hit != grown || hit != shrunk || (hit && (t < 1e-3 || std::fabs(t - maxDistance) < 1e-3))) {
                ++skipped;
                return;
            }
            if (hit && t <= maxDistance) ref.push_back({c, t, n});
            if (!c->WorldBox().rightAngled) ++sheared;
        }
        std::sort(ref.begin(), ref.end(), [](const RefHit& a, const RefHit& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.collider->Serial() < b.collider->Serial();
        });
        for (size_t i = 1; i < ref.size(); ++i)
            if (ref[i].distance - ref[i - 1].distance < 1e-3) {
                ++skipped;  // too close to call the order
                return;
            }
        ++compared;
        hits += !ref.empty();
        std::vector<RaycastHit> all;
        ASSERT_EQ(Physics::RaycastAll(origin, direction, maxDistance, mask, all), static_cast<int>(ref.size()));
        for (size_t i = 0; i < ref.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(all[i].collider(), ref[i].collider);
            EXPECT_NEAR(all[i].distance, ref[i].distance, 2e-3 * (1 + ref[i].distance));
            D3 nn = Of(all[i].normal);
            EXPECT_GT(Dot(nn, ref[i].normal), 0.999);
        }
        RaycastHit first;
        bool got = Physics::Raycast(origin, direction, first, maxDistance, mask);
        ASSERT_EQ(got, !ref.empty());
        if (got) {
            EXPECT_EQ(first.collider(), ref[0].collider);
            EXPECT_NEAR(first.distance, ref[0].distance, 2e-3 * (1 + ref[0].distance));
        }
    }

    void CheckBoxQuery(Vector3 center, Vector3 half, Quaternion q, LayerMask mask) {
        Mat probe = Trs(center, q, half);
        std::vector<BoxCollider*> ref;
        for (BoxCollider* c : colliders) {
            if (!Takes(c, mask)) continue;
            double gap = RefGap(probe, ShapeOf(c));
            if (std::fabs(gap) < 1e-3) {
                ++skipped;
                return;
            }
            if (gap < 0) ref.push_back(c);
        }
        std::sort(ref.begin(), ref.end(), [](BoxCollider* a, BoxCollider* b) { return a->Serial() < b->Serial(); });
        ++compared;
        hits += !ref.empty();
        std::vector<BoxCollider*> found;
        Physics::OverlapBox(center, half, q, mask, found);
        EXPECT_EQ(found, ref);
        EXPECT_EQ(Physics::CheckBox(center, half, q, mask), !ref.empty());
    }

    void QueryRound() {
        for (int i = 0; i < 40; ++i) {
            Vector3 o = RandomPoint();
            Vector3 dir;
            switch (Pick(3)) {
                case 0: dir = Vector3::Forward(); break;  // along the track, as the runner's rays
                case 1: dir = Chance(0.5) ? Vector3::Down() : Vector3::Right(); break;
                default: dir = Vector3{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            }
            if (dir.SqrMagnitude() < 1e-3f) continue;
            CheckRay(o, dir, Chance(0.3) ? Physics::kInfinity : Uniform(1, 40), RandomMask());
            Vector3 half = Chance(0.5) ? Vector3::One() * 0.001f : Vector3{Uniform(0.1f, 3), Uniform(0.1f, 3), Uniform(0.1f, 3)};
            CheckBoxQuery(RandomPoint() * 0.6f, half, Chance(0.5) ? Quaternion::Identity() : RandomTurn(), RandomMask());
        }
    }
};

}  // namespace

TEST_F(PhysicsReference, QueriesAgreeWithEveryColliderTestedByMatrices) {
    for (int world = 0; world < 25; ++world) {
        SCOPED_TRACE(world);
        MakeWorld();
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            QueryRound();
            int changes = 1 + Pick(12);
            for (int k = 0; k < changes; ++k) RandomChange();
            if (Chance(0.5)) EndFrame();
            if (HasFatalFailure()) return;
        }
        for (GameObject* go : objects)
            if (!go->transform().Parent()) Destroy(go);
        EndFrame();
    }
    EXPECT_GT(compared, 20 * skipped) << "most queries are clear-cut";
    EXPECT_GT(sheared, 0) << "some chains shear";
    EXPECT_GT(hits, compared / 20) << "the queries find things";
}

TEST_F(PhysicsReference, UnevenParentScaleMeetsAChildTurnedARightAngle) {
    // parent scale (2, 1, 1), child turned 90 degrees about y: the unit box is 2 wide along x
    // in the world and 1 deep along z
    GameObject* parent = CreateGameObject("Parent");
    parent->transform().SetLocalScale({2, 1, 1});
    GameObject* child = CreateGameObject("Child", &parent->transform());
    child->transform().SetLocalEulerAngles({0, 90, 0});
    auto* c = child->AddComponent<BoxCollider>();
    Bounds b = c->bounds();
    EXPECT_NEAR(b.Size().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 1.0f, 1e-4f);
    auto h = Physics::Raycast({-5, 0, 0}, Vector3::Right(), 100);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->distance, 4.0f, 1e-4f);
}

TEST_F(PhysicsReference, MovingCollidersAllocateNothingPerFrameOnceWarm) {
    std::vector<GameObject*> movers;
    for (int i = 0; i < 40; ++i) {
        GameObject* root = CreateGameObject("Cell");
        root->transform().SetPosition({0, 0, 40.0f * static_cast<float>(i / 4)});
        GameObject* go = CreateGameObject("Mover", &root->transform());
        go->transform().SetLocalPosition({-1.5f + 1.5f * static_cast<float>(i % 3), 0.5f, static_cast<float>(i % 4) * 8});
        go->AddComponent<BoxCollider>(Vector3{}, Vector3{1.2f, 1, 1});
        movers.push_back(go);
    }
    RaycastHit hit;
    std::vector<BoxCollider*> found;
    float x = 0;
    auto frame = [&] {
        x += 0.05f;
        for (size_t i = 0; i < movers.size(); i += 3)
            movers[i]->transform().SetLocalPosition({std::sin(x + static_cast<float>(i)) * 2, 0.5f, static_cast<float>(i % 4) * 8});
        movers[5]->transform().Parent()->SetPosition({0, 0, 200 + std::fmod(x * 50, 400.0f)});  // a whole cell moves on
        Physics::Raycast({0.75f, 0.1f, 0}, Vector3::Forward(), hit, 1000);
        Physics::Raycast({0, 5, 8}, Vector3::Down(), hit, 100);
        Physics::OverlapBox({0, 0.5f, 8}, Vector3::One() * 0.001f, Quaternion::Identity(), LayerMask::All(), found);
    };
    for (int i = 0; i < 300; ++i) frame();  // warm-up: the tree and its lists reach their size
    testsupport::AllocationScope allocations;
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_EQ(allocations.Count(), 0u);
}
