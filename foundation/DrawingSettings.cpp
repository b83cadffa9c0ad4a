/*
 * Sets the shared screen scale factors and hands out one shared fade texture.
 */
#include "foundation/DrawingSettings.h"

#include "platform/device/screen.h"

namespace Vantrel::GameEngine {

void DrawingSettings::DetectDimensions() { DetectDimensions(eng::Screen::Width(), eng::Screen::Height()); }

void DrawingSettings::DetectDimensions(int screenWidth, int screenHeight) {
    WidthMultiplier = static_cast<float>(screenWidth) / 640.0f;
    HeightMultiplier = static_cast<float>(screenHeight) / 960.0f;
    // The smaller factor keeps the layout within both sides: 1280 by 1440 gives 2 and 1.5, so 1.5.
    ScaleMultiplier = WidthMultiplier < HeightMultiplier ? WidthMultiplier : HeightMultiplier;
}

std::shared_ptr<const DrawingSettings::Texture> DrawingSettings::FadeTexture() {
    static std::shared_ptr<const Texture> texture;
    // FadeTextureAlpha is read once, here; later changes to it do not reach the cached texture.
    if (!texture) texture = std::make_shared<const Texture>(Texture{1, 1, eng::Color(0, 0, 0, FadeTextureAlpha)});
    return texture;
}

}  // namespace Vantrel::GameEngine
