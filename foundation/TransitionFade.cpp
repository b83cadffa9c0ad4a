/*
 * Runs a screen transition as a coroutine: pause, fade to cover, the caller's change, resume, fade
 * to clear. Transition starts the coroutine, or makes the change at once when the object is
 * inactive. The pause flag is shared through TempData, so the change has to return to
 * PerformTransition for the run to go on.
 */
#include "foundation/TransitionFade.h"

#include <exception>

#include "foundation/ExtensionsLibrary.h"
#include "foundation/TempData.h"
#include "platform/log/log.h"

namespace Vantrel::GameEngine {

namespace {

// The caller's change must not leave the run paused, whatever it does.
void RunCallback(const std::function<void()>& callback, const eng::Object& who) {
    // Calling an empty std::function would throw, so a transition without a change is let through
    // here.
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        eng::Log::Error(who.ToString() + ": transition callback failed: " + e.what());
    } catch (...) {
        eng::Log::Error(who.ToString() + ": transition callback failed");
    }
}

}  // namespace

eng::Image* TransitionFade::Image() {
    if (!lookedUp_) {
        // Records the attempt, not the result, so an object without an image is searched once.
        lookedUp_ = true;
        image_ = GetComponent<eng::Image>();
    }
    return image_.Get();
}

void TransitionFade::Transition(float secondsBefore, float secondsAfter, std::function<void()> callback) {
    if (!IsActiveAndEnabled()) {
        // no routine can run here; the change itself must still happen
        eng::Log::Warning(ToString() + ": fade object is inactive, changing without a fade");
        RunCallback(callback, *this);
        return;
    }
    StartCoroutine(PerformTransition(secondsBefore, secondsAfter, std::move(callback)));
}

// The parameters are taken by value because the coroutine outlives the call to Transition;
// references could dangle after the first suspension.
eng::Routine TransitionFade::PerformTransition(float secondsBefore, float secondsAfter,
                                               std::function<void()> callback) {
    TempData::IsPaused = true;
    eng::Ref<eng::Image> image = Image();
    if (!image && !warnedNoImage_) {
        // a fade made on demand has no picture: keep the timing so the run still resumes
        warnedNoImage_ = true;
        eng::Log::Warning(ToString() + ": no image to fade, timing the transition without one");
    }
    eng::Color base = image ? image->color : eng::Color::Black();
    eng::Color clear = ExtensionsLibrary::WithA(base, 0);
    eng::Color cover = ExtensionsLibrary::WithA(base, 1);

    float elapsed = 0;
    // Time is added before the colour is set: with 0.5 seconds and frames of 0.25 the alpha goes
    // 0.5, then 1. The loop test also keeps a zero duration away from the division.
    while (elapsed < secondsBefore) {
        elapsed += eng::Time::DeltaTime();
        // Fetched again each frame; if the image is gone, the tint is skipped and the timing
        // carries on.
        if (eng::Image* img = image.Get()) img->color = eng::Color::Lerp(clear, cover, elapsed / secondsBefore);
        auto next = eng::NextFrame();
        co_await next;
    }
    RunCallback(callback, *this);
    TempData::IsPaused = false;
    elapsed = 0;
    while (elapsed < secondsAfter) {
        elapsed += eng::Time::DeltaTime();
        if (eng::Image* img = image.Get()) img->color = eng::Color::Lerp(cover, clear, elapsed / secondsAfter);
        auto next = eng::NextFrame();
        co_await next;
    }
}

}  // namespace Vantrel::GameEngine
