/*
 * Gathers the state of a run into one JSON document and writes it to a file. WriteDump asks
 * BuildDump for the document, and BuildDump places preferences, scenes and log first, then calls
 * the registered sections in the order they were added. The section table is shared by the whole
 * process, so a section has to be registered before the dump that should contain it. The ordered
 * JSON type keeps keys in insertion order, which makes two dumps easy to compare as text.
 */
#include "platform/host/dump.h"

#include <fstream>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace eng {

namespace {
// Built on first use, so a section can be registered even while other files' globals are still
// being initialised.
std::vector<std::pair<std::string, DumpSection>>& Sections() {
    static std::vector<std::pair<std::string, DumpSection>> sections;
    return sections;
}

// Walks the hierarchy depth first: the object's own flags, its components, then the same for every
// child, nested under "children".
nlohmann::ordered_json DumpObject(GameObject* go) {
    nlohmann::ordered_json o;
    o["name"] = go->Name();
    o["active"] = go->ActiveSelf();
    o["activeInHierarchy"] = go->ActiveInHierarchy();
    auto comps = nlohmann::ordered_json::array();
    for (auto& c : go->Components()) {
        nlohmann::ordered_json cj;
        cj["class"] = std::string(c->QualifiedName());
        cj["enabled"] = c->Enabled();
        // The key exists only for buttons; a missing "interactable" means the component is no
        // Button, not that it is disabled.
        if (auto* b = dynamic_cast<const Button*>(c.get())) cj["interactable"] = b->interactable;
        std::string text = c->DumpText();
        if (!text.empty()) cj["text"] = text;
        // a label's colour tags are part of what it shows (which letters are greyed, say)
        if (auto* l = dynamic_cast<const Label*>(c.get()); l && l->text != text) cj["markup"] = l->text;
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    auto children = nlohmann::ordered_json::array();
    for (Transform* t : go->transform().Children()) children.push_back(DumpObject(t->gameObject()));
    o["children"] = std::move(children);
    return o;
}
}  // namespace

// Starts as an explicit object, so an empty table gives {} and not null.
nlohmann::ordered_json DumpPrefs() {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& e : Prefs::All()) {
        if (e.kind == PrefKind::Int)
            p[e.key] = e.intValue;
        else
            p[e.key] = e.stringValue;
    }
    return p;
}

// Without an engine the result is an empty array; the check has to come before Engine::Get.
nlohmann::ordered_json DumpScene() {
    auto scenes = nlohmann::ordered_json::array();
    if (!Engine::Exists()) return scenes;
    for (Scene* s : Engine::Get().Scenes().LoadedScenes()) {
        nlohmann::ordered_json sj;
        sj["scene"] = s->Name();
        auto roots = nlohmann::ordered_json::array();
        for (GameObject* r : s->Roots()) roots.push_back(DumpObject(r));
        sj["objects"] = std::move(roots);
        scenes.push_back(std::move(sj));
    }
    return scenes;
}

nlohmann::ordered_json DumpLog() {
    auto lines = nlohmann::ordered_json::array();
    for (const auto& l : Log::Recent()) {
        const char* level = l.level == LogLevel::Error ? "error" : (l.level == LogLevel::Warning ? "warning" : "info");
        lines.push_back({{"level", level}, {"text", l.text}});
    }
    return lines;
}

// A replaced section keeps its old place in the output.
void RegisterDumpSection(const std::string& name, DumpSection section) {
    for (auto& [n, s] : Sections())
        if (n == name) {
            s = std::move(section);
            return;
        }
    Sections().emplace_back(name, std::move(section));
}

// Sections are stored by key after the built-in parts, so one named "prefs", "scene" or "log"
// replaces that part.
nlohmann::ordered_json BuildDump() {
    nlohmann::ordered_json d;
    d["prefs"] = DumpPrefs();
    d["scene"] = DumpScene();
    d["log"] = DumpLog();
    // a section with nothing to say (the editor's outside the editor) is left out
    for (auto& [name, section] : Sections())
        if (section)
            if (nlohmann::ordered_json part = section(); !part.is_null()) d[name] = std::move(part);
    return d;
}

bool WriteDump(const std::filesystem::path& file, std::string& error) {
    // The document is complete before the file is opened, so an exception from a section leaves an
    // existing file untouched.
    nlohmann::ordered_json d = BuildDump();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write dump '" + file.string() + "'";
        return false;
    }
    // names, log lines and preference texts come from outside and need not be UTF-8: replace
    // what is not, rather than lose the whole dump
    out << d.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return static_cast<bool>(out);
}

}  // namespace eng
