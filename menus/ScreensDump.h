#pragma once
// The router's section of the headless dump ("screens"): the open screens, top first, and the
// dialog the message box has up. Written only while a router exists.
#include <nlohmann/json.hpp>

namespace Vantrel::GameEngine {

nlohmann::ordered_json DumpScreens();
void RegisterScreensDump();

}  // namespace Vantrel::GameEngine
