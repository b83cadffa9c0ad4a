/*
 * Holds the current orientation and the set of allowed ones as separate process-wide values. Set
 * does not consult the allowed set, so a caller that wants the restriction kept has to check
 * Allowed first. The four flags are copied under a mutex, so a reader never sees half of an
 * update.
 */
#include "platform/device/orientation.h"

#include <atomic>
#include <mutex>

namespace eng {

namespace {
std::atomic<ScreenOrientation> g_current{ScreenOrientation::Portrait};
std::mutex g_mutex;
AllowedOrientations g_allowed;
}  // namespace

ScreenOrientation Orientation::Current() { return g_current.load(); }
void Orientation::Set(ScreenOrientation o) { g_current.store(o); }

AllowedOrientations Orientation::Allowed() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_allowed;
}
void Orientation::SetAllowed(AllowedOrientations allowed) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_allowed = allowed;
}
void Orientation::Reset() {
    Set(ScreenOrientation::Portrait);
    // Empty braces mean every direction is allowed, since the struct's flags default to true.
    SetAllowed({});
}

std::string_view Orientation::Name(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Unknown: return "Unknown";
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
        case ScreenOrientation::AutoRotation: return "AutoRotation";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

}  // namespace eng
