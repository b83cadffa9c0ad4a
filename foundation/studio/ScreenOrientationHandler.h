#pragma once
// Tells listeners when the screen turns. Polls five times a second, and only while the
// application may turn between portrait and landscape at all. Made on first use of the
// listener operations; survives scene loads.
//
//   int id = ScreenOrientationHandler::AddListener([](eng::ScreenOrientation o) { ... });
//   ScreenOrientationHandler::RemoveListener(id);
#include "foundation/Singleton.h"
#include "foundation/studio/DeviceStateEvent.h"
#include "platform/device/orientation.h"

namespace MWUtils {

class ScreenOrientationHandler : public Vantrel::GameEngine::Singleton<ScreenOrientationHandler> {
    ENG_CLASS("MWUtils.ScreenOrientationHandler")

public:
    static constexpr double kPollSeconds = 0.2;

    static eng::ScreenOrientation screenOrientation() { return eng::Orientation::Current(); }
    // The orientation last reported to the listeners.
    static inline eng::ScreenOrientation lastScreenOrientation = eng::ScreenOrientation::Unknown;

    // While the application quits these do nothing (and 0 is no listener id).
    static int AddListener(DeviceStateEvent<eng::ScreenOrientation>::Handler handler);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    DeviceStateEvent<eng::ScreenOrientation> OnScreenOrientationChange;
    bool IsWatching() const { return watch_.IsRunning(); }

protected:
    void Constructor() override;

private:
    eng::Routine Watch();
    eng::Coroutine watch_;
};

}  // namespace MWUtils
