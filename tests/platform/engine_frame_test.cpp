// The frame loop under stress: callbacks that throw, hierarchies changed during a pass,
// destroys in the middle of a frame, copies made for inactive parents.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/threads/main_thread.h"
#include "support/engine_fixture.h"

using namespace eng;
using testsupport::EngineTest;

namespace {

// Callback names in the order they ran, shared by Thrower and Recorder. An entry does not say
// which component wrote it. The list outlives a test, so SetUp clears it.
std::vector<std::string> g_calls;

// Records every callback; throws from the one named in throwIn after recording it.
class Thrower : public Component {
    // The log check in the throwing test looks for this name, so the two have to change together.
    ENG_CLASS("Tests.Thrower")
    explicit Thrower(std::string where) : throwIn(std::move(where)) {}
    std::string throwIn;

protected:
    // The name goes in before the throw, so a callback that throws still shows in g_calls, and the
    // same full list can be expected whichever one fails.
    void Hit(const char* name) {
        g_calls.push_back(name);
        if (throwIn == name) throw std::runtime_error("boom");
    }
    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void Update() override { Hit("Update"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnGUI() override { Hit("OnGUI"); }
    void OnPostRender() override { Hit("OnPostRender"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
};

// Counts the per-frame calls it gets.
class Counter : public Component {
    ENG_CLASS("Tests.Counter")
    std::map<std::string, int> calls;
    // A second set of counts that belongs to the test. A destroyed component takes its own calls
    // with it, so only this map can be read after the frame.
    std::map<std::string, int>* tally = nullptr;  // outlives the component
    // Hooks that let a test change the scene from inside a pass. Each runs after its call has been
    // counted.
    std::function<void()> onUpdate, onLateUpdate;

protected:
    void Count(const char* phase) {
        // operator[] starts a new phase at 0, which is also why tests can read a phase that never
        // ran.
        ++calls[phase];
        if (tally) ++(*tally)[phase];
    }
    void Update() override {
        Count("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        Count("LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void OnGUI() override { Count("OnGUI"); }
    void OnPostRender() override { Count("OnPostRender"); }
};

// Has no per-frame callbacks, so once it has started, further frames add nothing to g_calls.
class Recorder : public Component {
    ENG_CLASS("Tests.Recorder")

protected:
    void Awake() override { g_calls.push_back("Awake"); }
    void OnEnable() override { g_calls.push_back("OnEnable"); }
    void Start() override { g_calls.push_back("Start"); }
    void OnDisable() override { g_calls.push_back("OnDisable"); }
};

// Overrides no callback, so it belongs in none of the pass lists. The random test mixes it in as a
// component that must not disturb the order.
class Still : public Component {
    ENG_CLASS("Tests.Still")
};

class LateOnly : public Component {
    ENG_CLASS("Tests.LateOnly")

protected:
    // The empty body still counts as an override: the pass list goes by the class, not by what the
    // function does.
    void LateUpdate() override {}
};

// Declares no callback of its own. The override sits in the base class, so looking only at what
// this class declares would miss it.
class InheritsLate final : public LateOnly {
    ENG_CLASS("Tests.InheritsLate")
};

// Has virtual functions and data, so as the first base it keeps the Component part of SecondBase
// from sitting at the start of the object.
struct Listener {
    virtual ~Listener() = default;
    virtual void Heard() {}
    int heard = 0;
};

// the component part is not the first base: its callbacks sit in a secondary table
class SecondBase : public Listener, public Component {
    ENG_CLASS("Tests.SecondBase")

private:
    // Private, yet still an override, since access does not affect virtual calls.
    void OnGUI() override {}
};

class EngineFrame : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
    Counter* Counted(const char* name, Transform* parent = nullptr) {
        return CreateGameObject(name, parent)->AddComponent<Counter>();
    }
    // Expects exactly one call in each of the four passes, so calls has to be cleared before the
    // frame under test.
    static void ExpectOneOfEach(Counter* c, const char* who) {
        for (const char* phase : {"Update", "LateUpdate", "OnGUI", "OnPostRender"})
            EXPECT_EQ(c->calls[phase], 1) << who << " " << phase;
    }
};

}  // namespace

TEST_F(EngineFrame, AThrowingCallbackEndsThatCallOnlyAndIsLoggedWithTheComponent) {
    const std::vector<std::string> lifecycle{"Awake",      "OnEnable", "Start",        "Update",
                                             "LateUpdate", "OnGUI",    "OnPostRender", "OnDisable",
                                             "OnDestroy"};
    // One round for each callback that can throw. The first frame takes Bad from Awake to
    // OnPostRender; the Destroy and the second frame bring OnDisable and OnDestroy. Bad gets no
    // second Update, so g_calls must equal lifecycle exactly.
    for (const std::string& where : lifecycle) {
        SCOPED_TRACE(where);
        g_calls.clear();
        Log::ClearRecent();
        GameObject* go = CreateGameObject("Bad");
        // Created after Bad, so its turn in each pass comes later and would be lost if a throw
        // ended the pass.
        Counter* after = Counted("Good");
        go->AddComponent<Thrower>(where);
        EXPECT_NO_THROW(Frames(1));
        Destroy(go);
        EXPECT_NO_THROW(Frames(1));
        EXPECT_EQ(g_calls, lifecycle) << "every other callback still ran";
        EXPECT_TRUE(LogContains("Bad (Tests.Thrower): exception in " + where + ": boom"));
        EXPECT_EQ(after->calls["Update"], 2) << "the rest of the frame ran";
        EXPECT_EQ(after->calls["OnPostRender"], 2);
        Destroy(after->gameObject());
        Frames(1);
    }
}

TEST_F(EngineFrame, AThrowingSceneBuilderOrRenderHookDoesNotStopTheFrameLoop) {
    E().Scenes().RegisterScene("broken", [](Scene&) {
        // Made before the throw and still found afterwards: a builder that fails keeps the objects
        // it has already created.
        CreateGameObject("Made");
        throw std::runtime_error("no floor");
    });
    E().Scenes().LoadScene("broken");
    E().onRender = [] { throw std::runtime_error("no screen"); };
    EXPECT_NO_THROW(Frames(2));
    EXPECT_TRUE(LogContains("exception while building: no floor"));
    EXPECT_TRUE(LogContains("exception while rendering: no screen"));
    EXPECT_NE(E().Find("Made"), nullptr);
    // As long as it is set, the hook would throw again in each further frame.
    E().onRender = nullptr;
}

TEST_F(EngineFrame, MainThreadJobsRunExactlyOnceInOrderWhenOneThrows) {
    std::vector<std::string> ran;
    MainThread::Post([&] { ran.push_back("grant"); });
    MainThread::Post([&] {
        ran.push_back("bad");
        throw std::runtime_error("lost reply");
    });
    MainThread::Post([&] { ran.push_back("after"); });
    EXPECT_NO_THROW(Frames(1));
    // Posted after the throw and followed by two frames, so a job run again or a queue stuck after
    // the error would show as a repeated or missing name in ran.
    MainThread::Post([&] { ran.push_back("next"); });
    Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"grant", "bad", "after", "next"}));
    EXPECT_TRUE(LogContains("exception in queued work: lost reply"));
}

namespace {
class Kidnapper : public Component {
    ENG_CLASS("Tests.Kidnapper")
    GameObject* victim = nullptr;
    GameObject* helper = nullptr;

protected:
    // Tries to move objects across the edge of a dying tree in both directions. Both pointers are
    // used without a null check, so they have to be set before the object is destroyed.
    void OnDestroy() override {
        victim->transform().SetParent(&transform());               // a live object under the dying
        helper->transform().SetParent(&victim->transform());       // a dying child moved out
        CreateGameObject("Late", &transform());                    // made under the dying
    }
};
}  // namespace

TEST_F(EngineFrame, ADyingParentTakesNoNewcomersAndADyingChildCannotLeave) {
    GameObject* victim = CreateGameObject("Victim");
    victim->AddComponent<Counter>();
    GameObject* dying = CreateGameObject("Dying");
    GameObject* helper = CreateGameObject("Helper", &dying->transform());
    auto* k = dying->AddComponent<Kidnapper>();
    k->victim = victim;
    k->helper = helper;
    // Taken before the destroy: a Ref turns false once its object is gone, whereas the raw
    // pointers dying and helper must not be used after the frame.
    Ref<GameObject> victimRef(victim), helperRef(helper), dyingRef(dying);
    // Away from the origin, so that if the refused attachment shifted the victim, the Position
    // check below could show it.
    dying->transform().SetLocalPosition({5, 0, 0});
    Destroy(dying);
    Frames(1);
    ASSERT_TRUE(victimRef);
    EXPECT_FALSE(dyingRef);
    EXPECT_FALSE(helperRef);
    EXPECT_EQ(victim->transform().Parent(), nullptr) << "the newcomer was refused";
    EXPECT_EQ(victim->transform().ChildCount(), 0) << "the dying child was not moved under it";
    EXPECT_EQ(victim->transform().Position(), (Vector3{0, 0, 0}));
    GameObject* late = E().Find("Late");
    ASSERT_NE(late, nullptr) << "made as a root instead";
    EXPECT_EQ(late->transform().Parent(), nullptr);
    EXPECT_TRUE(LogContains("SetParent refused: Dying (eng.GameObject) is being destroyed"));
    Frames(1);
    // One Update in the frame of the destroy and one in the frame after: the refused move did not
    // drop the victim from the pass.
    EXPECT_EQ(victim->GetComponent<Counter>()->calls["Update"], 2);
}

TEST_F(EngineFrame, HierarchyChangesDuringAPassNeitherRepeatNorSkipAComponent) {
    Counter* a = Counted("A");
    Counter* m = Counted("M");
    Counter* b = Counted("B");
    Counter* c = Counted("C");
    Counter* d = Counted("D");
    Frames(1);
    for (Counter* x : {a, m, b, c, d}) x->calls.clear();
    Counter* fresh = nullptr;
    // While M is running, the roots go from A M B C D to D C M A, with Fresh under C and B under
    // A. A walk by position through the changed list would miss D and C, which now stand in front
    // of M and have not been called, and would reach A a second time.
    auto reshuffle = [&] {
        a->transform().SetAsLastSibling();                 // already called: now behind
        c->transform().SetAsFirstSibling();                // not called yet: now in front
        b->transform().SetParent(&a->transform());         // re-parented
        d->transform().SetSiblingIndex(0);
        fresh = Counted("Fresh", &c->transform());         // added during the pass
        Destroy(m->gameObject());                          // destroyed during the pass
    };
    m->onUpdate = [&] {
        reshuffle();
        // Has to stay the last statement, since clearing the std::function destroys the running
        // lambda and its captures. M can still be used here because Destroy removes it only at the
        // end of the frame.
        m->onUpdate = nullptr;
    };
    Frames(1);
    for (auto [x, who] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}}) ExpectOneOfEach(x, who);
    EXPECT_EQ(fresh->calls["Update"], 0) << "a new component starts next frame";
    Frames(1);
    EXPECT_EQ(fresh->calls["Update"], 1);
    EXPECT_EQ(c->calls["Update"], 2);

