/*
 * Holds the small helpers the editor's views and windows share: labels with an effect, modifier
 * keys, and walks over a model's child objects. To make a model pickable,
 * ApplyMeshCollidersToGameObject has to run before ApplyMouseSelectorsToGameObject, because the
 * selectors are attached to colliders. The walks also take in inactive children and do nothing for
 * a null root.
 */
#include "editor/TKEditorUtility.h"

#include <algorithm>

#include "editor/TKSelectableObject.h"
#include "platform/core/gameobject.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace TKUtility {

void Label(eng::gui::Gui& gui, std::string_view text, eng::gui::Effect effect, eng::gui::Style style, float width) {
    gui.Label(text, style, effect, width);
}

void LabelAt(eng::gui::Gui& gui, eng::Rect rect, std::string_view text, eng::gui::Effect effect) {
    gui.LabelAt(rect, text, effect);
}

bool CheckLastGUIObjectMouseDown(eng::gui::Gui& gui) {
    for (int b = 0; b < 3; ++b)
        if (gui.LastItemPressed(b)) return true;
    return false;
}

bool ShiftHeld() { return eng::Input::GetKey(eng::KeyCode::LeftShift) || eng::Input::GetKey(eng::KeyCode::RightShift); }

bool CommandControlHeld() {
    return eng::Input::GetKey(eng::KeyCode::LeftControl) || eng::Input::GetKey(eng::KeyCode::RightControl) ||
           eng::Input::GetKey(eng::KeyCode::LeftCommand) || eng::Input::GetKey(eng::KeyCode::RightCommand);
}

void ApplyMeshCollidersToGameObject(eng::GameObject* root) {
    if (!root) return;
    for (auto* filter : root->GetComponentsInChildren<eng::MeshFilter>(true)) {
        auto& mesh = filter->sharedMesh;
        // Skipping objects that already have a box lets the call be repeated on one model without
        // stacking colliders.
        if (!mesh || mesh->bounds().empty || filter->GetComponent<eng::BoxCollider>()) continue;
        filter->gameObject()->AddComponent<eng::BoxCollider>(mesh->bounds().center, mesh->bounds().Size());
    }
}

int CalculateObjectTriangleCount(eng::GameObject* root) {
    if (!root) return 0;
    int triangles = 0;
    // Three indices make one triangle, so a cube of 36 indices counts as 12.
    for (auto* filter : root->GetComponentsInChildren<eng::MeshFilter>(true))
        if (auto& mesh = filter->sharedMesh) triangles += static_cast<int>(mesh->triangles().size() / 3);
    return triangles;
}

void ApplyMouseSelectorsToGameObject(eng::GameObject* root, const std::shared_ptr<TKBaseInstance>& view) {
    if (!root) return;
    for (auto* collider : root->GetComponentsInChildren<eng::BoxCollider>(true)) {
        auto* go = collider->gameObject();
        // An existing selector keeps its view, so a nested model that was set up earlier still
        // picks its own view.
        if (go->GetComponent<TKSelectableObject>()) continue;
        go->AddComponent<TKSelectableObject>()->TKObject = view;
    }
}

void CalculateColliderBounds(eng::GameObject* root, eng::Vector3& min, eng::Vector3& max) {
    min = max = {};
    if (!root) return;
    for (auto* collider : root->GetComponentsInChildren<eng::BoxCollider>(true)) {
        eng::Bounds b = collider->bounds();
        if (b.empty) continue;
        eng::Vector3 lo = b.Min(), hi = b.Max();
        // With one collider from x = 2 to x = 5 the result runs from 0 to 5, because the corners
        // start at zero.
        min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
        max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
    }
}

}  // namespace TKUtility
