#pragma once
// Reads the tiles file into the name table that segments and cells take their tiles from. One
// component in the main scene; it registers itself when created, and the static entry points
// act on the registered loader.
//
// The reading is strict: an unknown enumeration name, a duplicate tile, or a number that is
// empty where one is required refuses the whole file, and nothing of it is kept. A malformed
// position is the one thing forgiven: it is logged and read as zero.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "run/LevelLoadError.h"
#include "run/Tile.h"

namespace Vantrel::GameEngine {

class TileLoader : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.TileLoader")

    using TileTable = std::unordered_map<std::string, std::shared_ptr<Tile>>;

    static inline eng::Ref<TileLoader> m_Instance;

    TileTable dict;  // tile name -> tile, exact match

    // Reads the tiles file of that resource name ("ServerData_tiles", under "JSON/LevelData/"),
    // or in a level-editor test run the editor's in-memory "tempeditorfile_tiles.json", into
    // the registered loader's table. A refusal is logged and returned.
    static LevelLoadResult Load(std::string_view fileName);
    // The registered loader's table; none when no loader is registered.
    static const TileTable* tileList();

    // Reads a tiles text into this loader's table; source names the text in messages. All or
    // nothing: a refused text leaves the table as it was. Does not log the refusal.
    // With a report (the level check), a refused tile is noted there and the others are still
    // read; the result is then the first refusal, if any. Without one, the first refusal ends
    // the load.
    LevelLoadResult LoadText(std::string_view text, std::string_view source, LevelCheckReport* report = nullptr);

    // Name parsers: the member of exactly that name, none otherwise.
    static std::optional<CellType> GetTileTypeFromName(std::string_view name);
    static std::optional<CoinCurveGenerator::JumpType> GetJumpTypeFromName(std::string_view name);
    static std::optional<PowerUpType> GetPowerupTypeFromName(std::string_view name);
    static std::optional<ObstacleType> GetObstacleTypeFromName(std::string_view name);
    static std::optional<ZKObstacleDefinition::AnimationType> GetObstacleAnimationTypeFromName(std::string_view name);
    static std::optional<ZKObstacleDefinition::HitSound> GetObstacleHitSoundFromName(std::string_view name);
    static std::optional<ZKObstacleDefinition::IdleSound> GetObstacleIdleSoundFromName(std::string_view name);
    // The empty text is Once.
    static std::optional<ObstacleWrapMode> GetWrapModeFromName(std::string_view name);
    // Three comma-separated decimal numbers; anything else is logged and gives the zero vector.
    eng::Vector3 GetVectorFromString(std::string_view text) const;

    static constexpr std::string_view kFolder = "JSON/LevelData/";
    static constexpr std::string_view kTestFile = "tempeditorfile_tiles.json";

protected:
    void Awake() override;
};

}  // namespace Vantrel::GameEngine
