#pragma once
// Requests from the platform side to a game object by object and method name, with one text
// argument (the device bridge asks the message box to show a dialog this way). A component
// registers the methods it answers; the registration ends with the component.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Component;

class Messages {
public:
    using Handler = std::function<void(const std::string& argument)>;
    static void Register(Component& receiver, std::string method, Handler handler);
    static void Unregister(Component& receiver);
    // Calls `method` on every live, registered component of the objects named `objectName`.
    // Returns whether one answered; an unanswered request is logged as a warning.
    static bool Send(std::string_view objectName, std::string_view method, const std::string& argument);
};

}  // namespace eng
