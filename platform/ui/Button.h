#pragma once
// A pressable element. A press reaches it only through eng::Press (platform/ui/Press.h), which
// applies the rules for inactive, not interactable and covered buttons.
#include "platform/core/component.h"
#include "platform/ui/UiEvent.h"

namespace eng {

class Button : public Component {
    ENG_CLASS("eng.Button")

    bool interactable = true;
    UiEvent<> onClick;
};

}  // namespace eng
