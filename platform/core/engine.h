#pragma once
// The engine: owns every scene object, runs the frame loop and the routines.
//
// Frame order (Engine::Step):
//   1. time advances (the frame's time is capped, see Time::kMaxDeltaTime)
//   2. input poll: the host's events become this frame's touches, keys and mouse state;
//      focus changes are delivered here
//   3. main-thread queue: work handed back by other threads
//   4. Start of components that became active and enabled since the last frame
//   5. Update, in scene order (active scene, then the persistent scene; roots in order, depth first)
//      Each of the passes 5, 7, 8 and 9 walks a list taken at its start: hierarchy changes made
//      during a pass (re-parenting, sibling order, new or destroyed objects) reach the next pass,
//      so no component is called twice or skipped. An object destroyed during the frame gets no
//      further calls in it, and neither do its children.
//   6. routines resume
//   7. LateUpdate
//   8. GUI pass (OnGUI), bracketed by the immediate-mode GUI's BeginPass and EndPass
//   9. render (the host's callback; nothing when headless), then OnPostRender
//  10. end-of-frame waits resume
//  11. destroys take effect, background scene loads advance, a scene switch happens
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/gameobject.h"
#include "platform/routines/routine.h"
#include "platform/scenes/scene.h"

namespace eng {

class Clock;

struct EngineConfig {
    std::filesystem::path dataFolder;                  // empty: preferences in memory, no log file
    std::filesystem::path resourcesDir;                // empty: the packaged resources folder
    std::shared_ptr<Clock> clock;                      // null: the system clock
    bool headless = true;
};

class Engine {
public:
    static void Init(EngineConfig config = {});
    // Quits (OnApplicationQuit, preferences saved), destroys everything and drops the engine.
    static void Shutdown();
    static bool Exists();
    static Engine& Get();
    // Counts the engines started in this process (1 for the first). State that must last for
    // one engine's run only compares it with the number it was set under.
    static unsigned long long RunNumber() { return runNumber_; }

    // One frame of the given length in seconds.
    void Step(double frameSeconds);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    void Destroy(Object* target);
    void DontDestroyOnLoad(GameObject* go);
    // The object with this name (or path "a/b/c" from a root) among active objects.
    GameObject* Find(std::string_view nameOrPath) const;

    // Every component of type T in all loaded scenes, in scene order and root order, depth first.
    // Objects destroyed this frame, and their children, are not found.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitLive([&](GameObject* go) {
            if (!includeInactive && !go->ActiveInHierarchy()) return;
            for (auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // Depth-first walk of every loaded object in scene order; allocates nothing.
    template <class F>
    void Visit(F&& fn) const {
        for (Scene* s : {scenes_.ActiveScene(), scenes_.PersistentScene()}) {
            if (!s) continue;
            const auto& roots = s->Roots();
            for (size_t i = 0; i < roots.size(); ++i) VisitTree(roots[i], fn);
        }
    }

    // The same walk without objects destroyed this frame and what lies below them.
    template <class F>
    void VisitLive(F&& fn) const {
        for (Scene* s : {scenes_.ActiveScene(), scenes_.PersistentScene()}) {
            if (!s) continue;
            const auto& roots = s->Roots();
            for (size_t i = 0; i < roots.size(); ++i) VisitLiveTree(roots[i], fn);
        }
    }

    // While a build is held (Instantiate into an inactive parent), added components are not
    // woken; when the outermost hold ends, those whose object is then active in the hierarchy
    // get their creation and enable calls, and the rest wait for their first activation.
    void HoldWakes() { ++wakeHold_; }
    void ReleaseWakes();

    // Focus and quit, as the host reports them. Delivered at the next input poll.
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return focused_; }
    void Quit();
    // Runs the quit step now (OnApplicationQuit, preferences saved) if it has not run yet.
    void QuitNow() {
        if (!quitting_) RunQuit();
    }
    bool QuitRequested() const { return quitRequested_; }
    bool IsQuitting() const { return quitting_; }

    RoutineScheduler& Routines() { return routines_; }
    SceneManager& Scenes() { return scenes_; }
    const EngineConfig& Config() const { return config_; }
    size_t ObjectCount() const { return objects_.size(); }

    // Host hooks.
    std::function<void()> onRender;

