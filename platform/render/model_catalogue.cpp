/*
 * Turns model descriptions in JSON into templates that build game objects. Loading collects
 * materials and parts first, then compiles each model into a checked node tree; the registered
 * template keeps that tree and builds a fresh object from it on request. Bad input throws inside
 * the readers and is caught per model or material, so a faulty entry is logged and left out while
 * the rest load. The results sit in one shared state object, which EnsureLoaded fills and rereads
 * when the resources folder changes.
 */
#include "platform/render/model_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layers.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"

namespace eng {

namespace {

using Json = nlohmann::ordered_json;

struct ColliderDesc {
    Vector3 center, size;
    bool enabled = true;
};
// Build writes every one of these into the ParticleSystem, so a setting the file leaves out gets
// the default given here.
struct ParticleDesc {
    float duration = 1, lifetime = 1, rate = 10, speed = 0, size = 0.1f;
    int burst = 0, maxParticles = 1000;
    bool looping = false;
    Color color = Color::White();
};
// The fields keep the whole JSON object, type included, because a factory is looked up and handed
// them only when the model is built.
struct ComponentDesc {
    std::string type;
    Json fields;
};
// A node after its parts are folded in and its fields checked. The template keeps the tree
// unchanged and Build walks it for each instance, so instances share the mesh and material held
// here.
struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position, rotation, scale{1, 1, 1};
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::optional<ColliderDesc> collider;
    std::optional<ParticleDesc> particles;
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
};

// What was read from the files, plus the factories, which come from the game and outlive a Reset.
// The transparent comparator std::less<> lets the maps be searched with a string_view without
// building a string first.
struct State {
    std::filesystem::path loadedFrom;  // resources folder of the last EnsureLoaded
    bool loaded = false;
    std::map<std::string, TemplatePtr, std::less<>> models;
    // Raw JSON, checked only when a model that uses the part is compiled.
    std::map<std::string, Json, std::less<>> parts;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> colourMaterials;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> boxMeshes;
    std::map<std::string, ModelCatalogue::ComponentFactory, std::less<>> factories;
    std::set<std::string, std::less<>> warnedTypes;
};
// A static inside a function is created on first use, so a component may be registered even while
// other files' globals are still being set up.
State& S() {
    static State s;
    return s;
}

// Ends the reading of the current entry; the catch blocks in ReadShared and ReadModels turn the
// message into a log line. Being noreturn, it also lets readers such as ReadColour finish without
// a return value.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// A missing key gives the fallback, but a key that is present and malformed is an error, so a
// typing mistake never passes for the default.
Vector3 ReadVec3(const Json& node, const char* key, Vector3 fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_array() || it->size() != 3) Fail(std::string("\"") + key + "\" is not [x, y, z]");
    Vector3 v;
    for (int i = 0; i < 3; ++i) {
        if (!(*it)[static_cast<size_t>(i)].is_number()) Fail(std::string("\"") + key + "\" holds a non-number");
        v[i] = (*it)[static_cast<size_t>(i)].get<float>();
    }
    return v;
}

Color ReadColour(const Json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 || s[0] != '#') Fail("colour \"" + s + "\" is not #rrggbb");
        // Two hex digits from position i become a share of 255: "#ff8000" gives 1, 128/255 (about
        // 0.502) and 0, with alpha fixed at 1.
        auto hex = [&](size_t i) {
            int x = std::stoi(s.substr(i, 2), nullptr, 16);
            return static_cast<float>(x) / 255.0f;
        };
        try {
            // std::stoi throws its own exception when it finds no hex digit; the catch replaces it
            // with a message that names the colour.
            return {hex(1), hex(3), hex(5), 1};
        } catch (const std::exception&) {
            Fail("colour \"" + s + "\" is not #rrggbb");
        }
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [r, g, b] is opaque. Numbers are taken as they stand, without
        // clamping to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Fail("colour holds a non-number");
            c[i] = v[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Fail("colour is neither #rrggbb nor [r, g, b(, a)]");
}

