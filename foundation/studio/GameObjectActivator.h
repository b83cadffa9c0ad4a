#pragma once
// Opens every live component of one kind on request, and remembers a request made while none
// exists so that the first one to appear opens then.
//
//   class ShopOpener : public GameObjectActivator<ShopOpener> { ... void Open() override; };
//   GameObjectActivator<ShopOpener>::Activate();   // now, or as soon as one exists
#include "foundation/studio/DeviceStateEvent.h"
#include "platform/core/component.h"

template <class T>
class GameObjectActivator : public eng::Component {
public:
    static inline bool activate = false;
    // Raised by Activate; each live activator of T has its Open on it.
    static inline MWUtils::DeviceStateEvent<bool> OnOpenInvoke;

    // Unless showNow, the request stays pending until an activator opens.
    static void Activate(bool showNow = false) {
        if (!showNow) activate = true;
        OnOpenInvoke.Raise(true);
    }

    virtual void Open() { activate = false; }

protected:
    void Awake() override {
        handler_ = OnOpenInvoke.Add([this](bool) { Open(); });
        if (activate) Open();
    }
    void OnDestroy() override { OnOpenInvoke.Remove(handler_); }

private:
    int handler_ = 0;
};

template <class T>
class PopUpActivator : public GameObjectActivator<T> {
public:
    void Open() override { GameObjectActivator<T>::Open(); }
};
