/*
 * Carries out script commands that act on the interface as a player or the platform would. Each
 * handler takes the arguments and a run flag: with the flag off it checks the arguments and
 * changes nothing, with it on it also acts. An empty string means success, and other text says
 * what went wrong.
 */
#include "platform/ui/ui_commands.h"

#include "platform/host/host_script.h"
#include "platform/input/input.h"
#include "platform/ui/MessageDispatch.h"
#include "platform/ui/Press.h"
#include "platform/ui/Slider.h"
#include "platform/text/parse.h"
#include "platform/core/gameobject.h"

namespace eng {

namespace {
std::string PressCommand(const std::vector<std::string>& a, bool run) {
    if (a.size() != 1) return "press takes an object PATH";
    if (!run) return {};
    std::string why = PressPath(a[0]);
    return why.empty() ? std::string() : "press: " + why;
}
std::string BackCommand(const std::vector<std::string>& a, bool run) {
    if (!a.empty()) return "back takes nothing";
    if (run) {
        // Both halves are fed together, so the key is not left held down after the command.
        Input::FeedKey(KeyCode::Escape, true);
        Input::FeedKey(KeyCode::Escape, false);
    }
    return {};
}
std::string SlideCommand(const std::vector<std::string>& a, bool run) {
    float value = 0;
    // The count is tested before a[1] is read, and the number is parsed even when run is off, so a
    // bad VALUE shows up in the argument check.
    if (a.size() != 2 || !TryParseFloat(a[1], value)) return "slide takes an object PATH and a VALUE";
    if (!run) return {};
    GameObject* go = FindByPath(a[0]);
    if (!go) return "slide: nothing at '" + a[0] + "'";
    auto* slider = go->GetComponent<Slider>();
    if (!slider) return "slide: no slider at '" + a[0] + "'";
    if (!go->ActiveInHierarchy() || !slider->Enabled()) return "slide: the slider at '" + a[0] + "' is not shown";
    slider->SetValue(value);
    return {};
}
std::string MessageCommand(const std::vector<std::string>& a, bool run) {
    if (a.size() != 3) return "message takes OBJECT METHOD TEXT";
    if (run && !Messages::Send(a[0], a[1], a[2])) return "message: nothing answers " + a[1] + " on '" + a[0] + "'";
    return {};
}
// Initialising this constant registers the commands during static initialisation.
const bool g_registered = (RegisterUiCommands(), true);
}  // namespace

void RegisterUiCommands() {
    HostScript::RegisterCommand("press", PressCommand);
    HostScript::RegisterCommand("back", BackCommand);
    HostScript::RegisterCommand("message", MessageCommand);
    HostScript::RegisterCommand("slide", SlideCommand);
}

}  // namespace eng
