#pragma once
// Where an interface element sits in its parent and how big it is. Anchors and pivots are not
// modelled yet: the anchored position is the element's offset from its parent's anchor point.
// Rotation and scale are the object's transform, as for any other object.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Image;

class RectTransform : public Component {
    ENG_CLASS("eng.RectTransform")

    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    // The object's rect transform; one is added when it has none, as every interface element
    // has one.
    static RectTransform* Of(GameObject* go);
};

// Sizes the image's rect to its picture's pixel size. Returns false, leaving the size as it was,
// when the image shows no readable picture.
bool SetNativeSize(Image& image);

}  // namespace eng