std::shared_ptr<Material> ColourMaterial(const Json& v) {
    // The key is the JSON text, not the colour it means: "#ffffff" and [1, 1, 1] get separate
    // materials. Boxes that write a colour the same way share one, so changing it through one
    // renderer's shared material shows on the others.
    std::string key = v.dump();
    auto& cache = S().colourMaterials;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto m = std::make_shared<Material>("Colour " + key);
    // Throws on a bad colour before the cache is touched, so no half-made material stays behind.
    m->SetColor(ReadColour(v));
    cache.emplace(key, m);
    return m;
}

// A cube mesh moved and sized to one box, shared by every box of that shape.
std::shared_ptr<Mesh> BoxMesh(Vector3 c, Vector3 s) {
    Json key = Json::array({c.x, c.y, c.z, s.x, s.y, s.z});
    std::string k = key.dump();
    auto& cache = S().boxMeshes;
    if (auto it = cache.find(k); it != cache.end()) return it->second;
    auto unit = Mesh::Cube();
    auto m = std::make_shared<Mesh>("Box " + k);
    std::vector<Vector3> v;
    v.reserve(unit->vertices().size());
    // Scale first, then move: with centre 1 and size 2 on an axis, the unit cube's 0.5 becomes 1 +
    // 0.5 * 2 = 2.
    for (Vector3 p : unit->vertices()) v.push_back(c + Vector3::Scale(p, s));
    // Vertices must go in first, because the mesh refuses triangles and coordinates that do not
    // fit the vertices it already has. The cube's normals can be reused since positive scaling
    // along the axes leaves the faces pointing the same way.
    m->SetVertices(std::move(v));
    m->SetUVs(unit->uv());
    m->SetTriangles(unit->triangles());
    m->SetNormals(unit->normals());
    cache.emplace(k, m);
    return m;
}

// Accepts an index from 0 to kCount - 1 or a layer name; FromName answers an unknown name with a
// negative number.
int ReadLayer(const Json& v) {
    if (v.is_number_integer()) {
        int l = v.get<int>();
        if (l < 0 || l >= layers::kCount) Fail("layer " + std::to_string(l) + " is out of range");
        return l;
    }
    if (v.is_string()) {
        int l = layers::FromName(v.get<std::string>());
        if (l < 0) Fail("no layer is named \"" + v.get<std::string>() + "\"");
        return l;
    }
    Fail("layer is neither a number nor a name");
}

// The node with its part (and the part's parts) folded in.
Json Expand(const Json& node, int depth = 0) {
    if (!node.is_object()) Fail("a node is not an object");
    auto it = node.find("part");
    if (it == node.end()) return node;
    if (!it->is_string()) Fail("\"part\" is not a name");
    // The node itself is depth 0, so a chain of nine "part" links passes and a tenth fails. A part
    // whose "part" leads back to itself ends here too, instead of recursing without end.
    if (depth > 8) Fail("parts nest more than 8 deep");
    auto& parts = S().parts;
    auto p = parts.find(it->get<std::string>());
    if (p == parts.end()) Fail("no part is named \"" + it->get<std::string>() + "\"");
    // The part is expanded first and this node's fields are laid over it, so the node wins over
    // the part, and the part over the part it starts from.
    Json out = Expand(p->second, depth + 1);
    for (auto& [k, v] : node.items()) {
        if (k == "part") continue;
        // Lists are joined rather than replaced: a part with children A and B, used by a node with
        // child C, gives A, B, C. If the part has no such list, the node's is taken whole below.
        // Children are not expanded here; Compile does that when it reaches them.
        if ((k == "children" || k == "components") && out.contains(k)) {
            if (!v.is_array()) Fail("\"" + k + "\" is not a list");
            for (auto& e : v) out[k].push_back(e);
        } else {
            out[k] = v;
        }
    }
    return out;
}

// Declared early because Compile calls it ahead of its definition.
void CheckAnimation(const Json& f);

