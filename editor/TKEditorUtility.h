#pragma once
// The editor's own shared routines, next to the level text helpers of TKUtility: labels with
// their outline or shadow, the modifier keys, and counting a model's triangles.
#include <string_view>

#include "leveldata/TKUtility.h"
#include "platform/gui/gui.h"

#include <memory>

namespace eng {
class GameObject;
}
class TKBaseInstance;

namespace TKUtility {

// Counts the number fields drawn in one pass of the editor's GUI, so each field's text control
// gets a name of its own; the editor sets it back to 0 at the start of every pass.
inline int DrawCalls = 0;

// A label drawn with the effect (an outline or a 1 px shadow behind the text); a width wraps it.
void Label(eng::gui::Gui& gui, std::string_view text, eng::gui::Effect effect,
           eng::gui::Style style = eng::gui::Style::Label, float width = 0);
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
// Adds a selector to every collider under the object that has none, picking the view.
void ApplyMouseSelectorsToGameObject(eng::GameObject* root, const std::shared_ptr<TKBaseInstance>& view);
// The box around the bounds of every collider under the object, in world space; both corners
// start at zero, so the box always holds the zero point.
void CalculateColliderBounds(eng::GameObject* root, eng::Vector3& min, eng::Vector3& max);

}  // namespace TKUtility
