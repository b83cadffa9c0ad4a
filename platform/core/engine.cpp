#include "platform/core/engine.h"

#include <cmath>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "platform/gui/gui.h"
#include "platform/gui/scripted_gui.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/line_drawing.h"
#include "platform/threads/main_thread.h"
#include "platform/time/clock.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

// A component that overrides nothing: its virtual table holds the do-nothing callbacks.
class BareComponent final : public Component {
    ENG_CLASS("eng.BareComponent")
};

// Whether the class of c overrides the virtual callback fn, read from the virtual tables as the
// Itanium C++ ABI (GCC and Clang on Linux) lays them out: a pointer to a virtual member function
// holds the offset of its slot. The answer is fixed per class, so it is taken once per
// component, when it is added.
template <class Fn>
bool Overrides(const Component* c, Fn fn) {
#if defined(__GXX_ABI_VERSION) && !defined(__arm__) && !defined(__aarch64__)
    struct Rep {
        std::ptrdiff_t ptr, adj;
    };
    static_assert(sizeof(Fn) == sizeof(Rep));
    Rep r;
    std::memcpy(&r, &fn, sizeof r);
    if ((r.ptr & 1) == 0) return true;  // not a virtual slot: call it to be safe
    static const BareComponent bare;
    const std::size_t slot = static_cast<std::size_t>(r.ptr - 1) / sizeof(void*);
    void* const* mine = *reinterpret_cast<void* const* const*>(c);
    void* const* plain = *reinterpret_cast<void* const* const*>(static_cast<const Component*>(&bare));
    return mine[slot] != plain[slot];
#else
    (void)c;
    (void)fn;
    return true;  // unknown layout: every component takes part in every pass
#endif
}
}  // namespace

void Engine::Init(EngineConfig config) {
    if (g_engine) Shutdown();
    g_engine = new Engine();
    ++runNumber_;
    Engine& e = *g_engine;
    if (config.resourcesDir.empty()) config.resourcesDir = LR_RESOURCES_DIR;
    e.config_ = std::move(config);
    if (e.config_.clock) Clock::SetCurrent(e.config_.clock);
    MainThread::MarkCurrentAsMain();
    MainThread::Clear();
    Input::Reset();
    Time::delta_ = Time::unscaledDelta_ = Time::time_ = 0;
    Time::frame_ = 0;
    Time::realStart_ = Clock::Current().RealSeconds();
    Application::SetTargetFrameRate(-1);
    if (!e.config_.dataFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(e.config_.dataFolder, ec);
        Log::SetFile(e.config_.dataFolder / "log.txt");
        Prefs::Open(e.config_.dataFolder / "prefs.db");
    }
    e.scenes_.Reset();
    if (e.config_.headless) gui::InstallHeadlessGui();
}

void Engine::Shutdown() {
    if (!g_engine) return;
    Engine& e = *g_engine;
    if (!e.quitting_) e.RunQuit();
    e.routines_.StopEverything();
    // destroy every remaining object, children with their roots
    for (Scene* s : e.scenes_.LoadedScenes()) e.UnloadScene(s);
    e.objects_.clear();
    Prefs::Close();
    Log::SetFile({});
    MainThread::Clear();
    delete g_engine;
    g_engine = nullptr;
    Clock::SetCurrent(nullptr);
    gui::RemoveHeadlessGui();
}

bool Engine::Exists() { return g_engine != nullptr; }

Engine& Engine::Get() {
    if (!g_engine) throw std::logic_error("engine not initialised");
    return *g_engine;
}

// ------------------------------------------------------------------ objects

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    scenes_.EnsureScenes();
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->storageIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    raw->scene_ = scenes_.ActiveScene();
    raw->scene_->roots_.push_back(raw);
    // a new object holds no component yet, so no pass list changes; its move under the
    // parent is one object's move
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void Engine::Destroy(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->destroying_) return;
        go->destroying_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroying_) return;
        c->destroying_ = true;
    } else {
        return;  // data assets are not scene objects
    }
    destroyQueue_.push_back(target);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform().Root();
    GameObject* r = root->gameObject();
    Scene* from = r->scene_;
    Scene* to = scenes_.PersistentScene();
    if (from == to) return;
    if (from) {
        auto& v = from->roots_;
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
    }
    to->roots_.push_back(r);
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = to;
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    OnHierarchyMoved(r);
}

