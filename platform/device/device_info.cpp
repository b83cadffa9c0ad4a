/*
 * Keeps process-wide device facts that setters replace and other threads may read meanwhile. The
 * model and the package list share one mutex, while the two numbers are atomics. Model returns a
 * copy, so the caller holds no reference into guarded memory.
 */
#include "platform/device/device_info.h"

#include <atomic>
#include <mutex>

namespace eng {

namespace {
constexpr const char* kHostModel = "Lanerunner desktop";
constexpr float kHostDpi = 96.0f;  // what desktop screens report when they report anything

std::mutex g_mutex;
std::string g_model = kHostModel;
std::atomic<float> g_dpi{kHostDpi};
std::atomic<int> g_sdk{0};
std::vector<std::string> g_packages;
}  // namespace

std::string DeviceInfo::Model() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_model;
}
float DeviceInfo::Dpi() { return g_dpi.load(); }
void DeviceInfo::SetModel(std::string model) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model = std::move(model);
}
void DeviceInfo::SetDpi(float dpi) { g_dpi.store(dpi); }
int DeviceInfo::SdkLevel() { return g_sdk.load(); }
void DeviceInfo::SetSdkLevel(int level) { g_sdk.store(level); }
bool DeviceInfo::IsPackageInstalled(std::string_view packageId) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& p : g_packages)
        if (p == packageId) return true;
    return false;
}
void DeviceInfo::SetInstalledPackages(std::vector<std::string> packageIds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_packages = std::move(packageIds);
}
// Must not hold g_mutex here: two of these setters lock it themselves, and std::mutex is not
// recursive. Other threads can see some values reset before the rest.
void DeviceInfo::Reset() {
    SetSdkLevel(0);
    SetInstalledPackages({});
    SetModel(kHostModel);
    SetDpi(kHostDpi);
}

}  // namespace eng
