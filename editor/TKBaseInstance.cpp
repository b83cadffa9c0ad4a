/*
 * Supplies the drawing, keyboard and model helpers that the editor's views build on. Hierarchy
 * rows and the inspector header do not change the selection while the GUI is being drawn; they
 * queue the change for TKMain. BeginInspector and EndInspector bracket a view's own controls and
 * have to be called as a pair. The key helpers hold no position of their own: they read it through
 * one function and write it through another, so the caller decides where it is kept.
 */
#include "editor/TKBaseInstance.h"

#include "editor/TKEditorUtility.h"
#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"
#include "platform/core/template.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/line_drawing.h"
#include "platform/render/model_catalogue.h"
#include "platform/text/format.h"

using eng::gui::Effect;
using eng::gui::Style;

void TKBaseInstance::_DrawGUIInHierarchy(eng::gui::Gui& gui, int level) {
    gui.BeginRow();
    gui.Space(static_cast<float>(level) * 20);
    if (gui.Button(_Expanded ? "-" : "+", Style::Button, 20, 20)) _Expanded = !_Expanded;
    if (_Selected)
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Shadowed, Style::LabelBold);
    else
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Outlined);
    // Has to follow the name at once, because the test concerns the last object drawn.
    if (TKUtility::CheckLastGUIObjectMouseDown(gui)) _OnClickedInHeirarchy();
    gui.EndRow();
    // Reads the flag the button may just have flipped, so children appear or vanish in the same
    // frame, one level (20 units) further in.
    if (_Expanded) _DrawExpandedGUI(gui, level + 1);
}

void TKBaseInstance::_DrawInspectorHeader(eng::gui::Gui& gui, const std::string& title) {
    gui.BeginArea(title + " Header", InspectorHeaderRect(gui.ScreenSize()), Style::Box);
    gui.BeginRow();
    gui.Label(title, Style::LabelBold, eng::gui::Effect::Plain, 240);
    if (gui.Button("_", Style::Button, 24)) {
        // The lambda owns a reference, so the view outlives the wait in the queue; TKMain is
        // looked up only when it runs, since it may be gone by then. shared_from_this needs a view
        // already held by a shared_ptr.
        auto self = shared_from_this();
        TKMain::Queue([self] {
            if (auto* main = TKMain::Instance.Get()) main->UnselectObjectIfSelected(self);
        });
    }
    gui.EndRow();
    gui.EndArea();
}

void TKBaseInstance::_OnClickedInHeirarchy() {
    auto self = shared_from_this();
    TKMain::Queue([self] {
        if (auto* main = TKMain::Instance.Get()) main->SetSelectedHeirarchyObject(self);
    });
}

// Sums the held keys, so opposite keys cancel. W and A with dt 0.5 give (-2, 0, 4).
eng::Vector3 TKBaseInstance::NudgeDelta(float dt) {
    using eng::Input;
    using eng::KeyCode;
    eng::Vector3 d;
    if (Input::GetKey(KeyCode::W)) d.z += 8 * dt;
    if (Input::GetKey(KeyCode::S)) d.z -= 8 * dt;
    if (Input::GetKey(KeyCode::A)) d.x -= 4 * dt;
    if (Input::GetKey(KeyCode::D) && !TKUtility::CommandControlHeld()) d.x += 4 * dt;
    if (Input::GetKey(KeyCode::R)) d.y += 2 * dt;
    if (Input::GetKey(KeyCode::F)) d.y -= 2 * dt;
    return d;
}

void TKBaseInstance::NudgeEachKey(float dt, const std::function<eng::Vector3()>& get,
                                  const std::function<void(eng::Vector3)>& set) {
    using eng::Input;
    using eng::KeyCode;
    // Reads the position afresh for each key, so steps add up and any adjustment made by the
    // setter is kept. From the origin with dt 0.5, W writes (0, 0, 4) and A then writes (-2, 0,
    // 4).
    auto step = [&](eng::Vector3 d) { set(get() + d); };
    if (Input::GetKey(KeyCode::W)) step({0, 0, 8 * dt});
    if (Input::GetKey(KeyCode::S)) step({0, 0, -8 * dt});
    if (Input::GetKey(KeyCode::A)) step({-4 * dt, 0, 0});
    if (Input::GetKey(KeyCode::D) && !TKUtility::CommandControlHeld()) step({4 * dt, 0, 0});
    if (Input::GetKey(KeyCode::R)) step({0, 2 * dt, 0});
    if (Input::GetKey(KeyCode::F)) step({0, -2 * dt, 0});
}

// Works on the key-down frame only, so holding a bracket moves one lane. From x 1.5, '[' gives 0
// and a second press -1.5; an off-lane 0.4 goes to 0.
void TKBaseInstance::LaneKeys(const std::function<eng::Vector3()>& get, const std::function<void(eng::Vector3)>& set) {
    using eng::Input;
    if (Input::GetKeyDown(static_cast<eng::KeyCode>('['))) {
        eng::Vector3 p = get();
        set({LaneLeft(p.x), p.y, p.z});
    }
    if (Input::GetKeyDown(static_cast<eng::KeyCode>(']'))) {
        eng::Vector3 p = get();
        set({LaneRight(p.x), p.y, p.z});
    }
}

bool TKBaseInstance::DuplicateKeyPressed() {
    return eng::Input::GetKeyDown(eng::KeyCode::D) && TKUtility::CommandControlHeld();
}

eng::GameObject* TKBaseInstance::MakeModel(std::string_view path, eng::Transform* parent,
                                           const std::shared_ptr<TKBaseInstance>& view, bool pickable) {
    auto model = eng::ModelCatalogue::Find(path);
    if (!model) {
        eng::Log::Error("Editor: no model at " + std::string(path));
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(model, parent);
    if (pickable) {
        TKUtility::ApplyMeshCollidersToGameObject(go);
        TKUtility::ApplyMouseSelectorsToGameObject(go, view);
    }
    return go;
}

std::string TKBaseInstance::PositionText(eng::Vector3 p) {
    return eng::Format("({0:0.0}, {1:0.0}, {2:0.0})", p.x, p.y, p.z);
}

void TKBaseInstance::DrawBox(eng::Vector3 a, eng::Vector3 b, eng::Color color) {
    eng::LineDrawing::WireBox(a, b, color);
}

void TKBaseInstance::DrawLeafRow(eng::gui::Gui& gui, int level) {
    gui.BeginRow();
    gui.Space(static_cast<float>(level) * 20);
    if (_Selected)
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Shadowed, Style::LabelBold);
    else
        TKUtility::Label(gui, _GetHeirarchyName(), Effect::Outlined);
    if (TKUtility::CheckLastGUIObjectMouseDown(gui)) _OnClickedInHeirarchy();
    gui.EndRow();
}

void TKBaseInstance::BeginInspector(eng::gui::Gui& gui, const std::string& title, eng::Rect rect) {
    _DrawInspectorHeader(gui, title);
    gui.BeginArea(title, rect, Style::Box);
    _InspectorScrollVector = gui.BeginScroll(title + " Scroll", _InspectorScrollVector);
}

// Takes the rectangle given to BeginInspector; the 32-high header above it is outside the test.
bool TKBaseInstance::EndInspector(eng::gui::Gui& gui, eng::Rect rect) {
    gui.EndScroll();
    gui.EndArea();
    return rect.Contains(gui.MousePosition());
}

eng::Vector2 TKBaseInstance::BaseScreen() {
    if (auto* gui = eng::gui::Current()) return gui->ScreenSize();
    return {1080, 1920};
}
