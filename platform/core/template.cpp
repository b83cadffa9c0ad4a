/*
 * Keeps a process-wide map of templates by id and turns a template into live objects.
 * Instantiating runs the build function, stamps the template's id on the root and then attaches it
 * to the parent. A build that throws is logged and gives null, as does a missing template or build
 * function.
 */
#include "platform/core/template.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

namespace {
std::map<std::string, TemplatePtr, std::less<>>& Catalogue() {
    static std::map<std::string, TemplatePtr, std::less<>> c;
    return c;
}
}  // namespace

TemplatePtr MakeTemplate(std::string id, std::function<GameObject*()> build) {
    return std::make_shared<const Template>(Template{std::move(id), std::move(build)});
}

void Templates::Register(TemplatePtr t) {
    // A repeated id replaces the earlier entry. Reading t->id here is fine because std::move only
    // casts; t is emptied later, by the assignment itself.
    if (t) Catalogue()[t->id] = std::move(t);
}

TemplatePtr Templates::Find(std::string_view id) {
    auto& c = Catalogue();
    auto it = c.find(id);
    return it == c.end() ? nullptr : it->second;
}

void Templates::Clear() { Catalogue().clear(); }

GameObject* Instantiate(const TemplatePtr& t, Transform* parent) {
    if (!t || !t->build) return nullptr;
    // A copy made for an inactive parent is built where it will live: its components are not
    // woken (no creation-time enable and disable pair) until the parent becomes active.
    struct Hold {
        Engine* engine = nullptr;
        // Runs on every way out, after a failed build as well as after SetParent, so each hold is
        // matched by one release.
        ~Hold() {
            if (engine) engine->ReleaseWakes();
        }
    } hold;
    if (parent && Engine::Exists() && !parent->gameObject()->ActiveInHierarchy()) {
        hold.engine = &Engine::Get();
        hold.engine->HoldWakes();
    }
    GameObject* go = nullptr;
    try {
        go = t->build();
    } catch (const std::exception& e) {
        Log::Error("Instantiate: building \"" + t->id + "\" failed: " + e.what());
        return nullptr;
    } catch (...) {
        Log::Error("Instantiate: building \"" + t->id + "\" failed");
        return nullptr;
    }
    if (!go) return nullptr;
    go->SetTemplateId(t->id);
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* Instantiate(const TemplatePtr& t, Vector3 position, Quaternion rotation, Transform* parent) {
    GameObject* go = Instantiate(t, parent);
    if (!go) return nullptr;
    // The pose is in world space, so it is set after parenting; attaching keeps local values and
    // would shift a pose set earlier.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    return go;
}

}  // namespace eng
