/*
 * Stores a picture as one flat array of bytes, four per pixel in row order, and converts single
 * pixels to and from float colours.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Negative sizes become 0. The members are declared in this order, so the clamped sizes are ready
// when pixels_ is sized.
Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Clamping first keeps the result in 0..255; 0.5 gives 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

}  // namespace eng
