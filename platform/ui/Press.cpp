/*
 * Decides whether a button may be pressed, presses it, and translates between objects and
 * slash-separated paths. A press by path finds the object, asks for a refusal reason and invokes
 * the click event only when there is none. All of it reads the live scene and stores nothing.
 */
#include "platform/ui/Press.h"

#include "platform/core/engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputBlocker.h"

namespace eng {

PressRefusal CheckPress(const GameObject* go, const GameObject** blocker) {
    if (!go || go->IsDestroying()) return PressRefusal::Missing;
    if (!go->ActiveInHierarchy()) return PressRefusal::Inactive;
    auto* b = go->GetComponent<Button>();
    if (!b) return PressRefusal::NoButton;
    if (!b->Enabled() || !b->interactable) return PressRefusal::NotInteractable;
    // draw order is the depth-first order of the scene; an overlay drawn after the button covers
    // it (the overlay's own children come after the overlay, so they are never covered by it)
    bool seen = false;
    const GameObject* cover = nullptr;
    // An overlay counts only if it is visited after the button. In the order A, overlay, B, the
    // overlay covers A but not B, because B has not been seen when the overlay passes. A blocker
    // on the button's own object does not count either, and the first cover found is the one
    // reported.
    Engine::Get().Visit([&](GameObject* o) {
        if (cover) return;
        if (o == go) {
            seen = true;
            return;
        }
        if (!seen || !o->ActiveInHierarchy()) return;
        if (auto* blk = o->GetComponent<InputBlocker>(); blk && blk->Enabled()) cover = o;
    });
    if (cover) {
        if (blocker) *blocker = cover;
        return PressRefusal::Blocked;
    }
    return PressRefusal::None;
}

bool Press(GameObject* go) {
    if (CheckPress(go) != PressRefusal::None) return false;
    go->GetComponent<Button>()->onClick.Invoke();
    return true;
}

GameObject* FindByPath(std::string_view path) {
    if (!Engine::Exists() || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    // Roots may share a name, so a root whose children do not match the path is passed over and
    // the search goes on.
    for (Scene* s : Engine::Get().Scenes().LoadedScenes())
        for (GameObject* r : s->Roots()) {
            if (r->IsDestroying() || r->Name() != root) continue;
            if (slash == std::string_view::npos) return r;
            // children by name, inactive ones included
            GameObject* cur = r;
            std::string_view rest = path.substr(slash + 1);
            // Each turn takes one name: for "A/B/C" the rest is "B/C", then "C", where no slash
            // remains and the walk ends. The first live child of a name is followed, without
            // trying later siblings of that name. A missing child leaves cur null.
            while (cur) {
                size_t s2 = rest.find('/');
                std::string_view part = rest.substr(0, s2);
                GameObject* next = nullptr;
                for (Transform* ch : cur->transform().Children())
                    if (!ch->gameObject()->IsDestroying() && ch->gameObject()->Name() == part) {
                        next = ch->gameObject();
                        break;
                    }
                cur = next;
                if (s2 == std::string_view::npos) break;
                rest = rest.substr(s2 + 1);
            }
            if (cur) return cur;
        }
    return nullptr;
}

std::string PathOf(const GameObject* go) {
    std::string p;
    // Climbs from the object to its root, putting each parent's name in front; a null object gives
    // an empty path.
    for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->Parent())
        p = p.empty() ? t->gameObject()->Name() : t->gameObject()->Name() + "/" + p;
    return p;
}

std::string PressPath(std::string_view path) {
    GameObject* go = FindByPath(path);
    const GameObject* blocker = nullptr;
    std::string p(path);
    switch (CheckPress(go, &blocker)) {
        // An empty string means success, so each refusal must return some text.
        case PressRefusal::None: Press(go); return {};
        case PressRefusal::Missing: return "nothing to press at '" + p + "'";
        case PressRefusal::Inactive: return "'" + p + "' is not active";
        case PressRefusal::NoButton: return "'" + p + "' has no button";
        case PressRefusal::NotInteractable: return "the button '" + p + "' is not interactable";
        case PressRefusal::Blocked: return "'" + p + "' is covered by the overlay '" + PathOf(blocker) + "'";
    }
    return {};
}

}  // namespace eng