GameObject* Engine::Find(std::string_view path) const {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    GameObject* found = nullptr;
    auto consider = [&](GameObject* go) {
        if (found || !go->ActiveInHierarchy()) return;
        if (rest.empty()) {
            if (go->Name() == path && (!rooted || !go->transform().Parent())) found = go;
            return;
        }
        if (go->Name() != first || (rooted && go->transform().Parent())) return;
        if (Transform* t = go->transform().Find(rest))
            if (t->gameObject()->ActiveInHierarchy() && !t->gameObject()->IsDestroyingInHierarchy())
                found = t->gameObject();
    };
    VisitLive(consider);
    return found;
}

// ------------------------------------------------------------------ lifecycle

void Engine::LogCallbackException(Component* c, const char* name) noexcept {
    try {
        std::string where = c->ToString();
        try {
            throw;
        } catch (const std::exception& e) {
            Log::Error(where + ": exception in " + name + ": " + e.what());
        } catch (...) {
            Log::Error(where + ": unknown exception in " + name);
        }
    } catch (...) {
        // nothing more can be said (out of memory while logging)
    }
}

template <class F>
void Engine::Guarded(Component* c, const char* name, F&& call) noexcept {
    try {
        call();
    } catch (...) {
        LogCallbackException(c, name);
    }
}

void Engine::CallEnable(Component* c) {
    if (c->enabledState_ || c->destroying_) return;
    c->enabledState_ = true;
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->started_) pendingStart_.emplace_back(c);
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::Wake(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
}

void Engine::OnComponentAdded(Component* c) {
    c->phases_ = static_cast<unsigned char>((Overrides(c, &Component::Update) ? kUpdate : 0) |
                                            (Overrides(c, &Component::LateUpdate) ? kLateUpdate : 0) |
                                            (Overrides(c, &Component::OnGUI) ? kGUI : 0) |
                                            (Overrides(c, &Component::OnPostRender) ? kPostRender : 0));
    if (c->phases_ && !orderDirty_) {
        if (inPass_)
            passEdits_.push_back(PassEdit{nullptr, c});
        else
            ListComponent(c);
    }
    if (wakeHold_ > 0) {
        c->wakeHeld_ = true;
        heldWakes_.emplace_back(c);
        return;
    }
    if (!c->gameObject()->ActiveInHierarchy()) return;
    Wake(c);
    if (c->enabled_ && c->gameObject()->ActiveInHierarchy()) CallEnable(c);
}

void Engine::ReleaseWakes() {
    if (wakeHold_ <= 0 || --wakeHold_ > 0) return;
    std::vector<Ref<Component>> held;
    held.swap(heldWakes_);
    for (auto& r : held)
        if (Component* c = r.Get()) c->wakeHeld_ = false;
    for (auto& r : held) {
        Component* c = r.Get();
        if (!c || c->destroying_ || !c->gameObject()->ActiveInHierarchy()) continue;
        Wake(c);
        if (c->enabled_ && c->gameObject()->ActiveInHierarchy()) CallEnable(c);
    }
}

void Engine::OnComponentEnabledChanged(Component* c, bool enabled) {
    if (c->wakeHeld_ || !c->gameObject()->ActiveInHierarchy()) return;
    if (enabled)
        CallEnable(c);
    else
        CallDisable(c);
}

