#pragma once
// An on/off switch. Setting it without notifying lets a screen show a stored value without
// running its own change handler.
#include "platform/core/component.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Toggle : public Component {
    ENG_CLASS("eng.Toggle")

    bool IsOn() const { return isOn_; }
    void Set(bool on, bool notify = true) {
        if (on == isOn_) return;
        isOn_ = on;
        if (notify) onValueChanged.Invoke(on);
    }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    bool interactable = true;
    UiEvent<bool> onValueChanged;

    std::string DumpText() const override { return isOn_ ? "on" : "off"; }

private:
    bool isOn_ = false;
};

}  // namespace eng
