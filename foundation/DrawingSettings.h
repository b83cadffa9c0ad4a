#pragma once
// Scale factors of the screen against the 640 by 960 screen the interface was laid out for.
#include <memory>

#include "platform/core/math.h"

namespace Vantrel::GameEngine {

enum class MWScaleType { Width = 0, Height = 1, Both = 2, NoScale = 3 };

class DrawingSettings {
public:
    // A texture of one pixel.
    struct Texture {
        int width = 1;
        int height = 1;
        eng::Color pixel;
    };

    static inline MWScaleType ScaleType = MWScaleType::Height;
    static inline float ScaleMultiplier = 1;
    static inline float WidthMultiplier = 1;
    static inline float HeightMultiplier = 1;
    static inline float FadeTextureAlpha = 0.65f;
    static constexpr bool IsSD = false;

    // From the current screen size; the run controller calls it when it starts.
    static void DetectDimensions();
    static void DetectDimensions(int screenWidth, int screenHeight);
    // Black at FadeTextureAlpha, made on first request.
    static std::shared_ptr<const Texture> FadeTexture();
};

}  // namespace Vantrel::GameEngine