    // the same in a later pass
    c->onLateUpdate = [&] {
        // The roots are D C A at this point, with C running. A, not yet called and with B below
        // it, goes to the front, and D, already called, goes to the end.
        a->transform().SetAsFirstSibling();
        d->transform().SetAsLastSibling();
        c->onLateUpdate = nullptr;
    };
    for (Counter* x : {a, b, c, d}) x->calls.clear();
    Frames(1);
    for (auto [x, who] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}, {d, "D"}}) ExpectOneOfEach(x, who);
}

TEST_F(EngineFrame, AnObjectDestroyedMidFrameGetsNoMoreCallsAndItsChildrenAreHidden) {
    // Created first, so its Update runs before the victim's turn and the victim misses the whole
    // frame.
    Counter* killer = Counted("Killer");
    Counter* victim = Counted("Victim");
    Counter* child = Counted("Kid", &victim->transform());
    Frames(1);
    std::map<std::string, int> victimCalls, childCalls;
    victim->tally = &victimCalls;
    child->tally = &childCalls;
    std::vector<Counter*> seen, seenAll;
    GameObject* foundKid = nullptr;
    GameObject* foundPath = nullptr;
    killer->onUpdate = [&] {
        Destroy(victim->gameObject());
        killer->onUpdate = nullptr;
    };
    killer->onLateUpdate = [&] {
        // LateUpdate comes after the Destroy but before the end of the frame, when the victim is
        // marked but not yet freed. The lookups have to leave it out by that mark, even the one
        // called with true.
        seen = FindObjectsOfType<Counter>();
        seenAll = FindObjectsOfType<Counter>(true);
        foundKid = E().Find("Kid");
        foundPath = E().Find("Victim/Kid");
        killer->onLateUpdate = nullptr;
    };
    Frames(1);
    EXPECT_TRUE(victimCalls.empty()) << "no Update, LateUpdate, GUI or post-render after the destroy";
    EXPECT_TRUE(childCalls.empty()) << "nor for its children";
    EXPECT_EQ(seen, std::vector<Counter*>{killer});
    EXPECT_EQ(seenAll, std::vector<Counter*>{killer});
    EXPECT_EQ(foundKid, nullptr);
    EXPECT_EQ(foundPath, nullptr);
}

