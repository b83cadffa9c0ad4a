#pragma once
// A picture on the interface: a sprite by resource path, tinted by a colour whose alpha fades it.
// Switching the component off hides it. A filled image shows only the first part of itself,
// left to right, as a bar or a ring does.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace eng {

class Texture2D;

class Image : public Component {
    ENG_CLASS("eng.Image")

    const Image* AsImage() const override { return this; }

    Color color = Color::White();
    std::string sprite;  // resource path; empty: a plain rectangle of the colour
    // A picture made at run time (a download); drawn in place of the sprite while set.
    std::shared_ptr<Texture2D> picture;
    bool filled = false;
    float fillAmount = 1;  // 0..1, used when filled

    // Whether pointer presses and drags stop at this picture (scratch-off covers switch it off
    // on the cards that did not take the deal).
    bool raycastTarget = true;
    // An optional cover mask stretched over the picture: the picture shows only where the mask's
    // red is bright. Whoever changes the mask's pixels bumps maskVersion so the window uploads it.
    std::shared_ptr<Texture2D> mask;
    uint64_t maskVersion = 0;

    void SetFillAmount(float v) { fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

}  // namespace eng
