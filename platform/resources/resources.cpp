/*
 * Turns resource paths into files and file contents. LoadJson builds on LoadText, which builds on
 * Locate, so the path rules in Locate hold for both loaders.
 */
#include "platform/resources/resources.h"

#include <fstream>
#include <sstream>

#include "platform/data/json_read.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::filesystem::path rel{std::string(path)};
    if (rel.is_absolute()) return std::nullopt;
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    std::filesystem::path root = Application::ResourcesPath();
    // The order decides between files that share a name, so .json wins over .txt. The empty entry
    // comes last and matches a path that already has its extension.
    static const char* kExtensions[] = {".json", ".txt", ".bytes", ".xml", ".png", ""};
    for (const char* ext : kExtensions) {
        std::filesystem::path p = root / rel;
        p += ext;
        // With an error code, a failed file check counts as no match instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    std::string error;
    auto json = ReadJson(*text, &error);
    if (!json) Log::Error("Resources: malformed JSON in '" + std::string(path) + "': " + error);
    return json;
}

int Resources::UnloadUnusedAssets() { return 0; }

}  // namespace eng
