#pragma once
// Materials whose pictures are loaded when a scene needs them and let go when none does. The
// pictures are shared through one cache counted by use, so two materials on the same picture
// load it once.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/material.h"
#include "platform/render/texture.h"

class MWSmartMaterial {
public:
    static constexpr std::string_view kQualifiedName = "MWSmartMaterial";
    static inline bool UsingLightmaps = true;

    struct SmartTexture {
        std::shared_ptr<eng::Texture2D> Tex;
        int RefCount = 0;
    };

    std::shared_ptr<eng::Material> Mat;
    std::string TexturePath;
    std::string LightmapTexturePath;
    std::string MatPath;
    int RefCount = 0;

    // Gives the material its main picture (when it has none) and its light map.
    void Load();
    // Takes both pictures off the material and hands them back to the cache.
    void Unload();

    static std::shared_ptr<eng::Texture2D> LoadTextureFromString(const std::string& path);
    static void RemoveTextureByString(const std::string& path);
    // A fresh cache entry for the picture resource at the path (without a picture when there is
    // none, after an error line).
    static SmartTexture LoadNewTextureFromRes(const std::string& path);

    static inline std::map<std::string, SmartTexture, std::less<>> m_CachedTextures;
};
