#pragma once
// Pictures to and from file bytes: decoding what a web server or a resource holds (PNG, JPEG,
// and the other common formats) and encoding a picture as PNG for saving.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/texture.h"

namespace eng {

// None when the bytes are not a picture this build can read.
std::shared_ptr<Texture2D> DecodeImage(std::span<const uint8_t> bytes, std::string name = {});
// Width and height a picture's bytes declare, read from its header without decoding it; none
// when the bytes are not a picture this build can read. Lets callers refuse huge pictures
// before spending the memory.
std::optional<std::pair<int, int>> ImageSize(std::span<const uint8_t> bytes);
// PNG file bytes of the picture; empty for a picture without pixels.
std::string EncodeToPNG(const Texture2D& picture);
// The picture resource at a path without extension ("Textures/Road"); none when it is missing
// or not a picture.
std::shared_ptr<Texture2D> LoadTextureResource(std::string_view path);

}  // namespace eng
