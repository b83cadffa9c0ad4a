#pragma once
// Headless script commands of the interface:
//   @N press PATH                        press the button at an object path from a scene root
//   @N back                              the back key (Escape down and up)
//   @N message OBJECT METHOD "TEXT"      a platform-side request by object and method name
namespace eng {
void RegisterUiCommands();
}
