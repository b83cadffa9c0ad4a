#pragma once
// Draws the interface canvases over the 3D view: images as their pictures or as coloured
// rectangles, filled images as partial rectangles, labels in a TrueType font (DejaVu Sans from
// Debian's fonts-dejavu-core), masks as scissor rectangles. Canvas units are scaled to fit the
// window's drawable size, centred, as the canvas's own tap hit-testing assumes.
#include <memory>

namespace app {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    bool Ok() const;
    // Draws every active canvas of the loaded scenes into the current GL framebuffer.
    void Render(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
