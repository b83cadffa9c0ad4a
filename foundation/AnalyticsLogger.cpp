#include "foundation/AnalyticsLogger.h"

#include <string>

#include "platform/services/analytics.h"
#include "platform/text/format.h"

namespace Vantrel::GameEngine {

namespace {
std::string Decimal(int v) { return eng::Format("{0}", v); }
}  // namespace

void AnalyticsLogger::LogEvent(std::string_view eventName) { eng::Analytics::LogEvent(std::string(eventName)); }

void AnalyticsLogger::LogEvent(std::string_view eventName, std::string_view parameter, std::string_view value) {
    eng::Analytics::LogEvent(std::string(eventName), {{std::string(parameter), std::string(value)}});
}

void AnalyticsLogger::LogEvent(std::string_view eventName, std::string_view parameter, int value) {
    LogEvent(eventName, parameter, Decimal(value));
}

void AnalyticsLogger::LogScreenEvent(std::string_view screenName) { LogEvent(screenName); }

void AnalyticsLogger::LogScreenEvent(std::string_view screenName, std::string_view) { LogEvent(screenName); }

void AnalyticsLogger::LogCurrencyEvent(std::string_view currencyName, std::string_view amount) {
    eng::Analytics::LogEvent(eng::Analytics::kEarnVirtualCurrency,
                             {{eng::Analytics::kParamVirtualCurrencyName, std::string(currencyName)},
                              {eng::Analytics::kParamValue, std::string(amount)}});
}

void AnalyticsLogger::LogCurrencyEvent(std::string_view currencyName, int amount) {
    LogCurrencyEvent(currencyName, Decimal(amount));
}

void AnalyticsLogger::LogPurchaseEvent(std::string_view currencyName, std::string_view price,
                                       std::string_view itemName) {
    eng::Analytics::LogEvent(eng::Analytics::kSpendVirtualCurrency,
                             {{eng::Analytics::kParamVirtualCurrencyName, std::string(currencyName)},
                              {eng::Analytics::kParamItemName, std::string(itemName)},
                              {eng::Analytics::kParamValue, std::string(price)}});
}

void AnalyticsLogger::LogPurchaseEvent(std::string_view currencyName, int price, std::string_view itemName) {
    LogPurchaseEvent(currencyName, Decimal(price), itemName);
}

}  // namespace Vantrel::GameEngine
