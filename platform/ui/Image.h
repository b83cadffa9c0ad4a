#pragma once
// A picture on the interface: a sprite by resource path, tinted by a colour whose alpha fades it.
// Switching the component off hides it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Image : public Component {
    ENG_CLASS("eng.Image")

    Color color = Color::White();
    std::string sprite;  // resource path; empty: a plain rectangle of the colour
};

}  // namespace eng
