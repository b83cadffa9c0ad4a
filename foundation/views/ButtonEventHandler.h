#pragma once
// Relays a button's click to listeners of onTouchUpInside, which receive this handler.
#include "platform/core/component.h"
#include "platform/ui/UiEvent.h"

class ButtonEventHandler : public eng::Component {
    ENG_CLASS("ButtonEventHandler")

    eng::UiEvent<ButtonEventHandler*> onTouchUpInside;

    void OnClick() { OnTouchUpInside(); }

protected:
    virtual void OnTouchUpInside() {
        if (onTouchUpInside.ListenerCount() > 0) onTouchUpInside.Invoke(this);
    }
};
