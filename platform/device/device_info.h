#pragma once
// What the device says about itself: its model text and the density of its screen. The host
// reports a desktop machine; tests and the headless script pretend to be a given phone.
// Safe to read from any thread.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DeviceInfo {
public:
    // The device model as the platform reports it ("samsung GT-I9300" on such a phone).
    static std::string Model();
    // Dots per inch the screen reports; 0 when it does not know.
    static float Dpi();
    static void SetModel(std::string model);
    static void SetDpi(float dpi);
    // The operating system's SDK level; 0 when it cannot be read (a desktop has none).
    static int SdkLevel();
    static void SetSdkLevel(int level);
    // Whether another application with this package id is installed and can be launched. A
    // desktop has none; tests and the headless script name some.
    static bool IsPackageInstalled(std::string_view packageId);
    static void SetInstalledPackages(std::vector<std::string> packageIds);
    // Back to the host's own values.
    static void Reset();
};

}  // namespace eng
