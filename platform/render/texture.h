#pragma once
// A picture in memory, 8 bits per channel, rows from the bottom up as the renderer samples them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class Texture2D final : public Object {
    ENG_CLASS("eng.Texture2D")

    Texture2D(int width, int height, std::string name = {});

    const std::string& Name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Outside the picture: reads clear black, writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // RGBA bytes, Width() * Height() * 4 of them.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& Pixels() { return pixels_; }

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace eng
