#pragma once
// The press rules. A press reaches a button only when the button's object is active in the
// hierarchy, the button is enabled and interactable, and no active modal overlay
// (InputBlocker) drawn after it covers it; buttons inside the overlay are drawn after it, so
// they stay pressable.
#include <string>
#include <string_view>

namespace eng {

class GameObject;

enum class PressRefusal { None, Missing, Inactive, NoButton, NotInteractable, Blocked };

// Why a press would not reach the object's button (None when it would); `blocker` is set to the
// covering overlay when there is one.
PressRefusal CheckPress(const GameObject* go, const GameObject** blocker = nullptr);
// Presses the button when the rules allow it; returns whether it was pressed.
bool Press(GameObject* go);
// A press by object path from a scene root ("MenuManager/MenuMain/Panel/Play"); inactive
// objects are found too, so the refusal can say why. Empty when pressed, else the reason.
std::string PressPath(std::string_view path);

// The object at a path from a root of any loaded scene, inactive ones included.
GameObject* FindByPath(std::string_view path);
// The object's path from its root.
std::string PathOf(const GameObject* go);

}  // namespace eng
