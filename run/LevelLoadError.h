#pragma once
// Why a level file was rejected. The level loaders are strict on purpose (designers rely on a bad
// file being refused rather than half read), and each refusal names the file, the entry, the key
// and the value at fault, so that the designer can find it and the run controller can stop in a
// defined state instead of carrying on with half the content.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::GameEngine {

enum class LevelLoadErrorKind {
    NoLoader,        // no loader component is registered
    MissingFile,     // the resource or in-memory file is not there
    Malformed,       // not JSON, or a member of the wrong JSON type
    UnknownName,     // an enumeration name that is not a member
    DuplicateTile,   // a tile name that occurs twice
    UnknownTile,     // a segment names a tile that is not loaded
    TilesNotLoaded,  // segments loaded before the tiles
    BadNumber,       // a number that is empty where one is required, or not a number
    BadBoolean,      // a boolean text that is neither "True" nor "False"
    TablesNotEmpty,  // a second segment load without emptying the tables first
};

std::string_view NameOf(LevelLoadErrorKind kind);

struct LevelLoadError {
    LevelLoadErrorKind Kind = LevelLoadErrorKind::Malformed;
    std::string File;       // the resource path or in-memory file name read
    int Entry = -1;         // index in "Tiles" or "Segments"; -1 for the file as a whole
    std::string EntryName;  // the entry's "Name", when it has been read
    std::string Key;        // e.g. "Obstacles[1].speed"
    std::string Value;      // the offending text
    std::string Reason;

    // "JSON/LevelData/ServerData_tiles: entry 3 ("run_block"), key "Obstacles[1].type", value
    // "BARICADE": not an ObstacleType name"
    std::string ToString() const;
};

// What a load came to: nothing (loaded) or the reason it was refused.
struct LevelLoadResult {
    std::optional<LevelLoadError> Error;

    bool Ok() const { return !Error.has_value(); }
    explicit operator bool() const { return Ok(); }
};

// What the designers' level check collects: every refusal, not only the first, and the things
// the loaders accept but read in a way the designer may not expect (a vector that does not
// parse is read as zero, a mark other than "True"/"False" counts as set). Warnings use the same
// fields as refusals.
struct LevelCheckReport {
    std::vector<LevelLoadError> Rejections;
    std::vector<LevelLoadError> Warnings;
};

}  // namespace Vantrel::GameEngine
