#pragma once
// Keeps an image's rectangle from growing past its picture's shape: with matchWidth the
// preferred width shrinks to what the height shows of the picture, otherwise the preferred
// height to what the width shows.
#include <string>

#include "platform/ui/Layout.h"

namespace eng {
class Image;
}

class LayoutElementCorrection : public eng::LayoutElement {
    ENG_CLASS("LayoutElementCorrection")

    bool matchWidth = false;
    eng::Image* image = nullptr;  // none: the image on this object
    float aspectRatio = 0;

    void Correct();

private:
    // The picture's size, read again only when the image shows another picture.
    std::string spritePath_;
    eng::Vector2 spriteSize_{0, 0};
    bool sizeKnown_ = false;

protected:
    void Awake() override { Correct(); }
    void Update() override { Correct(); }
};
