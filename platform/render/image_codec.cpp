/*
 * Turns encoded picture bytes into textures and textures into PNG bytes, flipping the row order on
 * the way in both directions. Blocking, worker-thread and resource loading all end in DecodeImage,
 * so they share its limits and its null result on failure. ImageSize reads only the dimensions and
 * applies the same length check.
 */
#include "platform/render/image_codec.h"

#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/resources/resources.h"
#include "platform/services/service_worker.h"
#include "platform/threads/main_thread.h"

namespace eng {

std::shared_ptr<Texture2D> DecodeImage(std::span<const uint8_t> bytes, std::string name) {
    // The decoder takes its length as an int, so a longer buffer would be cut or turn negative in
    // the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, which is why rows below are w * 4 bytes;
    // channels reports the file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return nullptr;
    auto tex = std::make_shared<Texture2D>(w, h, std::move(name));
    // files store the top row first; textures keep the bottom row first
    auto& px = tex->Pixels();
    size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 goes to texture row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    return tex;
}

std::shared_ptr<ImageDecodeOperation> DecodeImageAsync(std::string bytes, std::string name) {
    auto op = std::make_shared<ImageDecodeOperation>();
    // The closure owns the bytes and shares op, so the caller may drop either before the worker
    // runs.
    services::RunOnWorker([op, bytes = std::move(bytes), name = std::move(name)]() mutable {
        auto picture = DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, std::move(name));
        // The result is handed over on the main thread, so IsDone and Picture need no lock; a
        // failed decode still sets done_, with a null picture.
        MainThread::Post([op, picture = std::move(picture)]() mutable {
            op->picture_ = std::move(picture);
            op->done_ = true;
        });
    });
    return op;
}

std::optional<std::pair<int, int>> ImageSize(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return std::nullopt;
    return std::make_pair(w, h);
}

std::string EncodeToPNG(const Texture2D& picture) {
    int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0) return {};
    std::string out;
    // write rows top first, the way files store them
    const uint8_t* last = picture.Pixels().data() + static_cast<size_t>(h - 1) * w * 4;
    // Starting at the last row with a negative stride walks the buffer backwards, so no flipped
    // copy is needed.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, last, -w * 4);
    return out;
}

std::shared_ptr<Texture2D> LoadTextureResource(std::string_view path) {
    auto bytes = Resources::LoadText(path);
    if (!bytes) return nullptr;
    std::string name(path);
    // "Textures/Road" names the texture "Road"; a path without a slash is used whole.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    return DecodeImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, std::move(name));
}

}  // namespace eng
