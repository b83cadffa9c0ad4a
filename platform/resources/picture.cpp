/*
 * Finds the picture file through Resources::Locate and reads its size from the first 24 bytes,
 * without decoding any pixels.
 */
#include "platform/resources/picture.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/resources/resources.h"

namespace eng {

std::optional<Vector2> PictureSize(std::string_view path) {
    auto file = Resources::Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // Covers the signature (0-7), chunk length (8-11), chunk type (12-15), width (16-19) and
    // height (20-23); a shorter file fails the read.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    // signature, then the IHDR chunk: length, "IHDR", width, height (big-endian)
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Bytes 00 00 01 00 give 256. Each byte is widened to unsigned before the shift, so a high top
    // byte cannot reach an int's sign bit.
    auto be32 = [&](size_t at) {
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) |
               uint32_t{head[at + 3]};
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace eng
