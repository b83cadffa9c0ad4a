// Where the advert banner goes: a placeholder of the banner's size at the top and the bottom of
// the screen, each with the ad icon beside it. They are layout guides only and stay off in play.
#include "platform/core/engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/main_interface.h"
#include "services/BannerManager.h"

using namespace Vantrel::GameEngine;

namespace scenes {

namespace {
constexpr eng::Color kGuide{1, 0, 1, 0.35f};
constexpr eng::Color kIcon{0.98f, 0.78f, 0.18f, 1};

eng::RectTransform* Guide(const char* name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size,
                          eng::Color color) {
    eng::Image* img = UiPanel(name, parent, pos, size, color);
    img->gameObject()->SetActive(false);
    return eng::RectTransform::Of(img->gameObject());
}
}  // namespace

BannerManager* BuildBannerPlaces(eng::GameObject* canvas) {
    eng::GameObject* places = UiObject("BannerPlaces", &canvas->transform(), {0, 0}, {1080, 1920});
    eng::Transform* t = &places->transform();
    auto* m = canvas->AddComponent<BannerManager>();
    m->bottomBanner = Guide("BottomBanner", t, {0, -900}, {1080, 120}, kGuide);
    m->bottomAdIcon = Guide("BottomAdIcon", t, {-470, -780}, {90, 60}, kIcon);
    m->topBanner = Guide("TopBanner", t, {0, 900}, {1080, 120}, kGuide);
    m->topAdIcon = Guide("TopAdIcon", t, {-470, 780}, {90, 60}, kIcon);
    return m;
}

}  // namespace scenes
