#pragma once
// Local stand-in for the analytics service. Each event is appended as one JSON line to
// "analytics.jsonl" in the data folder ({"event": name, "params": {name: text, ...}}) and the
// most recent ones are kept in memory so tests can read what was sent. Thread-safe. Sending an
// event makes no heap allocation once the service has started (its line and its kept copy go
// into storage reused from event to event), so play can report without touching the heap.
#include <initializer_list>
#include <string>
#include <string_view>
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

    // How many of the latest events Events() keeps.
    static constexpr size_t kKeptEvents = 512;

    using Param = std::pair<std::string_view, std::string_view>;
    static void LogEvent(std::string_view name, std::initializer_list<Param> params = {});

    static std::vector<AnalyticsEvent> Events();  // the latest kKeptEvents, oldest first
    static void ClearEvents();  // the memory only; the file keeps its lines
};

}  // namespace eng
