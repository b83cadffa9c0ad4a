/*
 * Pictures are looked up by path in one static cache shared by all materials. Load takes a counted
 * use for each picture it assigns, Unload gives uses back, and an entry goes when its count
 * reaches zero.
 */
#include "foundation/studio/MWSmartMaterial.h"

#include "platform/log/log.h"
#include "platform/render/image_codec.h"

namespace {
constexpr std::string_view kLightMap = "_LightMap";
}

void MWSmartMaterial::Load() {
    if (Mat && !Mat->mainTexture()) Mat->SetMainTexture(LoadTextureFromString(TexturePath));
    if (Mat && !LightmapTexturePath.empty() && !Mat->GetTexture(kLightMap) && UsingLightmaps)
        Mat->SetTexture(kLightMap, LoadTextureFromString(LightmapTexturePath));
}

void MWSmartMaterial::Unload() {
    if (!Mat) {
        eng::Log::Error("Problem Unloading texture: " + TexturePath);
        return;
    }
    RemoveTextureByString(TexturePath);
    Mat->SetMainTexture(nullptr);
    if (!LightmapTexturePath.empty()) {
        Mat->SetTexture(kLightMap, nullptr);
        RemoveTextureByString(LightmapTexturePath);
    }
}

std::shared_ptr<eng::Texture2D> MWSmartMaterial::LoadTextureFromString(const std::string& path) {
    auto it = m_CachedTextures.find(path);
    if (it != m_CachedTextures.end()) {
        ++it->second.RefCount;
        return it->second.Tex;
    }
    SmartTexture entry = LoadNewTextureFromRes(path);
    entry.RefCount = 1;
    // Copied before the move, which leaves entry.Tex empty. A failed load is cached too, as a null
    // picture, so later calls for that path get null without another attempt.
    auto tex = entry.Tex;
    m_CachedTextures[path] = std::move(entry);
    return tex;
}

void MWSmartMaterial::RemoveTextureByString(const std::string& path) {
    auto it = m_CachedTextures.find(path);
    if (it == m_CachedTextures.end()) return;
    // After two loads of a path, the first removal only lowers the count.
    if (--it->second.RefCount <= 0) m_CachedTextures.erase(it);
}

MWSmartMaterial::SmartTexture MWSmartMaterial::LoadNewTextureFromRes(const std::string& path) {
    SmartTexture entry;
    entry.Tex = eng::LoadTextureResource(path);
    if (!entry.Tex) eng::Log::Error("MWSmartMaterial: Problem loading texture from path: " + path);
    return entry;
}
