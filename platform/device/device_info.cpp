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
void DeviceInfo::Reset() {
    SetModel(kHostModel);
    SetDpi(kHostDpi);
}

}  // namespace eng
