#pragma once
// A picture on the interface: a sprite by resource path, tinted by a colour whose alpha fades it.
// Switching the component off hides it. A filled image shows only the first part of itself,
// left to right, as a bar or a ring does.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Image : public Component {
    ENG_CLASS("eng.Image")

    Color color = Color::White();
    std::string sprite;  // resource path; empty: a plain rectangle of the colour
    bool filled = false;
    float fillAmount = 1;  // 0..1, used when filled

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

}  // namespace eng