ParticleDesc ReadParticles(const Json& f) {
    if (!f.is_object()) Fail("\"particles\" is not an object");
    ParticleDesc d;
    auto number = [](const Json& v, const std::string& k, float lo) {
        if (!v.is_number()) Fail("particles \"" + k + "\" is not a number");
        float x = v.get<float>();
        // Written as a negated comparison so that NaN, which fails every comparison, is refused as
        // well.
        if (!(x >= lo)) Fail("particles \"" + k + "\" is below " + std::to_string(static_cast<int>(lo)));
        return x;
    };
    auto count = [](const Json& v, const std::string& k) {
        // The range is checked as long long before narrowing to int, so a huge number is refused
        // instead of wrapping into a valid one.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100000)
            Fail("particles \"" + k + "\" is not a whole number from 0 to 100000");
        return v.get<int>();
    };
    for (auto& [k, v] : f.items()) {
        if (k == "duration") d.duration = number(v, k, 0);
        else if (k == "lifetime") d.lifetime = number(v, k, 0);
        else if (k == "rate") d.rate = number(v, k, 0);
        else if (k == "speed") d.speed = number(v, k, 0);
        else if (k == "size") d.size = number(v, k, 0);
        else if (k == "burst") d.burst = count(v, k);
        else if (k == "maxParticles") d.maxParticles = count(v, k);
        else if (k == "color") d.color = ReadColour(v);
        else if (k == "looping") {
            if (!v.is_boolean()) Fail("particles \"looping\" is not true or false");
            d.looping = v.get<bool>();
        } else if (k != "note") {
            // An unknown key is an error, so a misspelt setting drops the model with a message
            // instead of quietly keeping the default. Only "note" is let through.
            Fail("particles has no setting \"" + k + "\"");
        }
    }
    return d;
}

// Checks one node and its children and resolves their materials, meshes and layers, so Build has
// no lookups left for these. An error in a nested child travels out through every level and drops
// the whole model. Materials and parts must already be loaded, as names are resolved here and now.
NodeDesc Compile(const Json& raw, const std::string& defaultName) {
    Json node = Expand(raw);
    NodeDesc n;
    n.name = node.value("name", defaultName);
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) Fail("\"tag\" is not text");
        n.tag = it->get<std::string>();
        if (!IsKnownTag(n.tag)) Fail("tag \"" + n.tag + "\" is not one of the project's tags");
    }
    if (auto it = node.find("layer"); it != node.end()) n.layer = ReadLayer(*it);
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) Fail("\"active\" is not true or false");
        n.active = it->get<bool>();
    }
    n.position = ReadVec3(node, "position", {});
    n.rotation = ReadVec3(node, "rotation", {});
    n.scale = ReadVec3(node, "scale", {1, 1, 1});

    // Kept aside because "collider": true copies the centre and size of this box.
    std::optional<std::pair<Vector3, Vector3>> box;
    if (auto it = node.find("box"); it != node.end()) {
        if (!it->is_object()) Fail("\"box\" is not an object");
        Vector3 c = ReadVec3(*it, "center", {}), s = ReadVec3(*it, "size", {1, 1, 1});
        box = std::make_pair(c, s);
        n.mesh = BoxMesh(c, s);
        if (auto m = it->find("material"); m != it->end()) {
            auto& mats = S().materials;
            // A "material" that is not text takes the same path as an unknown name, and dump() can
            // print either in the message. When both are given, "material" wins and "color" is not
            // read.
            auto found = m->is_string() ? mats.find(m->get<std::string>()) : mats.end();
            if (found == mats.end()) Fail("no material is named " + m->dump());
            n.material = found->second;
        } else {
            // A box with neither material nor colour is opaque white.
            n.material = ColourMaterial(it->value("color", Json::array({1, 1, 1, 1})));
        }
    }
    if (auto it = node.find("collider"); it != node.end()) {
        if (it->is_boolean()) {
            // False adds no collider, which lets a node cancel the one its part brings, since the
            // node's field replaces the part's.
            if (it->get<bool>()) {
                if (!box) Fail("\"collider\": true needs a \"box\" to copy");
                n.collider = ColliderDesc{box->first, box->second, true};
            }
        } else if (it->is_object()) {
            n.collider = ColliderDesc{ReadVec3(*it, "center", {}), ReadVec3(*it, "size", {1, 1, 1}),
                                      it->value("enabled", true)};
        } else {
            Fail("\"collider\" is neither true nor an object");
        }
    }
    if (auto it = node.find("particles"); it != node.end()) n.particles = ReadParticles(*it);
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) Fail("\"components\" is not a list");
        for (auto& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail("a component has no \"type\"");
            // the engine's own components are checked now, so that building never meets a bad field
            if (c["type"] == "Animation") CheckAnimation(c);
            n.components.push_back({c["type"].get<std::string>(), c});
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail("\"children\" is not a list");
        // Each child goes through Expand by itself, so children may name parts too. One without a
        // name is called "Child".
        for (auto& ch : *it) n.children.push_back(Compile(ch, "Child"));
    }
    return n;
}

