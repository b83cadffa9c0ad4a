#pragma once
// Templates are recipes with an identity: a function that builds a fresh object hierarchy.
// Pools and catalogues key on the identity.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/gameobject.h"

namespace eng {

struct Template {
    std::string id;
    std::function<GameObject*()> build;  // makes the root (at the origin, no parent) and its children
};
using TemplatePtr = std::shared_ptr<const Template>;

TemplatePtr MakeTemplate(std::string id, std::function<GameObject*()> build);

// Catalogue of templates by resource path ("Prefabs/Coin").
class Templates {
public:
    static void Register(TemplatePtr t);
    static TemplatePtr Find(std::string_view id);
    static void Clear();
};

GameObject* Instantiate(const TemplatePtr& t, Transform* parent = nullptr);
GameObject* Instantiate(const TemplatePtr& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace eng
