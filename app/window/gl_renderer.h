#pragma once
// Draws the scene's mesh renderers as lit, flat-shaded geometry from the main camera.
#include <memory>

namespace app {

// The part of the window the scene is drawn in, in pixels from the lower left.
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
};

// The centred frame of the game's portrait layout (1080 x 1920) in a window of that size, as
// the interface canvas scales to it.
Viewport PortraitViewport(int width, int height);

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    bool Ok() const;
    // Draws into `view`; the rest of the window is cleared black.
    void Render(int width, int height, Viewport view);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
