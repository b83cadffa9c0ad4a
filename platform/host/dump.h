#pragma once
// The headless host's dump: the preference table, the scene tree and the log, then any named
// sections the game adds (the run's figures, for one): the engine knows them only as callbacks.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::ordered_json DumpPrefs();
nlohmann::ordered_json DumpScene();
nlohmann::ordered_json DumpLog();
// Adds (or replaces) a section written after the log under that name; a section that returns
// null is left out of that dump.
using DumpSection = std::function<nlohmann::ordered_json()>;
void RegisterDumpSection(const std::string& name, DumpSection section);
nlohmann::ordered_json BuildDump();
bool WriteDump(const std::filesystem::path& file, std::string& error);

}  // namespace eng
