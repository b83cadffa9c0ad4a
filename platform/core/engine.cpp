#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/threads/main_thread.h"
#include "platform/time/clock.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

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
    if (parent) raw->transform().SetParent(parent, false);
    orderDirty_ = true;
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
    orderDirty_ = true;
}

GameObject* Engine::Find(std::string_view path) const {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    GameObject* found = nullptr;
    auto consider = [&](GameObject* go) {
        if (found || go->IsDestroying() || !go->ActiveInHierarchy()) return;
        if (rest.empty()) {
            if (go->Name() == path && (!rooted || !go->transform().Parent())) found = go;
            return;
        }
        if (go->Name() != first || (rooted && go->transform().Parent())) return;
        if (Transform* t = go->transform().Find(rest))
            if (t->gameObject()->ActiveInHierarchy()) found = t->gameObject();
    };
    Visit(consider);
    return found;
}

// ------------------------------------------------------------------ lifecycle

void Engine::CallEnable(Component* c) {
    if (c->enabledState_ || c->destroying_) return;
    c->enabledState_ = true;
    c->OnEnable();
    if (!c->started_) pendingStart_.emplace_back(c);
}

void Engine::CallDisable(Component* c) {
    if (!c->enabledState_) return;
    c->enabledState_ = false;
    c->OnDisable();
}

void Engine::OnComponentAdded(Component* c) {
    orderDirty_ = true;
    if (!c->gameObject()->ActiveInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && c->gameObject()->ActiveInHierarchy()) CallEnable(c);
}

void Engine::OnComponentEnabledChanged(Component* c, bool enabled) {
    if (!c->gameObject()->ActiveInHierarchy()) return;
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
            if (nowActive) {
                if (!o->ActiveInHierarchy()) break;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_) CallEnable(c);
            } else {
                CallDisable(c);
                routines_.StopAll(c);
            }
        }
    }
    activeScratch_.resize(base);
}

void Engine::RebuildOrder() {
    order_.clear();
    Visit([this](GameObject* go) {
        for (auto& c : go->components_) order_.push_back(c.get());
    });
    orderDirty_ = false;
}

void Engine::RunStarts() {
    // Start may add components whose Start should still run this frame.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        startBatch_.swap(pendingStart_);
        for (auto& r : startBatch_) {
            Component* c = r.Get();
            if (!c || c->started_ || c->destroying_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Engine::ProcessDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Engine::RemoveFromParentOrRoots(GameObject* go) {
    Transform& t = go->transform();
    if (Transform* p = t.parent_) {
        auto& v = p->children_;
        v.erase(std::remove(v.begin(), v.end(), &t), v.end());
        t.parent_ = nullptr;
    } else if (Scene* s = go->scene_) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), go), r.end());
    }
}

void Engine::DestroyNow(GameObject* go) {
    // gather the subtree first: callbacks may reparent things
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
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
            if (c->awoken_) c->OnDestroy();
            routines_.StopAll(c);
        }
    }
    if (!refs.front()) return;
    RemoveFromParentOrRoots(go);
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
    orderDirty_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    CallDisable(c);
    routines_.StopAll(c);
    if (c->awoken_) c->OnDestroy();
    routines_.StopAll(c);
    auto& v = go->components_;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
            std::unique_ptr<Component> dying = std::move(*it);
            v.erase(it);
            dying->MarkDead();
            break;
        }
    orderDirty_ = true;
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
        if (orderDirty_) RebuildOrder();
        std::vector<Ref<Component>> targets(order_.begin(), order_.end());
        for (auto& r : targets)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationFocus(f);
        for (auto& r : targets)
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationPause(!f);
        // a phone may kill a backgrounded game at any moment
        if (!f) Prefs::Save();
    }
}

void Engine::Quit() { quitRequested_ = true; }

void Engine::RunQuit() {
    quitting_ = true;
    if (orderDirty_) RebuildOrder();
    std::vector<Ref<Component>> targets(order_.begin(), order_.end());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) c->OnApplicationQuit();
    Prefs::Save();
}

// ------------------------------------------------------------------ the frame

void Engine::RunPhase(void (Component::*callback)()) {
    if (orderDirty_) RebuildOrder();
    for (size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->started_ && !c->destroying_ && c->IsActiveAndEnabled()) (c->*callback)();
        if (orderDirty_) {
            // the hierarchy changed under us: carry on from the same component in a fresh order
            RebuildOrder();
            auto it = std::find(order_.begin(), order_.end(), c);
            if (it == order_.end()) break;
            i = static_cast<size_t>(it - order_.begin());
        }
    }
}

void Engine::Step(double frameSeconds) {
    if (quitting_) return;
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
    RunPhase(&Component::Update);
    // 6. routines
    routines_.Tick();
    // 7. late updates
    RunPhase(&Component::LateUpdate);
    // 8. GUI
    RunPhase(&Component::OnGUI);
    // 9. render
    if (onRender) onRender();
    RunPhase(&Component::OnPostRender);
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
