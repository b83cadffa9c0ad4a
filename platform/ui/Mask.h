#pragma once
// Clips the drawing of the element's children to its rectangle (scrolling lists, the scratch
// card). Presses are not clipped: a masked-out button is still under the finger.
#include "platform/core/component.h"

namespace eng {

class Mask : public Component {
    ENG_CLASS("eng.Mask")

    bool showMaskGraphic = true;
};

}  // namespace eng
