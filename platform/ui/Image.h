#pragma once
// A picture on the interface: a sprite by resource path, tinted by a colour whose alpha fades it.
// Switching the component off hides it. A filled image shows only the first part of itself,
// left to right, as a bar or a ring does.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Texture2D;

class Image : public Component {
    ENG_CLASS("eng.Image")

    Color color = Color::White();
    std::string sprite;  // resource path; empty: a plain rectangle of the colour
    // A picture made at run time (a download); drawn in place of the sprite while set.
    std::shared_ptr<Texture2D> picture;
    bool filled = false;
    float fillAmount = 1;  // 0..1, used when filled

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

}  // namespace eng