// Anything but text becomes an empty string, matches no mode and ends in the error, so the message
// covers wrong types too.
WrapMode ReadWrap(const Json& v) {
    std::string w = v.is_string() ? v.get<std::string>() : "";
    if (w == "Once") return WrapMode::Once;
    if (w == "Loop") return WrapMode::Loop;
    if (w == "PingPong") return WrapMode::PingPong;
    if (w == "ClampForever") return WrapMode::ClampForever;
    if (w == "Default") return WrapMode::Default;
    Fail("wrap mode " + v.dump() + " is not Once, Loop, PingPong, ClampForever or Default");
}

// Checks the fields that AddAnimation reads later. Without this, a wrong type would throw while an
// object is being built, outside the per-model catch in ReadModels; a field read there needs its
// check here.
void CheckAnimation(const Json& f) {
    if (auto it = f.find("clip"); it != f.end() && !it->is_string()) Fail("Animation \"clip\" is not text");
    if (auto it = f.find("playAutomatically"); it != f.end() && !it->is_boolean())
        Fail("Animation \"playAutomatically\" is not true or false");
    auto clips = f.find("clips");
    if (clips == f.end()) return;
    if (!clips->is_array()) Fail("Animation \"clips\" is not a list");
    for (auto& c : *clips) {
        if (!c.is_object()) Fail("an Animation clip is not an object");
        if (auto it = c.find("name"); it != c.end() && !it->is_string()) Fail("an Animation clip name is not text");
        if (auto it = c.find("length"); it != c.end() && !it->is_number())
            Fail("an Animation clip length is not a number");
        // Called only for the exception it throws on an unknown mode; the result is read again at
        // build time.
        if (auto it = c.find("wrap"); it != c.end()) ReadWrap(*it);
    }
}

// Engine components that model files may name (their fields were checked at load).
void AddAnimation(GameObject& go, const Json& f) {
    // Missing fields fall back to playing automatically and, for a clip, to the name "clip", a
    // length of 1 and the Once wrap mode.
    auto* a = go.AddComponent<Animation>();
    a->clip = f.value("clip", std::string());
    a->playAutomatically = f.value("playAutomatically", true);
    if (auto it = f.find("clips"); it != f.end() && it->is_array())
        for (auto& c : *it)
            a->AddClip(AnimationClip::Make(c.value("name", std::string("clip")), c.value("length", 1.0f),
                                           ReadWrap(c.value("wrap", Json("Once")))));
}

// Registered factories are asked first, so the game can replace the engine's own Animation by
// registering that name. The path is that of the whole model and serves only the log messages.
void AddComponentOf(GameObject& go, const ComponentDesc& c, const std::string& path) {
    auto& s = S();
    if (auto it = s.factories.find(c.type); it != s.factories.end()) {
        // a game factory that fails leaves its component off; the model is still built
        try {
            it->second(go, c.fields);
        } catch (const std::exception& e) {
            Log::Error("ModelCatalogue: component \"" + c.type + "\" left off " + path + ": " + e.what());
        }
        return;
    }
    if (c.type == "Animation") {
        AddAnimation(go, c.fields);
        return;
    }
    // insert reports true only when the type was not in the set yet, which limits the warning to
    // once per type until Reset empties the set.
    if (s.warnedTypes.insert(c.type).second)
        Log::Warning("ModelCatalogue: no component type \"" + c.type + "\" is registered; left off " + path +
                     " and any other model that names it");
}

