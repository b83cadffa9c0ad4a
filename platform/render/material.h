#pragma once
// How a renderer draws: a shader name and named properties (floats, colours, textures with
// their offset and scale). The main colour and texture are the properties "_Color" and
// "_MainTex", so code may use either the shorthand or the name.
//
// Materials are shared: every renderer holding the same material sees a change at once (the
// runner's shield fades through one shared material). Renderer::material() makes a private copy
// for a renderer that must change alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace eng {

class Material final : public Object {
    ENG_CLASS("eng.Material")

    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";

    explicit Material(std::string name = "Material", std::string shader = "Standard");
    // A copy with every property, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Shader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }

    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kMainTex, std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(kMainTex, o); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale(kMainTex, s); }

    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    // A property never set reads as 0, white, or no texture with offset 0 and scale 1.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color c);
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, Vector2 o);
    Vector2 GetTextureScale(std::string_view name) const;
    void SetTextureScale(std::string_view name, Vector2 s);

    int renderQueue = 2000;

private:
    struct Property {
        std::string name;
        float value = 0;
        Color color = Color::White();
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name);

    std::string name_;
    std::string shader_;
    std::vector<Property> properties_;
};

}  // namespace eng