    // Internal: the pass lists are kept in scene order. A component joins them where it is
    // added and leaves them where it is destroyed, and a moved object (new parent, sibling
    // order, another scene) takes its subtree's entries to their new place: the work follows
    // the objects changed, never the size of the scene. A change made while a pass runs is
    // applied when that pass ends. MarkOrderDirty drops the lists for one rebuild from the
    // scene, which is what a scene switch does.
    void MarkOrderDirty();
    void OnHierarchyMoved(GameObject* go);
    void OnActiveChanged(GameObject* go, bool nowActive);
    void OnComponentAdded(Component* c);
    void OnComponentEnabledChanged(Component* c, bool enabled);

private:
    Engine() = default;
    template <class F>
    static void VisitTree(GameObject* go, F& fn) {
        fn(go);
        const auto& ch = go->transform().Children();
        for (size_t i = 0; i < ch.size(); ++i) VisitTree(ch[i]->gameObject(), fn);
    }
    template <class F>
    static void VisitLiveTree(GameObject* go, F& fn) {
        if (go->IsDestroying()) return;
        fn(go);
        const auto& ch = go->transform().Children();
        for (size_t i = 0; i < ch.size(); ++i) VisitLiveTree(ch[i]->gameObject(), fn);
    }

public:
    // The per-frame passes; a component is listed in a pass only when its class overrides it.
    enum Phase : unsigned char { kUpdate = 1, kLateUpdate = 2, kGUI = 4, kPostRender = 8 };
    static constexpr int kPassCount = 4;
    // How many components the pass lists hold now (for tests and benchmarks).
    size_t PassSize(int pass) const { return passes_[pass].size(); }

private:
    void RebuildPasses();
    void DropPasses();
    // Inserts c into its passes before the first listed component that follows it in scene order.
    void ListComponent(Component* c);
    // every component of the object and its descendants, through the kept walk stack
    template <typename F>
    void ForEachComponentBelow(GameObject* go, F&& f);
    void ListSubtree(GameObject* go);
    // Takes the entries of go's subtree (or of one component) out of the lists.
    void UnlistSubtree(GameObject* go);
    void Unlist(Component* c);
    void CompactPasses();
    // The first component of go's subtree, in scene order, listed for the pass bit.
    static Component* FirstListedIn(GameObject* go, unsigned bit, const Component* except);
    // The first listed component of the pass (by bit) that follows c in scene order, or none.
    Component* NextListed(const Component* c, unsigned bit) const;
    bool InLoadedScene(const GameObject* go) const;
    void ApplyPassEdits();
    std::vector<Ref<Component>> ComponentsInOrder() const;
    // Calls one callback on every started, active and enabled component of a pass, in order.
    void RunPhase(int pass, void (Component::*callback)(), const char* name);
    void Wake(Component* c);
    // Runs one callback of c; an exception it throws is logged and ends that call only.
    template <class F>
    void Guarded(Component* c, const char* name, F&& call) noexcept;
    void LogCallbackException(Component* c, const char* name) noexcept;
    void RunStarts();
    void ProcessDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    std::vector<GameObject*> activeScratch_;  // objects an activation change reaches
    std::vector<Transform*> activeWalk_;
    void DeliverFocus();
    void RunQuit();
    void CallEnable(Component* c);
    void CallDisable(Component* c);
    void UnloadScene(Scene* scene);
    void RemoveFromParentOrRoots(GameObject* go);

    friend class SceneManager;
    friend class Transform;

    EngineConfig config_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> passes_[kPassCount];
    bool orderDirty_ = true;
    bool inPass_ = false;            // a pass is walking its list: edits wait for its end
    bool dirtyAfterPass_ = false;
    bool unlistedSome_ = false;      // entries were unmarked and wait for CompactPasses
    struct PassEdit {
        GameObject* moved;  // a subtree to take to its new place, or
        Component* added;   // a component to insert
    };
    std::vector<PassEdit> passEdits_;
    std::vector<Transform*> listWalk_;
    std::vector<GameObject*> destroySubtree_;
    std::vector<Transform*> destroyWalk_;
    std::vector<Ref<GameObject>> destroyRefs_;
    std::vector<Ref<Object>> destroyBatch_;
    int wakeHold_ = 0;
    std::vector<Ref<Component>> heldWakes_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Object>> destroyQueue_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    bool focused_ = true;
    std::vector<bool> focusEvents_;
    bool quitRequested_ = false;
    bool quitting_ = false;
    static inline unsigned long long runNumber_ = 0;
};

// Game and real time as the frame loop sees it.
class Time {
public:
    static constexpr double kMaxDeltaTime = 1.0 / 3.0;
    static float DeltaTime() { return static_cast<float>(delta_); }
    static float UnscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static double GameTime() { return time_; }          // sum of frame times since start
    static float TimeF() { return static_cast<float>(time_); }
    static double RealTime();                          // real seconds since start (from the clock)
    static long long FrameCount() { return frame_; }

private:
    friend class Engine;
    static inline double delta_ = 0, unscaledDelta_ = 0, time_ = 0, realStart_ = 0;
    static inline long long frame_ = 0;
};

class Application {
public:
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path ResourcesPath();
    static bool IsHeadless();
    static void Quit();
    static bool IsQuitting();

private:
    static inline int targetFrameRate_ = -1;
};

// Short forms used throughout the game code.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
void Destroy(Object* target);
void DontDestroyOnLoad(GameObject* go);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace eng
