#pragma once
// The model catalogue: every model the game loads by path ("Environment/Normal/Park1/Park
// Straight", "Obstacles/Barricade"), described in data files under resources/Models/ as
// placeholder geometry (boxes with colours, colliders, layers, tags and named children), and
// registered as templates under their paths so Templates::Find / Instantiate build them.
//
// File format (one JSON object per file; every file in the folder is read, in name order):
//   "materials": { "Road": { "color": [r, g, b, a] | "#rrggbb", "shader": "Standard" } }
//   "parts":     { "CellGround": <node> }          shared pieces, usable from any file
//   "models":    { "<path>": <node> }
// A node:
//   "name"      object name (the root defaults to the last part of its path)
//   "part"      start from a named part; this node's fields replace the part's, its children and
//               components are added after the part's
//   "tag", "layer" (number or layer name), "active" (default true)
//   "position", "rotation" (Euler degrees), "scale"      local, [x, y, z]
//   "box"       { "center", "size", "color" | "material" }   a visible box
//   "collider"  { "center", "size", "enabled" } | true (the same box as "box")
//   "particles" { "color", "burst", "rate", "lifetime", "duration", "looping", "speed", "size",
//                 "maxParticles" }   a ParticleSystem with these settings (the rest keep their
//                 defaults); it waits for Play like any other effect
//   "components" [ { "type": "Animation", "clips": [{"name", "length", "wrap"}], "clip" }, ... ]
//   "children"  [ <node>, ... ]
//   "note"      free text for whoever reads the file
// Component types other than the engine's are made by factories the game registers; a type
// nobody registered is left off with a warning (once per type).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/gameobject.h"
#include "platform/core/template.h"

namespace eng {

class ModelCatalogue {
public:
    static constexpr std::string_view kFolder = "Models";

    // Reads the catalogue files of the current resources folder, once (again when the folder
    // changes), and registers every model. Returns how many models are known.
    static int EnsureLoaded();
    // The template for a model path (loading the catalogue if need be); none when there is no
    // such model. Callers log the miss as they see fit.
    static TemplatePtr Find(std::string_view path);
    static bool Contains(std::string_view path) { return Find(path) != nullptr; }
    static std::vector<std::string> Paths();

    // Reads one more catalogue document (a model file kept elsewhere, a test's), after the
    // packaged files, whose materials and parts it may use. A malformed model is logged with its
    // path and left out; the rest load. Returns how many models it registered.
    static int LoadDocument(const nlohmann::ordered_json& doc, std::string_view source);

    using ComponentFactory = std::function<void(GameObject& go, const nlohmann::ordered_json& fields)>;
    static void RegisterComponent(std::string type, ComponentFactory factory);

    // Forgets every loaded model (the templates already handed out keep working).
    static void Reset();
};

}  // namespace eng
