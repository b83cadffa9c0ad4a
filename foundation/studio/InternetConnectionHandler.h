#pragma once
// Tells listeners when the device's internet reachability changes; polls every 4 seconds of
// game time. Made on first use of the listener operations; survives scene loads.
#include "foundation/Singleton.h"
#include "foundation/studio/DeviceStateEvent.h"
#include "platform/device/reachability.h"

namespace MWUtils {

class InternetConnectionHandler : public Vantrel::GameEngine::Singleton<InternetConnectionHandler> {
    ENG_CLASS("MWUtils.InternetConnectionHandler")

public:
    static constexpr double kPollSeconds = 4.0;

    static eng::NetworkReachability internetStatus() { return eng::Reachability::Current(); }
    static bool HasInternet() { return internetStatus() != eng::NetworkReachability::NotReachable; }

    // While the application quits these do nothing (and 0 is no listener id).
    static int AddListener(DeviceStateEvent<eng::NetworkReachability>::Handler handler);
    static void RemoveListener(int id);
    static void RemoveAllListeners();

    DeviceStateEvent<eng::NetworkReachability> OnInternetChange;
    // The state last reported to the listeners.
    eng::NetworkReachability lastInternetStatus = eng::NetworkReachability::NotReachable;

protected:
    void Constructor() override;

private:
    eng::Routine Watch();
};

}  // namespace MWUtils
