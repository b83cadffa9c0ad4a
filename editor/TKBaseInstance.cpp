#include "editor/TKBaseInstance.h"

#include "editor/TKEditorUtility.h"
#include "editor/TKMain.h"
#include "platform/core/engine.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"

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
    if (TKUtility::CheckLastGUIObjectMouseDown(gui)) _OnClickedInHeirarchy();
    gui.EndRow();
    if (_Expanded) _DrawExpandedGUI(gui, level + 1);
}

void TKBaseInstance::_DrawInspectorHeader(eng::gui::Gui& gui, const std::string& title) {
    gui.BeginArea(title + " Header", InspectorHeaderRect(gui.ScreenSize()), Style::Box);
    gui.BeginRow();
    gui.Label(title, Style::LabelBold, eng::gui::Effect::Plain, 240);
    if (gui.Button("_", Style::Button, 24)) {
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