// Creates the object for one node, then its components, then its children under its transform. The
// root is built with a null parent, and the same model path is passed down for the logs.
GameObject* Build(const NodeDesc& n, Transform* parent, const std::string& path) {
    GameObject* go = CreateGameObject(n.name, parent);
    go->SetTag(n.tag);
    go->SetLayer(n.layer);
    Transform& t = go->transform();
    t.SetLocalPosition(n.position);
    t.SetLocalEulerAngles(n.rotation);
    t.SetLocalScale(n.scale);
    // Compile sets mesh and material together, so a node with a mesh has a material as well.
    if (n.mesh) {
        go->AddComponent<MeshFilter>(n.mesh);
        go->AddComponent<MeshRenderer>(n.material);
    }
    if (n.collider) {
        auto* c = go->AddComponent<BoxCollider>(n.collider->center, n.collider->size);
        if (!n.collider->enabled) c->SetEnabled(false);
    }
    if (n.particles) {
        const ParticleDesc& d = *n.particles;
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = d.duration;
        ps->looping = d.looping;
        ps->lifetime = d.lifetime;
        ps->rate = d.rate;
        ps->burst = d.burst;
        ps->maxParticles = d.maxParticles;
        ps->color = d.color;
        ps->speed = d.speed;
        ps->size = d.size;
        ps->ReserveParticles();
    }
    for (const ComponentDesc& c : n.components) AddComponentOf(*go, c, path);
    for (const NodeDesc& ch : n.children) Build(ch, &t, path);
    // Comes last, once the node's components and children are in place.
    if (!n.active) go->SetActive(false);
    return go;
}

// "Obstacles/Barricade" gives "Barricade"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Adds a document's materials and parts to the shared tables, where a later entry of the same name
// replaces the earlier one. Models compiled before that keep the material they resolved, because
// their nodes hold the pointer and not the name.
void ReadShared(const Json& doc, std::string_view source) {
    auto& s = S();
    if (auto it = doc.find("materials"); it != doc.end() && it->is_object())
        for (auto& [name, m] : it->items()) {
            // One try per material, so a bad one is logged and the next is still read.
            try {
                if (!m.is_object()) Fail("not an object");
                auto mat = std::make_shared<Material>(name, m.value("shader", std::string("Standard")));
                if (m.contains("color")) mat->SetColor(ReadColour(m["color"]));
                s.materials[name] = mat;
            } catch (const std::exception& e) {
                Log::Error("ModelCatalogue: material \"" + name + "\" left out: " + e.what() + " (" +
                           std::string(source) + ")");
            }
        }
    // Parts are stored unchecked; a mistake in one surfaces as an error of each model that uses
    // it.
    if (auto it = doc.find("parts"); it != doc.end() && it->is_object())
        for (auto& [name, p] : it->items()) s.parts[name] = p;
}

// Returns how many models of this document were registered, not the catalogue's total. ReadShared
// must have run first for the names the models use.
int ReadModels(const Json& doc, std::string_view source) {
    auto it = doc.find("models");
    if (it == doc.end()) return 0;
    if (!it->is_object()) {
        Log::Error("ModelCatalogue: \"models\" is not an object (" + std::string(source) + ")");
        return 0;
    }
    int count = 0;
    for (auto& [path, node] : it->items()) {
        try {
            auto desc = std::make_shared<const NodeDesc>(Compile(node, LastPart(path)));
            std::string id = path;
            // The description and id are captured by value, so the template still builds after
            // Reset has emptied the catalogue. Nothing is created in the scene until the template
            // is asked to build.
            TemplatePtr t = MakeTemplate(id, [desc, id]() { return Build(*desc, nullptr, id); });
            S().models[id] = t;
            Templates::Register(t);
            ++count;
        } catch (const std::exception& e) {
            Log::Error("ModelCatalogue: model \"" + path + "\" left out: " + e.what() + " (" + std::string(source) +
                       ")");
        }
    }
    return count;
}

}  // namespace

