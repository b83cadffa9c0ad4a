/*
 * Collects purchase messages that arrive by name and draws them as an immediate-mode panel. Awake
 * registers the entry points, each adds its text to messages, and OnGUI redraws the whole list
 * until "Clear" empties it.
 */
#include "services/PluginReciver.h"

#include "platform/gui/gui.h"
#include "platform/ui/MessageDispatch.h"

namespace Vantrel::GameEngine {

void PluginReciver::Awake() {
    // The outside caller finds a handler by this text, so it has to stay the same even if the
    // method is renamed.
    eng::Messages::Register(*this, "MessageReceiver", [this](const std::string& m) { MessageReceiver(m); });
    eng::Messages::Register(*this, "NonconsumableCallback", [this](const std::string& m) { NonconsumableCallback(m); });
    eng::Messages::Register(*this, "ConsumableCallback", [this](const std::string& m) { ConsumableCallback(m); });
    eng::Messages::Register(*this, "SubscriptionCallback", [this](const std::string& m) { SubscriptionCallback(m); });
}

// The registered handlers capture this, so they must go before the object does.
void PluginReciver::OnDestroy() { eng::Messages::Unregister(*this); }

std::string PluginReciver::Text() const {
    std::string text;
    for (const std::string& m : messages) text += m + "\n";
    return text;
}

void PluginReciver::OnGUI() {
    if (messages.empty()) return;
    eng::gui::Gui* gui = eng::gui::Current();
    if (!gui) return;
    const eng::Vector2 screen = gui->ScreenSize();
    gui->LabelAt({10, 10, screen.x - 20, 600}, Text());
    // placeholders for a reporter's own actions; pressing them does nothing
    const char* placeholders[] = {"SetUp", "RestorePurchases", "ConsumableProd", "Nonconsumable", "Subscription"};
    // These occupy y from 500 to 1000 in steps of 100, which puts "Clear" directly below the last
    // one.
    for (int i = 0; i < 5; ++i) gui->ButtonAt({10, 500.0f + 100.0f * i, 300, 100}, placeholders[i]);
    if (gui->ButtonAt({10, 1000, 300, 100}, "Clear")) messages.clear();
}

}  // namespace Vantrel::GameEngine