TEST_F(EngineFrame, ACopyMadeForAnInactiveParentSleepsUntilThatParentWakes) {
    // Recorders sit on the root and on its child, so each callback is expected twice. Building the
    // template may not record anything either, as g_calls must still be empty after Instantiate.
    auto recipe = MakeTemplate("Tests/Sleeper", [] {
        GameObject* root = CreateGameObject("Sleeper");
        root->AddComponent<Recorder>();
        CreateGameObject("Inner", &root->transform())->AddComponent<Recorder>();
        return root;
    });
    GameObject* pool = CreateGameObject("Pool");
    pool->SetActive(false);
    GameObject* copy = Instantiate(recipe, &pool->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().Parent(), &pool->transform());
    EXPECT_TRUE(g_calls.empty()) << "no creation-time enable and disable pair";
    Frames(1);
    EXPECT_TRUE(g_calls.empty());
    pool->SetActive(true);
    // SetActive wakes the copy before it returns, with no frame needed, and each object gets both
    // its Awake and its OnEnable before the next object's turn.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable", "Awake", "OnEnable"}));
    Frames(1);
    // The four calls above plus one Start for each of the two recorders.
    EXPECT_EQ(g_calls.size(), 6u) << "both start";

    g_calls.clear();
    GameObject* live = Instantiate(recipe, &pool->transform());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake", "OnEnable", "Awake", "OnEnable"}))
        << "an active parent wakes the copy at once";
}

