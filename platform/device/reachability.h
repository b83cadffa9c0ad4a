#pragma once
// How the device reaches the internet, as the phone reports it. It says whether a network is
// there, not whether a request would get through. Safe to read from any thread.
#include <string_view>

namespace eng {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Reachability {
public:
    static NetworkReachability Current();
    // The host, the headless script and tests move the device on and off the network.
    static void Set(NetworkReachability state);
    // Back to the state a device starts in here: on a local network.
    static void Reset();
    static std::string_view Name(NetworkReachability state);
};

}  // namespace eng
