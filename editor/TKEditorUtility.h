#pragma once
// The editor's own shared routines, next to the level text helpers of TKUtility: labels with
// their outline or shadow, the modifier keys, and counting a model's triangles.
#include <string_view>

#include "leveldata/TKUtility.h"
#include "platform/gui/gui.h"

namespace eng {
class GameObject;
}

namespace TKUtility {

// A label drawn with the effect (an outline or a 1 px shadow behind the text).
void Label(eng::gui::Gui& gui, std::string_view text, eng::gui::Effect effect,
           eng::gui::Style style = eng::gui::Style::Label);
void LabelAt(eng::gui::Gui& gui, eng::Rect rect, std::string_view text, eng::gui::Effect effect);
// A mouse button 0..2 went down over the control drawn last.
bool CheckLastGUIObjectMouseDown(eng::gui::Gui& gui);
bool ShiftHeld();
// Ctrl, or Cmd where there is one, on either side.
bool CommandControlHeld();
// Gives every mesh under the object a collider around it, so the model can be picked with the
// mouse; models carry none of their own for the editor.
void ApplyMeshCollidersToGameObject(eng::GameObject* root);
// Triangles of every mesh under the object (indices / 3).
int CalculateObjectTriangleCount(eng::GameObject* root);

}  // namespace TKUtility
