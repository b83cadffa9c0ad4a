#pragma once
// Settings that belong to a machine rather than to the game: service addresses, access tokens,
// keys. They are never built into the program. A setting is read from the environment variable
// of its name, else from the member of that name in "settings.json" in the data folder, e.g.
//   { "LEVELSTORE_URL": "http://127.0.0.1:8765/lv/api?token=..." }
// Values are secrets as often as not: nothing here logs one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Settings {
public:
    // The environment variable when it is set and not empty, else the settings file's text
    // member; none otherwise.
    static std::optional<std::string> Get(std::string_view key);
    // "settings.json" in the data folder; empty when the engine has no data folder.
    static std::filesystem::path FilePath();
};

}  // namespace eng
