#pragma once
// The headless host's dump: the preference table, the scene tree and the log.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::ordered_json DumpPrefs();
nlohmann::ordered_json DumpScene();
nlohmann::ordered_json DumpLog();
bool WriteDump(const std::filesystem::path& file, std::string& error);

}  // namespace eng
