#include "foundation/studio/ScreenOrientationHandler.h"

#include <string>

#include "foundation/studio/EditorDebug.h"

namespace MWUtils {

int ScreenOrientationHandler::AddListener(DeviceStateEvent<eng::ScreenOrientation>::Handler handler) {
    if (Quitting) return 0;
    ScreenOrientationHandler* self = Instance();
    return self ? self->OnScreenOrientationChange.Add(std::move(handler)) : 0;
}

void ScreenOrientationHandler::RemoveListener(int id) {
    if (Quitting) return;
    if (ScreenOrientationHandler* self = Instance()) self->OnScreenOrientationChange.Remove(id);
}

void ScreenOrientationHandler::RemoveAllListeners() {
    if (Quitting) return;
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
