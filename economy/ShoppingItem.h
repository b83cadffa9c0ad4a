#pragma once
// One row of the shopping list: the item's picture, "Collect N <item>s", a bar that fills as
// the item is collected and the count as "c/t".
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {
class Image;
class Label;
class RectTransform;
}  // namespace eng

namespace Vantrel::GameEngine {

class ShoppingItem : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.ShoppingItem")

    // Padding of a rectangular mask: the right side hides the unfilled part of the bar.
    struct Padding {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    static constexpr eng::Vector3 kUnrecorded{0, 1000, 0};

    // ---- set in the scene
    int id = 0;
    eng::Ref<eng::Image> ingredientImage;
    // The bar's mask; its right padding is applied by narrowing the fill to the visible part.
    eng::Ref<eng::RectTransform> progressBar;
    float progressBarWidth = 600;
    eng::Ref<eng::Label> progressText, descText;

    float _progress = 0, _total = 0;
    eng::Vector3 _startPos = kUnrecorded;
    Padding progressBarPadding;

    void UpdateValues(bool resetPos);
    void ResetToStartPos();
};

}  // namespace Vantrel::GameEngine