void Engine::OnActiveChanged(GameObject* go, bool nowActive) {
    // Walk the subtree; objects that are inactive themselves are unaffected, and so is what lies below them.
    // The lists are the engine's own and keep their room, so pooled objects switching on and off
    // during play make no allocation. Callbacks may switch other objects and so come back in
    // here: each call works on its own stretch of the list, by index.
    const size_t base = activeScratch_.size();
    activeWalk_.clear();
    activeWalk_.push_back(&go->transform());
    while (!activeWalk_.empty()) {
        Transform* t = activeWalk_.back();
        activeWalk_.pop_back();
        GameObject* o = t->gameObject();
        if (o != go && !o->ActiveSelf()) continue;
        activeScratch_.push_back(o);
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) activeWalk_.push_back(*it);
    }
    const size_t end = activeScratch_.size();
    for (size_t k = base; k < end; ++k) {
        GameObject* o = activeScratch_[k];
        // components can be added by the callbacks we run; iterate by index over a fixed count
        size_t n = o->components_.size();
        for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->wakeHeld_) continue;
            if (nowActive) {
                if (!o->ActiveInHierarchy()) break;
                Wake(c);
                if (c->enabled_) CallEnable(c);
            } else {
                CallDisable(c);
                routines_.StopAll(c);
            }
        }
    }
    activeScratch_.resize(base);
}

// ------------------------------------------------------------------ pass lists

void Engine::DropPasses() {
    for (auto& p : passes_) {
        for (Component* c : p) c->listed_ = false;
        p.clear();
    }
    passEdits_.clear();
    unlistedSome_ = false;
}

void Engine::RebuildPasses() {
    DropPasses();
    Visit([this](GameObject* go) {
        for (auto& c : go->components_) {
            if (!c->phases_) continue;
            c->listed_ = true;
            for (int i = 0; i < kPassCount; ++i)
                if (c->phases_ & (1u << i)) passes_[i].push_back(c.get());
        }
    });
    orderDirty_ = false;
}

void Engine::MarkOrderDirty() {
    if (inPass_) {
        dirtyAfterPass_ = true;
        return;
    }
    DropPasses();
    orderDirty_ = true;
}

void Engine::OnHierarchyMoved(GameObject* go) {
    if (orderDirty_ || !go) return;
    if (inPass_) {
        passEdits_.push_back(PassEdit{go, nullptr});
        return;
    }
    UnlistSubtree(go);
    CompactPasses();
    ListSubtree(go);
}

bool Engine::InLoadedScene(const GameObject* go) const {
    const Transform* t = &go->transform();
    while (t->Parent()) t = t->Parent();
    const Scene* s = t->gameObject()->scene_;
    return s && (s == scenes_.ActiveScene() || s == scenes_.PersistentScene());
}

Component* Engine::FirstListedIn(GameObject* go, unsigned bit, const Component* except) {
    for (auto& c : go->components_)
        if (c.get() != except && (c->phases_ & bit) && c->listed_) return c.get();
    const auto& ch = go->transform().Children();
    for (size_t i = 0; i < ch.size(); ++i)
        if (Component* found = FirstListedIn(ch[i]->gameObject(), bit, except)) return found;
    return nullptr;
}

namespace {
// Where item sits in v, searched from the back: a newcomer is usually the last of its siblings.
template <class T>
size_t IndexFromBack(const std::vector<T*>& v, const T* item) {
    for (size_t i = v.size(); i-- > 0;)
        if (v[i] == item) return i;
    return v.size();
}
}  // namespace

