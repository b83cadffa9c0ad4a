#pragma once
// Local stand-in for the analytics service. Each event is appended as one JSON line to
// "analytics.jsonl" in the data folder ({"event": name, "params": {name: text, ...}}) and kept
// in memory so tests can read what was sent. Thread-safe.
#include <string>
#include <utility>
#include <vector>

namespace eng {

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;  // in the order given
};

class Analytics {
public:
    // The service's standard events for virtual currency and their parameter names.
    static constexpr const char* kEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* kSpendVirtualCurrency = "spend_virtual_currency";
    static constexpr const char* kParamVirtualCurrencyName = "virtual_currency_name";
    static constexpr const char* kParamItemName = "item_name";
    static constexpr const char* kParamValue = "value";

    static void LogEvent(std::string name, std::vector<std::pair<std::string, std::string>> params = {});

    static std::vector<AnalyticsEvent> Events();
    static void ClearEvents();  // the memory only; the file keeps its lines
};

}  // namespace eng
