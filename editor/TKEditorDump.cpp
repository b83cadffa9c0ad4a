/*
 * Builds the editor's dump section from live state: the TKMain instance, the grid setting and the
 * last GUI pass. RegisterEditorDump hands DumpEditor to the host as a callback, so the values are
 * read when a dump is written, not when the section is registered.
 */
#include "editor/TKEditorDump.h"

#include "editor/TKBaseInstance.h"
#include "editor/TKMain.h"
#include "editor/TKObstacleInstance.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKSettings.h"
#include "platform/gui/scripted_gui.h"
#include "platform/host/dump.h"

namespace {

using Json = nlohmann::ordered_json;

Json Vec(eng::Vector3 v) { return Json::array({v.x, v.y, v.z}); }

Json Selected(const TKBaseInstance& view) {
    Json s;
    s["name"] = view._GetHeirarchyName();
    s["position"] = Vec(view._GetWorldPosition());
    // only a placed obstacle carries a rotation of its own
    if (auto* obstacle = dynamic_cast<const TKObstacleInstance*>(&view); obstacle && obstacle->data)
        s["StartRotation"] = Vec(obstacle->data->StartRotation());
    return s;
}

}  // namespace

Json DumpEditor() {
    TKMain* main = TKMain::Instance.Get();
    // With no editor alive the section is a JSON null, which a reader can tell from an editor with
    // nothing selected.
    if (!main) return nullptr;
    Json e;
    e["gridStep"] = TKSettings::Gridstep;
    e["testingSpeed"] = TKMain::TestingSpeed();
    Json selected = Json::array();
    for (const auto& view : main->m_SelectedHierarchyObjects)
        if (view) selected.push_back(Selected(*view));
    e["selected"] = std::move(selected);
    Json labels = Json::array();
    // the headless GUI keeps a record of its pass; a drawn window keeps none
    if (auto* gui = dynamic_cast<eng::gui::ScriptedGui*>(eng::gui::Current()))
        for (const auto& c : gui->Controls())
            if (c.kind == eng::gui::ScriptedGui::Kind::Label) labels.push_back(std::string(eng::gui::VisibleText(c.label)));
    // The list is present but empty when the current GUI is not the scripted one.
    e["labels"] = std::move(labels);
    return e;
}

void RegisterEditorDump() { eng::RegisterDumpSection("editor", DumpEditor); }