Component* Engine::NextListed(const Component* c, unsigned bit) const {
    GameObject* go = c->gameObject();
    // later components of the same object
    const auto& comps = go->components_;
    size_t at = 0;
    while (at < comps.size() && comps[at].get() != c) ++at;
    for (size_t i = at + 1; i < comps.size(); ++i)
        if ((comps[i]->phases_ & bit) && comps[i]->listed_) return comps[i].get();
    // the object's own subtree, then what follows each ancestor among its siblings
    const auto& own = go->transform().Children();
    for (size_t i = 0; i < own.size(); ++i)
        if (Component* found = FirstListedIn(own[i]->gameObject(), bit, c)) return found;
    const Transform* t = &go->transform();
    while (const Transform* p = t->Parent()) {
        const auto& sib = p->Children();
        for (size_t i = IndexFromBack(sib, t) + 1; i < sib.size(); ++i)
            if (Component* found = FirstListedIn(sib[i]->gameObject(), bit, c)) return found;
        t = p;
    }
    // later roots of its scene, then the persistent scene after the active one
    const GameObject* root = t->gameObject();
    const Scene* scene = root->scene_;
    const auto& roots = scene->Roots();
    for (size_t i = IndexFromBack(roots, root) + 1; i < roots.size(); ++i)
        if (Component* found = FirstListedIn(roots[i], bit, c)) return found;
    if (scene == scenes_.ActiveScene())
        if (const Scene* persistent = scenes_.PersistentScene())
            for (GameObject* r : persistent->Roots())
                if (Component* found = FirstListedIn(r, bit, c)) return found;
    return nullptr;
}

void Engine::ListComponent(Component* c) {
    if (c->listed_ || !c->phases_ || !InLoadedScene(c->gameObject())) return;
    for (int i = 0; i < kPassCount; ++i) {
        const unsigned bit = 1u << i;
        if (!(c->phases_ & bit)) continue;
        auto& list = passes_[i];
        const Component* next = NextListed(c, bit);
        auto at = next ? std::find(list.begin(), list.end(), next) : list.end();
        list.insert(at, c);
    }
    c->listed_ = true;
}

template <typename F>
void Engine::ForEachComponentBelow(GameObject* go, F&& f) {
    // an explicit stack kept between calls, so a deep subtree neither recurses nor allocates
    listWalk_.clear();
    listWalk_.push_back(&go->transform());
    while (!listWalk_.empty()) {
        Transform* t = listWalk_.back();
        listWalk_.pop_back();
        for (auto& c : t->gameObject()->components_) f(c.get());
        for (Transform* ch : t->Children()) listWalk_.push_back(ch);
    }
}

void Engine::ListSubtree(GameObject* go) {
    ForEachComponentBelow(go, [this](Component* c) { ListComponent(c); });
}

void Engine::Unlist(Component* c) {
    if (!c->listed_) return;
    c->listed_ = false;
    unlistedSome_ = true;
}

void Engine::UnlistSubtree(GameObject* go) {
    ForEachComponentBelow(go, [this](Component* c) { Unlist(c); });
}

void Engine::CompactPasses() {
    if (!unlistedSome_) return;
    unlistedSome_ = false;
    for (auto& p : passes_) p.erase(std::remove_if(p.begin(), p.end(), [](Component* c) { return !c->listed_; }), p.end());
}

void Engine::ApplyPassEdits() {
    if (dirtyAfterPass_) {
        dirtyAfterPass_ = false;
        MarkOrderDirty();
        return;
    }
    if (passEdits_.empty()) return;
    // Every moved subtree leaves the lists first, so that what stays is in scene order; then
    // each entry goes back in one by one, and every insertion keeps that order.
    for (const PassEdit& e : passEdits_)
        if (e.moved) UnlistSubtree(e.moved);
    CompactPasses();
    for (const PassEdit& e : passEdits_) {
        if (e.moved)
            ListSubtree(e.moved);
        else
            ListComponent(e.added);
    }
    passEdits_.clear();
}

std::vector<Ref<Component>> Engine::ComponentsInOrder() const {
    std::vector<Ref<Component>> out;
    Visit([&out](GameObject* go) {
        for (auto& c : go->components_) out.emplace_back(c.get());
    });
    return out;
}

void Engine::RunStarts() {
    // Start may add components whose Start should still run this frame.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        startBatch_.swap(pendingStart_);
        for (auto& r : startBatch_) {
            Component* c = r.Get();
            if (!c || c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
        }
        startBatch_.clear();
    }
}

void Engine::ProcessDestroys() {
    while (!destroyQueue_.empty()) {
        // the batch and the queue keep their room between frames, so a destroy during play
        // allocates nothing
        std::vector<Ref<Object>> batch = std::move(destroyBatch_);
        batch.clear();
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        batch.clear();
        destroyBatch_ = std::move(batch);
    }
}