TEST_F(EngineFrame, OnlyComponentsThatOverrideAPassAreListedInIt) {
    CreateGameObject("S")->AddComponent<Still>();
    CreateGameObject("L")->AddComponent<LateOnly>();
    CreateGameObject("I")->AddComponent<InheritsLate>();
    CreateGameObject("G")->AddComponent<SecondBase>();
    CreateGameObject("C")->AddComponent<Counter>();
    Frames(1);
    // The sizes are exact for the whole scene: five components take seven places, four of them the
    // Counter's and none Still's.
    EXPECT_EQ(E().PassSize(0), 1u) << "Update: the counter";
    EXPECT_EQ(E().PassSize(1), 3u) << "LateUpdate: late-only, its subclass and the counter";
    EXPECT_EQ(E().PassSize(2), 2u) << "OnGUI: the second-base component and the counter";
    EXPECT_EQ(E().PassSize(3), 1u) << "OnPostRender: the counter";
}

namespace {

// Update writes an id as it is and LateUpdate writes it negated, so one list holds both passes of
// a frame. This needs ids from 1 up, as 0 has no sign.
std::vector<int> g_order;

// Records its number in each Update and LateUpdate; the driver's hook changes the scene from
// inside a pass.
class OrderRec : public Component {
    ENG_CLASS("Tests.OrderRec")
    explicit OrderRec(int n) : id(n) {}
    int id;
    std::function<void()> duringLate;

protected:
    void Update() override { g_order.push_back(id); }
    void LateUpdate() override {
        g_order.push_back(-id);
        // Runs after the id is recorded, so its changes fall between this component's entry and
        // the next one.
        if (duringLate) duringLate();
    }
};

}  // namespace

