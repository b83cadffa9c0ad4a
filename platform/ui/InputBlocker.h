#pragma once
// A modal overlay: while it is active, no button drawn before it can be pressed. Buttons inside
// the overlay, and any drawn after it, still can.
#include "platform/core/component.h"

namespace eng {

class InputBlocker : public Component {
    ENG_CLASS("eng.InputBlocker")
};

}  // namespace eng
