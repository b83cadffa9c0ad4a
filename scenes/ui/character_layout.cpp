#include "scenes/ui/character_layout.h"

#include "menus/UIPopup.h"
#include "platform/core/engine.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"

namespace scenes::characters {

UIPopup* TopSlide(eng::GameObject* top, eng::Vector2 shown, eng::Vector2 hidden) {
    auto* slide = top->AddComponent<UIPopup>();
    slide->showPosition = shown;
    slide->hidePosition = hidden;
    slide->speed = 0.3f;
    slide->hide = true;
    eng::RectTransform::Of(top)->anchoredPosition = hidden;
    return slide;
}

BottomArea BuildBottomArea(eng::Transform* panel, float stripWidth, float stripScale) {
    using namespace palette;
    BottomArea area;
    eng::GameObject* bottomCenter = UiObject("BottomCenter", panel, {0, -560}, {1080, 300});
    area.stripSlide = bottomCenter->AddComponent<UIPopup>();
    area.stripSlide->showPosition = {0, -560};
    area.stripSlide->hidePosition = {0, -1400};
    area.stripSlide->hide = false;
    UiPanel("Shade", &bottomCenter->transform(), {0, 0}, {1080, 300}, kShade);
    area.strip = UiObject("Strip", &bottomCenter->transform(), {-520, 0}, {stripWidth, 300});
    area.strip->transform().SetLocalScale({stripScale, stripScale, 1});

    eng::GameObject* bottom = UiObject("Bottom", panel, {0, -820}, {1080, 180});
    area.barSlide = bottom->AddComponent<UIPopup>();
    area.barSlide->showPosition = {0, -820};
    area.barSlide->hidePosition = {0, -1400};
    area.barSlide->hide = false;
    area.bar = &bottom->transform();
    return area;
}

}  // namespace scenes::characters