// The pass lists change where a component joins or leaves and where an object moves, instead of
// being rebuilt from the scene: after any mix of creates, adds, moves, sibling changes,
// activations, moves to the persistent scene and destroys, made between frames or from inside
// a pass, every frame still calls Update and then LateUpdate in scene order, each once.
TEST_F(EngineFrame, PassListsKeepSceneOrderThroughCreatesMovesAndDestroys) {
    // The seed is fixed, so each run draws the same numbers and a failing frame can be reached
    // again.
    std::mt19937 rng(7);
    // n must not be 0, as it is the divisor.
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    // Held as Refs, so an entry whose object is gone gives null and live skips it; nothing has to
    // be removed from the list.
    std::vector<Ref<GameObject>> objects;
    // The object lives on and can still list such a component before the frame ends, so the
    // expected order has to leave it out by this set.
    std::set<const Component*> going;  // destroyed, gone at the end of the frame
    int nextId = 1;
    auto live = [&] {
        std::vector<GameObject*> out;
        for (auto& r : objects)
            if (GameObject* g = r.Get(); g && !g->IsDestroyingInHierarchy()) out.push_back(g);
        return out;
    };
    auto change = [&] {
        std::vector<GameObject*> all = live();
        size_t op = pick(12);
        // Ops 0 and 9 to 11 create an object, 4 in 12, against 1 in 12 that destroys one. With
        // fewer than 4 live objects the op is always 0, so a null x or y never reaches the other
        // cases.
        if (all.size() < 4 || op >= 9) op = 0;  // creates outweigh destroys: the scene grows
        GameObject* x = all.empty() ? nullptr : all[pick(all.size())];
        // y can be x itself or lie below it, so case 3 may ask for an impossible parent. The test
        // assumes no outcome, because it reads the expected order from the scene afterwards.
        GameObject* y = all.empty() ? nullptr : all[pick(all.size())];
        switch (op) {
            case 0: {  // a new object, at the root or under another
                GameObject* g = CreateGameObject("N", x && pick(2) ? &x->transform() : nullptr);
                g->AddComponent<OrderRec>(nextId++);
                objects.emplace_back(g);
                break;
            }
            case 1: x->AddComponent<OrderRec>(nextId++); break;
            case 2: x->AddComponent<Still>(); break;
            // Goes under y two times in three, otherwise to the root.
            case 3: x->transform().SetParent(pick(3) ? &y->transform() : nullptr, pick(2) == 0); break;
            // Draws 0 to 5, which can be more than the number of siblings.
            case 4: x->transform().SetSiblingIndex(static_cast<int>(pick(6))); break;
            case 5: Destroy(x); break;
            case 6: x->SetActive(!x->ActiveSelf()); break;
            case 7:
                if (!x->transform().Parent() && pick(4) == 0) DontDestroyOnLoad(x);
                break;
            case 8: {  // a component goes, the object stays
                const auto& comps = x->Components();
                // Also keeps pick from dividing by zero.
                if (comps.empty()) break;
                Component* c = comps[pick(comps.size())].get();
                Destroy(c);
                going.insert(c);
                break;
            }
        }
    };
    // the driver is never changed itself; from its LateUpdate it changes the rest mid-pass
    OrderRec* driver = CreateGameObject("Driver")->AddComponent<OrderRec>(nextId++);
    // Builds up a mixed scene before the first frame. The driver is not in objects, so change
    // cannot pick it, though its place among the roots can still shift.
    for (int i = 0; i < 40; ++i) change();
    Frames(1);
    // From here on each frame sees four changes, two made before it and two from inside its
    // LateUpdate.
    driver->duringLate = [&] {
        for (int i = 0; i < 2; ++i) change();
    };
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 2; ++i) change();
        // the order this frame must follow: every active, enabled recorder in scene order (those
        // added since the last frame start before their first Update)
        std::vector<int> want;
        // Read from the scene, not from the pass lists, and before the frame runs. It holds for
        // the whole Update pass because the recorders' Update changes nothing.
        E().Visit([&](GameObject* g) {
            if (!g->ActiveInHierarchy() || g->IsDestroyingInHierarchy()) return;
            for (auto& c : g->Components())
                if (auto* r = dynamic_cast<OrderRec*>(c.get()); r && !going.count(r)) want.push_back(r->id);
        });
        g_order.clear();
        Frames(1);
        // These components are gone now. A pointer left here could match a new component at the
        // same address and wrongly keep it out of want.
        going.clear();
        std::vector<int> updates, lates;
        for (int id : g_order) (id > 0 ? updates : lates).push_back(id);
        // Compares whole lists, so a missing, a repeated and a misplaced call each fail.
        ASSERT_EQ(updates, want) << "Update, frame " << frame;
        // LateUpdate follows the same order up to the driver, whose changes reach the next pass
        for (size_t k = 0; k < lates.size() && k < want.size(); ++k) {
            ASSERT_EQ(-lates[k], want[k]) << "LateUpdate, frame " << frame;
            if (want[k] == driver->id) break;
        }
    }
    // Without this the test could pass on a scene that had nearly emptied.
    EXPECT_GT(E().PassSize(0), 20u) << "the scene kept a fair number of updaters";
}
