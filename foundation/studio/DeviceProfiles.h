#pragma once
// Screen densities of the devices the studio tested on, where the platform's own report was
// wrong or missing. Other devices use what the platform reports.
#include <array>
#include <string_view>

namespace MWUtils {

class DeviceProfiles {
public:
    static constexpr std::string_view kQualifiedName = "MWUtils.DeviceProfiles";

    struct Device {
        std::string_view Name;  // the device model as the platform reports it
        float DPI;
        bool IsDeviceHighEnd;
        bool ThrottleLowFrameRate;
    };

    static constexpr std::array<Device, 7> Profiles{{
        {"Macmini5,1", 0.0f, true, false},
        {"asus Nexus 7", 75.0f, true, false},
        {"Sony Ericsson ST25i", 282.622f, false, false},
        {"samsung GT-I9000", 235.3703f, false, false},
        {"motorola MotoA953", 144.0f, false, true},
        {"samsung GT-I9300", 200.0f, true, false},
        {"samsung GT-I9100", 300.0f, true, false},
    }};

    // The density of the first row naming this device model exactly; otherwise the platform's.
    static float GetDeviceDPI();
};

}  // namespace MWUtils