void Engine::RemoveFromParentOrRoots(GameObject* go) {
    // searched from the back: what goes is most often what came last (a pooled copy, a ring)
    auto drop = [](auto& v, auto* item) {
        const size_t i = IndexFromBack(v, item);
        if (i < v.size()) v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
    };
    Transform& t = go->transform();
    if (Transform* p = t.parent_) {
        drop(p->children_, &t);
        t.parent_ = nullptr;
    } else if (Scene* s = go->scene_) {
        drop(s->roots_, go);
    }
}

void Engine::DestroyNow(GameObject* go) {
    // gather the subtree first: callbacks may reparent things. The lists are the engine's own
    // and keep their room (a callback that destroys at once would find them taken, and make
    // its own).
    std::vector<Transform*> stack = std::move(destroyWalk_);
    std::vector<Ref<GameObject>> refs = std::move(destroyRefs_);
    stack.clear();
    refs.clear();
    stack.push_back(&go->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        refs.emplace_back(t->gameObject());
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    destroyWalk_ = std::move(stack);
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        o->destroying_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            CallDisable(c);
            routines_.StopAll(c);
        }
    }
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            routines_.StopAll(c);
        }
    }
    if (!refs.front()) {
        refs.clear();
        destroyRefs_ = std::move(refs);
        return;
    }
    RemoveFromParentOrRoots(go);
    // the subtree's entries leave the pass lists before their components are freed
    for (auto& r : refs)
        if (GameObject* o = r.Get())
            for (auto& c : o->components_) Unlist(c.get());
    CompactPasses();
    // free children before parents so no transform outlives its parent's storage
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o) continue;
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
        size_t idx = o->storageIndex_;
        if (idx < objects_.size() && objects_[idx].get() == o) {
            std::unique_ptr<GameObject> dying = std::move(objects_[idx]);
            if (idx + 1 != objects_.size()) {
                objects_[idx] = std::move(objects_.back());
                objects_[idx]->storageIndex_ = idx;
            }
            objects_.pop_back();
            dying->transform_.children_.clear();
            dying.reset();
        }
    }
    refs.clear();
    destroyRefs_ = std::move(refs);
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    CallDisable(c);
    routines_.StopAll(c);
    if (c->awoken_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    routines_.StopAll(c);
    Unlist(c);
    CompactPasses();
    auto& v = go->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            std::unique_ptr<Component> dying = std::move(*it);
            v.erase(it);
            dying->MarkDead();
            break;
        }
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene) return;
    std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
    for (auto& r : roots)
        if (GameObject* go = r.Get()) {
            go->destroying_ = true;
            DestroyNow(go);
        }
    ProcessDestroys();
}

// ------------------------------------------------------------------ focus and quit

void Engine::SetFocus(bool hasFocus) { focusEvents_.push_back(hasFocus); }

void Engine::DeliverFocus() {
    if (focusEvents_.empty()) return;
    std::vector<bool> events;
    events.swap(focusEvents_);
    for (bool f : events) {
        if (f == focused_) continue;
        focused_ = f;
        std::vector<Ref<Component>> targets = ComponentsInOrder();
        for (auto& r : targets)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                Guarded(c, "OnApplicationFocus", [c, f] { c->OnApplicationFocus(f); });
        for (auto& r : targets)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                Guarded(c, "OnApplicationPause", [c, f] { c->OnApplicationPause(!f); });
        // a phone may kill a backgrounded game at any moment
        if (!f) Prefs::Save();
    }
}

void Engine::Quit() { quitRequested_ = true; }

void Engine::RunQuit() {
    quitting_ = true;
    std::vector<Ref<Component>> targets = ComponentsInOrder();
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
            Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    Prefs::Save();
}

// ------------------------------------------------------------------ the frame

