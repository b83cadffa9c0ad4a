#pragma once
// The one way the game reports player behaviour: named events with at most one parameter,
// screen views, and the standard earn and spend virtual-currency events. Values go out as text;
// nothing is checked.
#include <string_view>

namespace Vantrel::GameEngine {

class AnalyticsLogger {
public:
    static void LogEvent(std::string_view eventName);
    static void LogEvent(std::string_view eventName, std::string_view parameter, std::string_view value);
    static void LogEvent(std::string_view eventName, std::string_view parameter, int value);

    static void LogScreenEvent(std::string_view screenName);
    // The second text is accepted from callers and not sent.
    static void LogScreenEvent(std::string_view screenName, std::string_view unused);

    // Currency earned.
    static void LogCurrencyEvent(std::string_view currencyName, std::string_view amount);
    static void LogCurrencyEvent(std::string_view currencyName, int amount);

    // Currency spent: currency name, item name and value, in that order.
    static void LogPurchaseEvent(std::string_view currencyName, std::string_view price, std::string_view itemName);
    static void LogPurchaseEvent(std::string_view currencyName, int price, std::string_view itemName);
};

}  // namespace Vantrel::GameEngine
