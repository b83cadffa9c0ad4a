/*
 * Paints and measures RGBA pictures on the CPU. DrawMeshDarken rasterises triangles by testing
 * pixel centres against three edge functions, whose weights also blend the texture coordinates
 * used to look up the brush. BlitScaled averages blocks of source pixels, and MeanRed reduces a
 * picture to one number. Pixels are stored four bytes each, row after row, so a pixel's offset is
 * (y * width + x) * 4.
 */
#include "platform/render/mask_raster.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FillTexture(Texture2D& target, Color c) {
    // Clamping first keeps the byte from wrapping; 0.5 becomes 127.5 and rounds to 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    uint8_t px[4] = {b(c.r), b(c.g), b(c.b), b(c.a)};
    auto& p = target.Pixels();
    for (size_t i = 0; i + 3 < p.size(); i += 4) std::copy_n(px, 4, p.begin() + static_cast<std::ptrdiff_t>(i));
}

namespace {

float Coverage(const Texture2D* brush, float u, float v) {
    if (!brush || brush->Width() <= 0 || brush->Height() <= 0) return 1;
    // Nearest texel, with no filtering. On a brush 4 wide, u = 0.6 gives 2.4 and so column 2; u =
    // 1 would give column 4 and is clamped to 3.
    int x = std::clamp(static_cast<int>(u * static_cast<float>(brush->Width())), 0, brush->Width() - 1);
    int y = std::clamp(static_cast<int>(v * static_cast<float>(brush->Height())), 0, brush->Height() - 1);
    const uint8_t* t = &brush->Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(brush->Width()) + static_cast<size_t>(x)) * 4];
    // An opaque grey texel of 128 covers about 0.5, and a white one with alpha 128 covers the
    // same.
    return (static_cast<float>(t[0]) / 255.0f) * (static_cast<float>(t[3]) / 255.0f);
}

// Twice the signed area of triangle a, b, p: the sign tells which side of the line a to b the
// point lies on, and zero means on it.
float Edge(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

void DrawMeshDarken(Texture2D& target, std::span<const Vector3> vertices, std::span<const Vector2> uvs,
                    std::span<const int> triangles, const Texture2D* brush) {
    const int w = target.Width(), h = target.Height();
    if (w <= 0 || h <= 0) return;
    // Moves the origin from the picture's middle to its bottom left corner: in a picture 100 wide,
    // x = 0 becomes pixel position 50.
    const float ox = static_cast<float>(w) / 2, oy = static_cast<float>(h) / 2;
    auto& px = target.Pixels();
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        int i[3] = {triangles[k], triangles[k + 1], triangles[k + 2]};
        bool ok = true;
        // A bad index skips only its own triangle; the rest are still drawn.
        for (int j : i) ok = ok && j >= 0 && static_cast<size_t>(j) < vertices.size();
        if (!ok) continue;
        Vector2 p[3], uv[3];
        for (int j = 0; j < 3; ++j) {
            p[j] = {vertices[static_cast<size_t>(i[j])].x + ox, vertices[static_cast<size_t>(i[j])].y + oy};
            // Vertices without a coordinate sample the middle of the brush.
            uv[j] = static_cast<size_t>(i[j]) < uvs.size() ? uvs[static_cast<size_t>(i[j])] : Vector2{0.5f, 0.5f};
        }
        float area = Edge(p[0], p[1], p[2]);
        // A triangle with no area covers nothing and would divide by zero below.
        if (area == 0) continue;
        // The bounding box is clipped to the picture, which keeps the pixel offsets below in
        // range. A triangle wholly outside gives an empty range.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
        int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
        int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Vector2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the weights positive inside for either
                // winding, and they add up to 1. Each weight belongs to the corner opposite its
                // edge.
                float b0 = Edge(p[1], p[2], c) / area, b1 = Edge(p[2], p[0], c) / area, b2 = Edge(p[0], p[1], c) / area;
                if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                float u = b0 * uv[0].x + b1 * uv[1].x + b2 * uv[2].x;
                float v = b0 * uv[0].y + b1 * uv[1].y + b2 * uv[2].y;
                float keep = 1 - Coverage(brush, u, v);
                uint8_t* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                // Alpha is left alone. Stamps multiply: at keep 0.5 a channel of 200 falls to 100,
                // and a second stamp takes it to 50.
                for (int ch = 0; ch < 3; ++ch)
                    d[ch] = static_cast<uint8_t>(std::lround(static_cast<float>(d[ch]) * keep));
            }
    }
}

void BlitScaled(const Texture2D& source, Texture2D& target) {
    const int sw = source.Width(), sh = source.Height(), tw = target.Width(), th = target.Height();
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return;
    const auto& s = source.Pixels();
    auto& t = target.Pixels();
    for (int y = 0; y < th; ++y) {
        // Shrinking 5 rows to 2 gives the blocks 0..1 and 2..4, with no gap or overlap. Enlarging
        // 2 rows to 4 would give empty blocks, so the end is pushed to at least one row past the
        // start.
        int sy0 = y * sh / th, sy1 = std::max(sy0 + 1, (y + 1) * sh / th);
        for (int x = 0; x < tw; ++x) {
            int sx0 = x * sw / tw, sx1 = std::max(sx0 + 1, (x + 1) * sw / tw);
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned n = 0;
            for (int yy = sy0; yy < std::min(sy1, sh); ++yy)
                for (int xx = sx0; xx < std::min(sx1, sw); ++xx, ++n)
                    for (int ch = 0; ch < 4; ++ch)
                        sum[ch] += s[(static_cast<size_t>(yy) * static_cast<size_t>(sw) + static_cast<size_t>(xx)) * 4 + static_cast<size_t>(ch)];
            uint8_t* d = &t[(static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)) * 4];
            // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, where plain
            // division gives 2.
            for (int ch = 0; ch < 4; ++ch) d[ch] = static_cast<uint8_t>(n ? (sum[ch] + n / 2) / n : 0);
        }
    }
}

double MeanRed(const Texture2D& picture) {
    const auto& p = picture.Pixels();
    size_t n = p.size() / 4;
    // -1 keeps an empty picture apart from an all-black one, which measures 0.
    if (n == 0) return -1;
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p[i * 4];
    return static_cast<double>(sum) / (static_cast<double>(n) * 255.0);
}

}  // namespace eng
