/*
 * Keeps the network state in one process-wide atomic, which starts as a local network and changes
 * only through Set and Reset. Nothing here probes the network.
 */
#include "platform/device/reachability.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<NetworkReachability> g_state{NetworkReachability::ReachableViaLocalAreaNetwork};
}

NetworkReachability Reachability::Current() { return g_state.load(); }
void Reachability::Set(NetworkReachability state) { g_state.store(state); }
void Reachability::Reset() { g_state.store(NetworkReachability::ReachableViaLocalAreaNetwork); }

std::string_view Reachability::Name(NetworkReachability state) {
    switch (state) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // A value cast from outside the enumerators, such as 7, is named as no network.
    return "NotReachable";
}

}  // namespace eng
