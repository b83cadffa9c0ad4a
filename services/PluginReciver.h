#pragma once
// A debug panel for the store's messages: an outside reporter of purchases hands texts to its
// four entry points (by name, from the platform side), and the panel lists them over the game
// with a "Clear" button. The other buttons are placeholders that do nothing. With no messages
// the panel draws nothing, so it never covers the game until there is something to read.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class PluginReciver : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.PluginReciver")

    std::vector<std::string> messages;

    void MessageReceiver(const std::string& message) { messages.push_back(message); }
    void NonconsumableCallback(const std::string& message) { messages.push_back(message); }
    void ConsumableCallback(const std::string& message) { messages.push_back(message); }
    void SubscriptionCallback(const std::string& message) { messages.push_back(message); }

    // Every message followed by a line feed, as the panel shows them.
    std::string Text() const;
    std::string DumpText() const override { return Text(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
};

}  // namespace Vantrel::GameEngine
