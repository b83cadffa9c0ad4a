#pragma once
// Packaged content addressed by path without extension, relative to the resources folder
// ("JSON/LevelData/ServerData_tiles"). A missing resource is none; callers log it as they see fit.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Resources {
public:
    // File behind a resource path, trying the known extensions; none when absent or when the
    // path tries to leave the resources folder.
    static std::optional<std::filesystem::path> Locate(std::string_view path);
    static bool Exists(std::string_view path) { return Locate(path).has_value(); }
    static std::optional<std::string> LoadText(std::string_view path);
    // JSON data asset with member order kept; none when missing or malformed (the reason is logged).
    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path);
    // Drops cached assets nothing uses any more; returns how many were released.
    static int UnloadUnusedAssets();
};

}  // namespace eng
