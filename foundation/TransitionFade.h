#pragma once
// Covers the screen while the run changes its surroundings: the image fades in with the run
// paused, the caller's change runs, the run resumes and the image fades out. Lives on the scene's
// full-screen image, whose colour is kept and whose alpha it drives.
#include <functional>

#include "foundation/Singleton.h"
#include "platform/ui/Image.h"

namespace Vantrel::GameEngine {

class TransitionFade : public Singleton<TransitionFade> {
    ENG_CLASS("Vantrel.GameEngine.TransitionFade")

    // Starts the fade and returns at once. Each call runs on its own; overlapping calls are not
    // guarded against. Zero seconds skips that half.
    void Transition(float secondsBefore, float secondsAfter, std::function<void()> callback);

    // The image on the fade's own object, looked up on first use.
    eng::Image* Image();

private:
    eng::Routine PerformTransition(float secondsBefore, float secondsAfter, std::function<void()> callback);

    eng::Ref<eng::Image> image_;
    bool lookedUp_ = false;
    bool warnedNoImage_ = false;
};

}  // namespace Vantrel::GameEngine
