#include "scenes/ui/character_layout.h"

#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes::characters {

BottomArea BuildBottomArea(eng::Transform* panel, float stripWidth, float stripScale) {
    using namespace palette;
    BottomArea area;
    // both holders rest on the bottom edge (a banner lifts them together); the band sits above the bar
    area.stripSlide = UiBottomPanel("BottomCenter", panel, {1080, 300}, 840, 1, true);
    eng::Transform* band = &area.stripSlide->transform();
    UiPanel("Shade", band, {0, 400}, {1080, 300}, kShade);
    area.strip = UiObject("Strip", band, {-520, 400}, {stripWidth, 300});
    area.strip->transform().SetLocalScale({stripScale, stripScale, 1});

    area.barSlide = UiBottomPanel("Bottom", panel, {1080, 180}, 580, 1, true);
    area.bar = &area.barSlide->transform();
    return area;
}

}  // namespace scenes::characters
