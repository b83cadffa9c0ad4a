/*
 * Picks a screen density by walking the profile table in order, with the platform's figure as
 * fallback.
 */
#include "foundation/studio/DeviceProfiles.h"

#include "platform/device/device_info.h"

namespace MWUtils {

float DeviceProfiles::GetDeviceDPI() {
    std::string model = eng::DeviceInfo::Model();
    for (const Device& d : Profiles)
        if (d.Name == model) return d.DPI;
    return eng::DeviceInfo::Dpi();
}

}  // namespace MWUtils
