#pragma once
// Behaviour attached to a scene object, driven by the engine's callbacks.
//
// Callbacks, and when they run:
//   Awake             inside AddComponent (or at the object's first activation if it is inactive)
//   OnEnable          after Awake, and whenever the component becomes active and enabled again
//   Start             once, before the component's first Update
//   Update            every frame while active and enabled
//   LateUpdate        every frame after the routines have resumed
//   OnGUI             the immediate-mode GUI pass
//   OnPostRender      after the frame has been drawn
//   OnDisable         when the component stops being active and enabled (also before OnDestroy)
//   OnDestroy         when the destroy takes effect at the end of the frame
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit
//
// Update, LateUpdate, OnGUI and OnPostRender are called only on components whose class
// overrides them, so a scene full of objects that stand still costs nothing per frame.
// An exception thrown by any callback is logged with the component's string form and ends
// that call only; the rest of the frame runs.
#include <string>

#include "platform/core/gameobject.h"
#include "platform/routines/routine.h"

namespace eng {

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    const std::string& Name() const override { return gameObject_->Name(); }
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    const std::string& Tag() const { return gameObject_->Tag(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const { return enabled_ && gameObject_->ActiveInHierarchy(); }

    template <class T>
    T* GetComponent() const { return gameObject_->GetComponent<T>(); }

    // Text shown by this component (a label's text), reported in the host's scene dump.
    virtual std::string DumpText() const { return {}; }
    // The component as a picture, or none: every touch walks whole interfaces for the picture
    // under it, and a virtual call is far cheaper than a cast per component.
    virtual const class Image* AsImage() const { return nullptr; }

    // Routines run on this component; they stop when its object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine r);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
    bool destroying_ = false;
    bool wakeHeld_ = false;    // built for an inactive place: creation waits until the build is done
    unsigned char phases_ = 0;  // which per-frame callbacks the class overrides (Engine::Phase bits)
    bool listed_ = false;       // present in the engine's pass lists of its phases
};

}  // namespace eng
