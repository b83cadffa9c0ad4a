#pragma once
// Draws the scene's mesh renderers as lit, flat-shaded geometry from the main camera.
#include <memory>

namespace app {

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    bool Ok() const;
    void Render(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
