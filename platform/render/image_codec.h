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
#include "platform/routines/routine.h"

namespace eng {

// None when the bytes are not a picture this build can read.
std::shared_ptr<Texture2D> DecodeImage(std::span<const uint8_t> bytes, std::string name = {});
// Width and height a picture's bytes declare, read from its header without decoding it; none
// when the bytes are not a picture this build can read. Lets callers refuse huge pictures
// before spending the memory.
std::optional<std::pair<int, int>> ImageSize(std::span<const uint8_t> bytes);
// A decode that runs on a worker thread, so a large picture never holds up a frame. Done (and
// its picture, none when the bytes are not a picture, readable) from the main-thread queue's
// turn after the worker has finished; a routine waits for it with WaitFor.
class ImageDecodeOperation final : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    const std::shared_ptr<Texture2D>& Picture() const { return picture_; }

private:
    friend std::shared_ptr<ImageDecodeOperation> DecodeImageAsync(std::string bytes, std::string name);
    bool done_ = false;  // main thread only
    std::shared_ptr<Texture2D> picture_;
};
std::shared_ptr<ImageDecodeOperation> DecodeImageAsync(std::string bytes, std::string name = {});

// PNG file bytes of the picture; empty for a picture without pixels.
std::string EncodeToPNG(const Texture2D& picture);
// The picture resource at a path without extension ("Textures/Road"); none when it is missing
// or not a picture.
std::shared_ptr<Texture2D> LoadTextureResource(std::string_view path);

}  // namespace eng
