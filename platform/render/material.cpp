/*
 * Stores a material's named properties in a small list searched in order. Getters go through Find
 * and fall back to a default, while setters go through Slot, which adds the entry when it is
 * absent. One entry holds a number, a colour and a texture with its placement, so setting one kind
 * under a name leaves the others at their defaults.
 */
#include "platform/render/material.h"

namespace eng {

Material::Material(std::string name, std::string shader) : name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::Clone() const {
    // Textures are shared with the copy, not duplicated; painting into one shows in both
    // materials. Cloning a clone adds the suffix again.
    auto m = std::make_shared<Material>(name_ + " (Instance)", shader_);
    m->properties_ = properties_;
    m->renderQueue = renderQueue;
    return m;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// The reference holds only until the next new property, because growing the vector moves the
// entries; the setters use it at once.
Material::Property& Material::Slot(std::string_view name) {
    for (Property& p : properties_)
        if (p.name == name) return p;
    Property& p = properties_.emplace_back();
    p.name = std::string(name);
    return p;
}

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->value : 0.0f;
}
void Material::SetFloat(std::string_view name, float v) { Slot(name).value = v; }

Color Material::GetColor(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->color : Color::White();
}
void Material::SetColor(std::string_view name, Color c) { Slot(name).color = c; }

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->texture : nullptr;
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) { Slot(name).texture = std::move(t); }

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->offset : Vector2{0, 0};
}
void Material::SetTextureOffset(std::string_view name, Vector2 o) { Slot(name).offset = o; }

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Property* p = Find(name);
    return p ? p->scale : Vector2{1, 1};
}
void Material::SetTextureScale(std::string_view name, Vector2 s) { Slot(name).scale = s; }

}  // namespace eng