namespace {
// Active, and neither it nor a parent destroyed this frame: one walk up the chain.
bool Callable(const Component* c) {
    if (!c->Enabled()) return false;
    for (const Transform* t = &c->gameObject()->transform(); t; t = t->Parent()) {
        const GameObject* o = t->gameObject();
        if (!o->ActiveSelf() || o->IsDestroying()) return false;
    }
    return true;
}
}  // namespace

void Engine::RunPhase(int pass, void (Component::*callback)(), const char* name) {
    // The list is taken here and not rebuilt until the next pass: what the callbacks change in
    // the hierarchy takes effect then. Destroys wait for the end of the frame, so every
    // pointer in the list stays valid for the whole pass.
    if (orderDirty_) RebuildPasses();
    const std::vector<Component*>& list = passes_[pass];
    const size_t n = list.size();
    inPass_ = true;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->started_ && !c->destroying_ && Callable(c)) Guarded(c, name, [c, callback] { (c->*callback)(); });
    }
    inPass_ = false;
    ApplyPassEdits();
}

void Engine::Step(double frameSeconds) {
    if (quitting_) return;
    if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) {
        // time never runs backwards: a frame of negative (or no real) length is not run at all
        Log::Error("Engine: refused a frame of " + std::to_string(frameSeconds) + " seconds");
        return;
    }
    scenes_.EnsureScenes();
    // 1. time
    Time::unscaledDelta_ = frameSeconds;
    Time::delta_ = std::min(frameSeconds, Time::kMaxDeltaTime);
    Time::time_ += Time::delta_;
    ++Time::frame_;
    // 2. input and focus
    Input::BeginFrame();
    DeliverFocus();
    // 3. work from other threads
    MainThread::Drain();
    // 4. starts
    RunStarts();
    // 5. updates
    RunPhase(0, &Component::Update, "Update");
    // 6. routines
    routines_.Tick();
    // 7. late updates
    RunPhase(1, &Component::LateUpdate, "LateUpdate");
    // 8. GUI, as one pass of the immediate-mode GUI when there is one
    if (gui::Gui* g = gui::Current()) g->BeginPass();
    RunPhase(2, &Component::OnGUI, "OnGUI");
    if (gui::Gui* g = gui::Current()) g->EndPass();
    // 9. render
    if (onRender) {
        try {
            onRender();
        } catch (const std::exception& e) {
            Log::Error(std::string("Engine: exception while rendering: ") + e.what());
        } catch (...) {
            Log::Error("Engine: unknown exception while rendering");
        }
    }
    // the lines of the last post-render phase were drawn over this frame's picture
    LineDrawing::NewFrame();
    RunPhase(3, &Component::OnPostRender, "OnPostRender");
    // 10. end of frame
    routines_.TickEndOfFrame();
    // 11. destroys and scene switches
    ProcessDestroys();
    scenes_.ProcessEndOfFrame();
    ProcessDestroys();
    if (quitRequested_ && !quitting_) RunQuit();
}

// ------------------------------------------------------------------ time and application

double Time::RealTime() { return Clock::Current().RealSeconds() - realStart_; }

std::filesystem::path Application::PersistentDataPath() {
    return Engine::Exists() ? Engine::Get().Config().dataFolder : std::filesystem::path{};
}
std::filesystem::path Application::ResourcesPath() {
    return Engine::Exists() ? Engine::Get().Config().resourcesDir : std::filesystem::path(LR_RESOURCES_DIR);
}
bool Application::IsHeadless() { return !Engine::Exists() || Engine::Get().Config().headless; }
void Application::Quit() {
    if (Engine::Exists()) Engine::Get().Quit();
}
bool Application::IsQuitting() { return Engine::Exists() && Engine::Get().IsQuitting(); }

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Engine::Get().CreateGameObject(std::move(name), parent);
}
void Destroy(Object* target) {
    if (Engine::Exists()) Engine::Get().Destroy(target);
}
void DontDestroyOnLoad(GameObject* go) { Engine::Get().DontDestroyOnLoad(go); }

}  // namespace eng
