#pragma once
// Base of the self-creating managers (sounds, particle effects, the fade, the tutorial, ...).
//
//   class ParticleSystemManager : public Singleton<ParticleSystemManager> {
//       ENG_CLASS("Vantrel.GameEngine.ParticleSystemManager")
//   protected:
//       void Constructor() override;   // one-time set-up once registered
//   };
//   ParticleSystemManager::Instance()->Play("Star");
//
// Instance() finds the manager wherever a scene put it (inactive objects included) or makes one;
// a second manager of the same class that comes to life destroys its own object. Once the
// registered manager's quit step has run, its class neither searches nor creates again, so
// code on the quit path gets none instead of resurrecting a manager during teardown.
//
// A subclass that needs its own creation step overrides Awake and does not call this one; it is
// then registered only by Instance()'s search, keeps its scene name and gets no Constructor call.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace Vantrel::GameEngine {

template <class T>
class Singleton : public eng::Component {
public:
    // The registered manager of T: found in the loaded scenes or made on demand. None once T's
    // quit step has run and the registered object is gone.
    static T* Instance() {
        if (T* live = instance.Get()) return live;
        if (Quitting) return nullptr;
        std::vector<T*> found = eng::FindObjectsOfType<T>(true);
        if (found.empty()) {
            eng::GameObject* go = eng::CreateGameObject(std::string(ShortName()));
            T* made = go->AddComponent<T>();
            instance = made;
            return made;
        }
        instance = found.front();
        for (size_t i = 1; i < found.size(); ++i) eng::Destroy(found[i]->gameObject());
        return found.front();
    }

    static bool InstanceExists() { return instance.Get() != nullptr; }

    // Set by the registered manager's quit step; per class. It holds for the rest of that
    // engine's run (after its shutdown too) and reads false again once a new engine starts, so a
    // process that runs several engines one after another (the tests) starts each one clean.
    class QuitFlag {
    public:
        operator bool() const { return set_ && run_ == eng::Engine::RunNumber(); }
        QuitFlag& operator=(bool value) {
            set_ = value;
            run_ = eng::Engine::RunNumber();
            return *this;
        }

    private:
        bool set_ = false;
        unsigned long long run_ = 0;
    };
    static inline QuitFlag Quitting;

    // Last dot-separated part of T's qualified name: the name a registered manager's object gets.
    static std::string_view ShortName() {
        std::string_view q = T::kQualifiedName;
        size_t dot = q.rfind('.');
        return dot == std::string_view::npos ? q : q.substr(dot + 1);
    }

protected:
    // One-time set-up after registration; runs once per object.
    virtual void Constructor() {}

    // The creation step.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = instance.Get();
        if (registered && registered != self) {
            created = true;
            destroyed = true;
            eng::Destroy(gameObject());
            return;
        }
        instance = self;
        gameObject()->SetName(std::string(ShortName()));
        Create();
    }

    // The quit step: only the registered manager speaks for its class.
    void OnApplicationQuit() override {
        if (instance.Get() == static_cast<T*>(this)) Quitting = true;
    }

    void Create() {
        if (created) return;
        eng::Log::Info(eng::Format("Created Singleton: {0}", gameObject()->Name()));
        created = true;
        Constructor();
    }

    static inline eng::Ref<T> instance;
    bool created = false;
    bool destroyed = false;
};

}  // namespace Vantrel::GameEngine
