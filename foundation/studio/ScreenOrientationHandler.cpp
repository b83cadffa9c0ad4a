#include "foundation/studio/ScreenOrientationHandler.h"

#include <string>

#include "foundation/studio/EditorDebug.h"
#include "platform/core/engine.h"

namespace MWUtils {

namespace {
// The class's own quit step may not have run (no watcher existed yet) while the application
// already quits: either way, a watcher must not be made now.
bool QuittingNow() { return ScreenOrientationHandler::Quitting || eng::Application::IsQuitting(); }
}  // namespace

int ScreenOrientationHandler::AddListener(DeviceStateEvent<eng::ScreenOrientation>::Handler handler) {
    if (QuittingNow()) return 0;
    ScreenOrientationHandler* self = Instance();
    return self ? self->OnScreenOrientationChange.Add(std::move(handler)) : 0;
}

void ScreenOrientationHandler::RemoveListener(int id) {
    if (QuittingNow()) return;
    if (ScreenOrientationHandler* self = Instance()) self->OnScreenOrientationChange.Remove(id);
}

void ScreenOrientationHandler::RemoveAllListeners() {
    if (QuittingNow()) return;
    if (ScreenOrientationHandler* self = Instance()) self->OnScreenOrientationChange.Clear();
}

void ScreenOrientationHandler::Constructor() {
    eng::DontDestroyOnLoad(gameObject());
    lastScreenOrientation = screenOrientation();
    // an application locked to one kind of orientation never turns: nothing to watch
    eng::AllowedOrientations allowed = eng::Orientation::Allowed();
    if (allowed.AnyPortrait() && allowed.AnyLandscape()) watch_ = StartCoroutine(Watch());
}

eng::Routine ScreenOrientationHandler::Watch() {
    while (true) {
        eng::ScreenOrientation now = screenOrientation();
        if (now != lastScreenOrientation) {
            FileLogger::LogToFile("Screen Orientation changed to: " + std::string(eng::Orientation::Name(now)));
            OnScreenOrientationChange.Raise(now);
            lastScreenOrientation = now;
        }
        auto wait = eng::WaitForSeconds(kPollSeconds);
        co_await wait;
    }
}

}  // namespace MWUtils
