#include "platform/services/analytics.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace eng {

namespace {
std::mutex g_mutex;
std::vector<AnalyticsEvent> g_events;
}  // namespace

void Analytics::LogEvent(std::string name, std::vector<std::pair<std::string, std::string>> params) {
    nlohmann::ordered_json line;
    line["event"] = name;
    auto p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    line["params"] = std::move(p);
    // invalid UTF-8 in a name or value must not cost the event
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    std::lock_guard<std::mutex> lock(g_mutex);
    std::filesystem::path folder = Application::PersistentDataPath();
    if (!folder.empty()) {
        std::ofstream out(folder / "analytics.jsonl", std::ios::binary | std::ios::app);
        out << text << '\n';
    }
    g_events.push_back({std::move(name), std::move(params)});
}

std::vector<AnalyticsEvent> Analytics::Events() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_events;
}

void Analytics::ClearEvents() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_events.clear();
}

}  // namespace eng