int ModelCatalogue::LoadDocument(const nlohmann::ordered_json& doc, std::string_view source) {
    // the packaged files first: the document may use their materials and parts, and a later
    // first load must not start afresh over what this document adds
    EnsureLoaded();
    if (!doc.is_object()) {
        Log::Error("ModelCatalogue: " + std::string(source) + " is not a JSON object");
        return 0;
    }
    // Shared entries go in before the models, which may refer to them.
    ReadShared(doc, source);
    return ReadModels(doc, source);
}

int ModelCatalogue::EnsureLoaded() {
    auto& s = S();
    // asked on every model made: the check compares the folder in place rather than copying it
    static const std::filesystem::path kPackaged(LR_RESOURCES_DIR);
    // Before an engine exists the folder fixed at build time is used. If the engine is then
    // created with another folder, the next call sees the difference and reloads.
    const std::filesystem::path& root = Engine::Exists() ? Engine::Get().Config().resourcesDir : kPackaged;
    // The usual way out: nothing is read while the folder stays the same, so edits to the files
    // show only after Reset.
    if (s.loaded && s.loadedFrom == root) return static_cast<int>(s.models.size());
    // another resources folder: what was read from the old one goes
    if (s.loaded) Reset();
    // Set before reading, so a missing or empty folder counts as loaded with no models and is not
    // searched again on each call.
    s.loaded = true;
    s.loadedFrom = root;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception.
    for (auto& e : std::filesystem::directory_iterator(root / std::string(kFolder), ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting settles which file wins when two define the same
    // name: the later one.
    std::sort(files.begin(), files.end());
    // parts and materials of every file first, so a model may use a part from another file
    std::vector<std::pair<std::string, Json>> docs;
    for (auto& f : files) {
        // Resource names carry no extension: a file "city.json" is asked for as "Models/city".
        std::string res = std::string(kFolder) + "/" + f.stem().string();
        auto doc = Resources::LoadJson(res);
        if (!doc) {
            Log::Error("ModelCatalogue: could not read " + res);
            continue;
        }
        if (!doc->is_object()) {
            Log::Error("ModelCatalogue: " + res + " is not a JSON object");
            continue;
        }
        // Must come before the move on the next line, which empties the document.
        ReadShared(*doc, res);
        docs.emplace_back(res, std::move(*doc));
    }
    for (auto& [res, doc] : docs) ReadModels(doc, res);
    return static_cast<int>(s.models.size());
}

// The key comparison is exact, so case and slashes must match the file.
TemplatePtr ModelCatalogue::Find(std::string_view path) {
    EnsureLoaded();
    auto& models = S().models;
    auto it = models.find(path);
    if (it == models.end()) return nullptr;
    // someone may have cleared the template table since; put the entry back
    if (Templates::Find(path) != it->second) Templates::Register(it->second);
    return it->second;
}

std::vector<std::string> ModelCatalogue::Paths() {
    EnsureLoaded();
    std::vector<std::string> out;
    // Map order, so the paths come out sorted.
    for (auto& [p, t] : S().models) out.push_back(p);
    return out;
}

// A second registration for a type replaces the first. Factories are looked up at build time, so
// one registered after loading still serves models built from then on.
void ModelCatalogue::RegisterComponent(std::string type, ComponentFactory factory) {
    S().factories[std::move(type)] = std::move(factory);
}

// Also drops what LoadDocument added, which is not read back by the next EnsureLoaded. The
// factories stay, because the files cannot restore them, and the template table is not touched.
void ModelCatalogue::Reset() {
    auto& s = S();
    s.loaded = false;
    s.loadedFrom.clear();
    s.models.clear();
    s.parts.clear();
    s.materials.clear();
    s.colourMaterials.clear();
    s.boxMeshes.clear();
    s.warnedTypes.clear();
}

}  // namespace eng
