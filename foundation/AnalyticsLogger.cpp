/*
 * Turns each report into one call on the engine's analytics service. The int overloads write the
 * number as text through Decimal and hand over to their text overloads, while screen views go out
 * as plain events named after the screen. Earning and spending use the service's standard event
 * and parameter names. No state is kept between calls.
 */
#include "foundation/AnalyticsLogger.h"

#include <charconv>

#include "platform/services/analytics.h"

namespace Vantrel::GameEngine {

namespace {
// A number's text in a buffer of its own, so reporting one takes no allocation.
struct Decimal {
    // to_chars writes no terminating zero, so the length is taken from its end pointer: -45 gives
    // size 3. The longest 32-bit int, -2147483648, takes 11 characters and fits the buffer.
    explicit Decimal(int v) { size = static_cast<size_t>(std::to_chars(text, text + sizeof text, v).ptr - text); }
    operator std::string_view() const { return {text, size}; }
    char text[16];
    size_t size;
};
}  // namespace

void AnalyticsLogger::LogEvent(std::string_view eventName) { eng::Analytics::LogEvent(eventName); }

void AnalyticsLogger::LogEvent(std::string_view eventName, std::string_view parameter, std::string_view value) {
    eng::Analytics::LogEvent(eventName, {{parameter, value}});
}

void AnalyticsLogger::LogEvent(std::string_view eventName, std::string_view parameter, int value) {
    // The view points into the temporary Decimal, which lives until the end of this statement, so
    // it is valid throughout the call but must not be kept beyond it.
    LogEvent(eventName, parameter, Decimal(value));
}

void AnalyticsLogger::LogScreenEvent(std::string_view screenName) { LogEvent(screenName); }

void AnalyticsLogger::LogScreenEvent(std::string_view screenName, std::string_view) { LogEvent(screenName); }

void AnalyticsLogger::LogCurrencyEvent(std::string_view currencyName, std::string_view amount) {
    eng::Analytics::LogEvent(eng::Analytics::kEarnVirtualCurrency,
                             {{eng::Analytics::kParamVirtualCurrencyName, currencyName},
                              {eng::Analytics::kParamValue, amount}});
}

void AnalyticsLogger::LogCurrencyEvent(std::string_view currencyName, int amount) {
    LogCurrencyEvent(currencyName, Decimal(amount));
}

void AnalyticsLogger::LogPurchaseEvent(std::string_view currencyName, std::string_view price,
                                       std::string_view itemName) {
    eng::Analytics::LogEvent(eng::Analytics::kSpendVirtualCurrency,
                             {{eng::Analytics::kParamVirtualCurrencyName, currencyName},
                              {eng::Analytics::kParamItemName, itemName},
                              {eng::Analytics::kParamValue, price}});
}

void AnalyticsLogger::LogPurchaseEvent(std::string_view currencyName, int price, std::string_view itemName) {
    LogPurchaseEvent(currencyName, Decimal(price), itemName);
}

}  // namespace Vantrel::GameEngine
