/*
 * Fetches an element's rect, adding one if absent, and sizes an image's rect from its sprite path;
 * a run-time picture is not consulted.
 */
#include "platform/ui/RectTransform.h"

#include "platform/resources/picture.h"
#include "platform/ui/Image.h"

namespace eng {

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

bool SetNativeSize(Image& image) {
    auto size = PictureSize(image.sprite);
    if (!size) return false;
    RectTransform::Of(image.gameObject())->sizeDelta = *size;
    return true;
}

}  // namespace eng
