/*
 * The engine's frame loop is run step by step here, and what game code can see afterwards is
 * checked: callback order, object lifetime, hierarchy, templates, time, scene loads, heap use and
 * worker jobs. Tests on the EngineCore fixture build objects, move time on with Frames, and
 * compare either live state or the lines that Recorder components append to one shared log. That
 * log gathers everything since it was last cleared, so tests empty it between phases. Activation
 * changes show in the log at once, while destruction waits for the next frame to run. The worker
 * test stands apart and uses no engine fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/services/service_worker.h"

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

// Shared by every Recorder in the process. Tests compare it whole, so an extra or missing callback
// fails as surely as a wrong order. It must be cleared after set-up steps that log lines a test
// doesn't want to list.
std::vector<std::string> g_calls;

// Writes "<id>.<callback>" for each engine callback, so one log can show how the calls of several
// components interleave. The ids passed to AddComponent tell the components apart.
class Recorder : public Component {
    ENG_CLASS("Tests.Recorder")
    std::string id = "r";
    Recorder() = default;
    explicit Recorder(std::string i) : id(std::move(i)) {}

protected:
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
    // The parentheses are needed because + binds tighter than ?:, and without them the condition
    // would be the joined string.
    void OnApplicationFocus(bool f) override { g_calls.push_back(id + (f ? ".Focus" : ".Unfocus")); }
    void OnApplicationPause(bool p) override { g_calls.push_back(id + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_calls.push_back(id + ".Quit"); }
};

// Overrides no callback, so it never touches the log. It serves tests that need only a component's
// identity, lookup or lifetime, and its dotted class name is the text the ToString test expects.
class Plain : public Component {
    ENG_CLASS("Vantrel.GameEngine.Plain")
};

class EngineCore : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clearing after the base set-up also drops anything logged while that ran, and lines left
        // by an earlier test.
        g_calls.clear();
    }
};

}  // namespace

TEST_F(EngineCore, CallbacksRunInLifecycleOrder) {
    GameObject* go = CreateGameObject("A");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "creation runs inside AddComponent";
    // Start comes once, in the first frame and ahead of that frame's Update. The second frame adds
    // only Update and LateUpdate.
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                 "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    go->SetActive(false);
    // This frame runs while the object is inactive and must log nothing. The OnEnable expected
    // below comes straight from SetActive(true), since no frame runs between that call and the
    // check.
    Frames(1);
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"})) << "Start runs only once";
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}))
        << "a destroyed object gets no more per-frame calls before it goes";
}

TEST_F(EngineCore, InactiveObjectsWakeOnFirstActivation) {
    GameObject* parent = CreateGameObject("P");
    parent->SetActive(false);
    // The child's own flag stays on, and only its parent keeps it inactive. Adding the Recorder
    // therefore logs nothing, not even Awake, and the frame that follows doesn't start it either.
    GameObject* child = CreateGameObject("C", &parent->transform());
    child->AddComponent<Recorder>("c");
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(EngineCore, FocusAndQuitReachActiveComponents) {
    CreateGameObject("A")->AddComponent<Recorder>("a");
    GameObject* off = CreateGameObject("B");
    off->AddComponent<Recorder>("b");
    // Switching b off logs a b.OnDisable line, which is why the log is cleared only after this.
    // From then on no line of b's may appear, neither for focus nor for quitting.
    off->SetActive(false);
    Frames(1);
    g_calls.clear();
    E().SetFocus(false);
    Frames(1);
    E().SetFocus(true);
    Frames(1);
    E().QuitNow();
    // Losing focus gives Unfocus then Pause, and gaining it gives Focus then Resume, each pair
    // ahead of that frame's updates. Updates go on while unfocused, so both frames contribute
    // Update and LateUpdate.
    std::vector<std::string> expected{"a.Unfocus", "a.Pause",  "a.Update", "a.LateUpdate", "a.Focus",
                                      "a.Resume",  "a.Update", "a.LateUpdate", "a.Quit"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(EngineCore, HandlesReadNoneOnceDestroyed) {
    GameObject* go = CreateGameObject("A");
    Plain* p = go->AddComponent<Plain>();
    Ref<GameObject> gref(go);
    Ref<Plain> pref(p);
    // Destroys the component alone: after the frame its handle reads false, while the handle to
    // its object still reads true.
    Destroy(p);
    EXPECT_TRUE(pref) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(pref);
    EXPECT_TRUE(gref);
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
    GameObject* child = CreateGameObject("Child", &go->transform());
    Ref<GameObject> cref(child);
    Destroy(go);
    // The child is now due to go twice, once with its parent and once by itself. The object count
    // of zero shows that it is still removed only once.
    Destroy(child);  // destroying both in one frame is harmless
    Frames(1);
    EXPECT_FALSE(gref);
    EXPECT_FALSE(cref) << "children go with their parent";
    EXPECT_EQ(E().ObjectCount(), 0u);
}

TEST_F(EngineCore, StringFormNamesObjectAndQualifiedClass) {
    GameObject* go = CreateGameObject("Bramble");
    EXPECT_EQ(go->AddComponent<Plain>()->ToString(), "Bramble (Vantrel.GameEngine.Plain)");
}

TEST_F(EngineCore, FindsComponentsInSceneAndRootOrderIncludingInactive) {
    GameObject* a = CreateGameObject("A");
    GameObject* b = CreateGameObject("B");
    GameObject* kept = CreateGameObject("Kept");
    DontDestroyOnLoad(kept);
    GameObject* c = CreateGameObject("C", &a->transform());
    // The components are added in the order Kept, B, C, A, unlike the expected result, so a search
    // that returned them in creation order would fail.
    Plain* pk = kept->AddComponent<Plain>();
    Plain* pb = b->AddComponent<Plain>();
    Plain* pc = c->AddComponent<Plain>();
    Plain* pa = a->AddComponent<Plain>();
    b->SetActive(false);
    // A comes first, then its child C before the next root B, so each root's subtree is finished
    // before the next root. The object kept across loads comes last.
    EXPECT_EQ(FindObjectsOfType<Plain>(true), (std::vector<Plain*>{pa, pc, pb, pk}));
    EXPECT_EQ(FindObjectsOfType<Plain>(false), (std::vector<Plain*>{pa, pc, pk}));
}

TEST_F(EngineCore, TransformHierarchyComposesAndFindsByPath) {
    GameObject* root = CreateGameObject("Root");
    root->transform().SetPosition({10, 0, 0});
    root->transform().SetEulerAngles({0, 90, 0});
    root->transform().SetLocalScale({2, 2, 2});
    GameObject* arm = CreateGameObject("Arm", &root->transform());
    // Scaled by 2 the offset is (0, 0, 2), turned 90 degrees about y it is (2, 0, 0), and from the
    // root at x = 10 the arm lands at (12, 0, 0). The hand's offset along y isn't changed by that
    // turn and doubles to 2, giving (12, 2, 0).
    arm->transform().SetLocalPosition({0, 0, 1});
    GameObject* hand = CreateGameObject("Hand", &arm->transform());
    hand->transform().SetLocalPosition({0, 1, 0});

    Vector3 w = hand->transform().Position();
    EXPECT_NEAR(w.x, 12, 1e-4);  // +z rotated 90 degrees about y points along +x, scaled by 2
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // A transform's path starts below that transform and leaves out its own name, while the
    // engine-wide search starts with the root object's name.
    EXPECT_EQ(root->transform().Find("Arm/Hand"), &hand->transform());
    EXPECT_EQ(root->transform().Find("Arm/Nope"), nullptr);
    EXPECT_EQ(E().Find("Root/Arm/Hand"), hand);

    hand->transform().SetParent(nullptr);  // keeps its world pose
    Vector3 w2 = hand->transform().Position();
    EXPECT_NEAR(w2.x, 12, 1e-4);
    EXPECT_NEAR(w2.y, 2, 1e-4);
    EXPECT_EQ(hand->transform().Parent(), nullptr);
    // An object that loses its parent becomes a root of the active scene and is added after the
    // existing roots.
    EXPECT_EQ(E().Scenes().ActiveScene()->Roots().back(), hand);
}

TEST_F(EngineCore, ActiveInHierarchyFollowsParents) {
    GameObject* p = CreateGameObject("P");
    GameObject* c = CreateGameObject("C", &p->transform());
    p->SetActive(false);
    // ActiveSelf reports the object's own flag, which a parent's change leaves alone.
    // ActiveInHierarchy also takes the parents into account, and Find by name goes by that, so the
    // child isn't found.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_EQ(E().Find("C"), nullptr);
}

TEST_F(EngineCore, TemplatesBuildFreshObjectsWithIdentity) {
    // The lambda is a recipe, not a stored object: each Instantiate yields a separate object with
    // its own Mesh child. The template's path is stamped on the result as its TemplateId.
    auto coin = MakeTemplate("Prefabs/Coin", [] {
        GameObject* go = CreateGameObject("Coin");
        CreateGameObject("Mesh", &go->transform());
        return go;
    });
    Templates::Register(coin);
    GameObject* a = Instantiate(Templates::Find("Prefabs/Coin"), Vector3{1, 2, 3}, Quaternion::Identity());
    GameObject* b = Instantiate(coin);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->TemplateId(), "Prefabs/Coin");
    EXPECT_EQ(a->transform().Position(), (Vector3{1, 2, 3}));
    EXPECT_NE(a->transform().Find("Mesh"), nullptr);
    EXPECT_EQ(Templates::Find("Prefabs/Nothing"), nullptr);
    // The registry is reached through static calls, not through the fixture, so the test empties
    // it before it ends.
    Templates::Clear();
}

TEST_F(EngineCore, FrameTimeIsCapped) {
    // One frame of five seconds: the scaled delta stops at a third of a second, so game code never
    // sees the whole jump, while the unscaled delta and real time keep all five.
    Frames(1, 5.0);
    EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 5.0, 1e-6);
    EXPECT_NEAR(Time::RealTime(), 5.0, 1e-6);
}

// ------------------------------------------------------------------ scenes

TEST_F(EngineCore, AsyncSceneLoadHoldsActivation) {
    int built = 0;
    // The builder runs when the scene is activated, not when it is registered or loading starts.
    // The counter shows this: it stays 0 while activation is held and is 1 afterwards.
    E().Scenes().RegisterScene("main", [&](Scene&) {
        ++built;
        CreateGameObject("MainThing");
    });
    GameObject* old = CreateGameObject("Old");
    Ref<GameObject> oldRef(old);
    GameObject* kept = CreateGameObject("Kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> keptRef(kept);

    auto op = E().Scenes().LoadSceneAsync("main");
    ASSERT_TRUE(op);
    // With activation held, progress stops short of 1 and the load isn't done, however many frames
    // pass. A caller waiting for Progress to reach 1 before releasing it would wait for ever.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_LT(op->Progress(), 1.0f);
    EXPECT_GE(op->Progress(), 0.85f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(built, 0);
    // One frame after the release the whole switch is done: the old scene's object is gone, the
    // kept one survives, and the new scene is active and built.
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(E().Scenes().ActiveScene()->Name(), "main");
    EXPECT_NE(E().Find("MainThing"), nullptr);
    // An unregistered name gives a null operation, so callers must check the result before using
    // it. The log names the scene that wasn't found.
    EXPECT_EQ(E().Scenes().LoadSceneAsync("nowhere"), nullptr);
    EXPECT_TRUE(LogContains("nowhere"));
}

// ------------------------------------------------------------------ steady frames

#include "support/alloc_counter.h"

namespace {
// A load for the allocation test: every frame it changes a transform, and its endless coroutine
// keeps going back and forth between a timed wait and a next-frame wait, so both kinds of
// resumption are measured.
class Spinner : public Component {
    ENG_CLASS("Tests.Spinner")
    float angle = 0;
    int ticks = 0;
    Routine Pulse(double every) {
        for (;;) {
            co_await WaitForSeconds(every);
            ++ticks;
            co_await NextFrame();
        }
    }

protected:
    void Start() override { StartCoroutine(Pulse(0.1)); }
    void Update() override {
        angle += 90.0f * Time::DeltaTime();
        transform().SetLocalEulerAngles({0, angle, 0});
    }
};
}  // namespace

TEST_F(EngineCore, SteadyFramesMakeNoHeapAllocation) {
    for (int i = 0; i < 40; ++i) {
        GameObject* go = CreateGameObject("Spin");
        go->AddComponent<Spinner>();
        // The child gives each spinner a hierarchy below it, so turning the parent also affects a
        // child's world pose.
        CreateGameObject("Child", &go->transform())->AddComponent<Plain>();
    }
    Frames(30);  // warm-up: starts, first routine resumes, containers reach their size
    // Opened only after the warm-up, so the allocations made while objects start and containers
    // grow aren't counted. After that the 300 frames must make none at all.
    testsupport::AllocationScope scope;
    Frames(300);
    EXPECT_EQ(scope.Count(), 0u);
}

// Locked to frames, as the headless host runs them, worker jobs wait for the frame loop and then
// run one after another, the jobs they start after them, each on a thread of its own.
TEST(ServiceWorkers, LockedJobsRunInTheOrderStartedWhenTheFrameLoopAsks) {
    // Jobs run on threads other than the test's, so every append to the list goes through this
    // lock.
    std::mutex m;
    std::vector<std::string> ran;
    auto note = [&](std::string what) {
        std::lock_guard<std::mutex> lock(m);
        ran.push_back(std::move(what));
    };
    eng::services::LockToFrames(true);
    eng::services::RunOnWorker([&] {
        note("first");
        eng::services::RunOnWorker([&] { note("started by the first"); });
    });
    eng::services::RunOnWorker([&] { note("second"); });
    // Leaves a job that wrongly started at once time to show itself before the list is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ran.empty());
    // The first call drains the queue, including the job queued by a job while it runs, which goes
    // behind "second". The next call finds nothing left and returns false.
    EXPECT_TRUE(eng::services::RunQueued());
    EXPECT_FALSE(eng::services::RunQueued());
    eng::services::LockToFrames(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "started by the first"}));
}
