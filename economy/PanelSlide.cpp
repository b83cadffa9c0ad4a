/*
 * Runs one panel slide as a coroutine; with no panel set the wait is zero, so the flag still
 * clears and the finish action still runs.
 */
#include "economy/PanelSlide.h"

#include "foundation/AudioManager.h"
#include "menus/UIPopup.h"

namespace Vantrel::GameEngine {

eng::Routine SlidePanel(eng::Ref<UIPopup> slide, bool* animating, bool out, std::function<void()> finish) {
    if (out) AudioManager::PlaySound("Menu Back");
    *animating = true;
    float wait = 0;
    if (UIPopup* s = slide.Get()) {
        s->Popup();
        wait = s->speed;
    }
    co_await eng::WaitForSeconds(wait);
    *animating = false;
    if (finish) finish();
}

}  // namespace Vantrel::GameEngine
