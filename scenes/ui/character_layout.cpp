#include "scenes/ui/character_layout.h"

#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes::characters {

BottomArea BuildBottomArea(eng::Transform* panel, float stripWidth, float stripScale) {
    using namespace palette;
    BottomArea area;
    eng::GameObject* bottomCenter = UiObject("BottomCenter", panel, {0, -560}, {1080, 300});
    area.stripSlide = UiSlide(bottomCenter, {0, -560}, {0, -1400}, 1, true);
    UiPanel("Shade", &bottomCenter->transform(), {0, 0}, {1080, 300}, kShade);
    area.strip = UiObject("Strip", &bottomCenter->transform(), {-520, 0}, {stripWidth, 300});
    area.strip->transform().SetLocalScale({stripScale, stripScale, 1});

    eng::GameObject* bottom = UiObject("Bottom", panel, {0, -820}, {1080, 180});
    area.barSlide = UiSlide(bottom, {0, -820}, {0, -1400}, 1, true);
    area.bar = &bottom->transform();
    return area;
}

}  // namespace scenes::characters
