/*
 * Looks a setting up by name, first in the environment and then in the settings file. Nothing is
 * cached: each call that gets as far as the file parses it again, so an edit shows at the next
 * lookup.
 */
#include "platform/device/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/data/json_read.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

std::filesystem::path Settings::FilePath() {
    std::filesystem::path folder = Application::PersistentDataPath();
    if (folder.empty()) return {};
    return folder / "settings.json";
}

std::optional<std::string> Settings::Get(std::string_view key) {
    std::string name(key);
    // A variable set to empty text counts as unset and falls through to the file.
    if (const char* env = std::getenv(name.c_str()); env && *env) return std::string(env);

    std::filesystem::path file = FilePath();
    std::error_code ec;
    // The error_code overload reports failure without throwing; a missing file is normal and gives
    // no warning.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto read = ReadJsonSorted(text.str());
    nlohmann::json doc = read ? std::move(*read) : nlohmann::json();
    if (!read || !doc.is_object()) {
        Log::Warning("Settings: " + file.string() + " is not a JSON object; its settings are ignored");
        return std::nullopt;
    }
    auto it = doc.find(name);
    if (it == doc.end()) return std::nullopt;
    // Numbers are not converted: 5 is refused with a warning, "5" is accepted.
    if (!it->is_string()) {
        Log::Warning("Settings: the setting " + name + " in " + file.string() + " is not a text");
        return std::nullopt;
    }
    std::string value = it->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace eng
