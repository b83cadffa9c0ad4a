/*
 * Turns the text of a level file into shared Tile objects and keeps them by name. Load finds the
 * scene's loader and passes the text to LoadText, which parses the root, has TilesReader read the
 * entries of "Tiles" in turn and merges the finished tiles into dict. Content that cannot be
 * accepted travels up as a LevelFile::Rejection and comes back to the caller as an error value. A
 * report changes how that ends: without one the first rejection stops the load, with one the
 * rejected tiles are noted and the rest are still merged.
 */
#include "run/TileLoader.h"

#include "leveldata/TKUtility.h"
#include "platform/log/log.h"
#include "run/LevelFileReader.h"

namespace Vantrel::GameEngine {

using LevelFile::EntryReader;
using LevelFile::Node;

// The loader that woke last is the one the static functions use.
void TileLoader::Awake() { m_Instance = this; }

// Null means that there is no loader, which is not the same as an empty table. The pointer leads
// into the loader itself, so it must not be kept longer than the loader lives.
const TileLoader::TileTable* TileLoader::tileList() {
    TileLoader* loader = m_Instance.Get();
    return loader ? &loader->dict : nullptr;
}

LevelLoadResult TileLoader::Load(std::string_view fileName) {
    TileLoader* loader = m_Instance.Get();
    // Without a loader there is no table to fill, so the error is logged and returned before a
    // read is tried.
    if (!loader) {
        LevelLoadError e;
        e.Kind = LevelLoadErrorKind::NoLoader;
        e.File = std::string(kFolder) + std::string(fileName);
        e.Reason = "no tile loader in the scene";
        eng::Log::Warning("TileLoader: " + e.ToString());
        return {std::move(e)};
    }
    // No report is passed on, so one bad tile fails the whole file and none of its tiles are
    // added.
    return LevelFile::LoadThrough(kFolder, fileName, kTestFile, "tiles",
                                  [loader](std::string_view text, std::string_view source) {
                                      return loader->LoadText(text, source);
                                  });
}

std::optional<CellType> TileLoader::GetTileTypeFromName(std::string_view name) {
    CellType v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<CoinCurveGenerator::JumpType> TileLoader::GetJumpTypeFromName(std::string_view name) {
    CoinCurveGenerator::JumpType v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
// v starts as value 0, which is Invincibility, a real kind. An unknown name is therefore told by
// the empty optional and not by a special value; the other lookups here work the same way.
std::optional<PowerUpType> TileLoader::GetPowerupTypeFromName(std::string_view name) {
    PowerUpType v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<ObstacleType> TileLoader::GetObstacleTypeFromName(std::string_view name) {
    ObstacleType v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<ZKObstacleDefinition::AnimationType> TileLoader::GetObstacleAnimationTypeFromName(std::string_view name) {
    ZKObstacleDefinition::AnimationType v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<ZKObstacleDefinition::HitSound> TileLoader::GetObstacleHitSoundFromName(std::string_view name) {
    ZKObstacleDefinition::HitSound v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<ZKObstacleDefinition::IdleSound> TileLoader::GetObstacleIdleSoundFromName(std::string_view name) {
    ZKObstacleDefinition::IdleSound v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}
std::optional<ObstacleWrapMode> TileLoader::GetWrapModeFromName(std::string_view name) {
    ObstacleWrapMode v{};
    return TryParseName(name, v) ? std::optional(v) : std::nullopt;
}

// A vector that does not parse costs a log entry and becomes zero; it does not reject the tile.
eng::Vector3 TileLoader::GetVectorFromString(std::string_view text) const {
    if (auto v = TKUtility::JSONParsing::TryJSONToVec3(text)) return *v;
    eng::Log::Error(eng::Format("{0}: Unable to parse the following vector: {1}.", ToString(), std::string(text)));
    return eng::Vector3{};
}

namespace {

// Reads every tile of the file; the loader only supplies the vector parsing and its log name.
class TilesReader {
public:
    TilesReader(const TileLoader& loader, std::string_view source, LevelCheckReport* report)
        : loader_(loader), source_(source), report_(report) {}

    // Fills a new tile field by field. If a rejection is thrown halfway, the shared pointer drops
    // the unfinished tile, so the caller never sees one.
    std::shared_ptr<Tile> ReadTile(const Node& entry, int index) {
        EntryReader r(source_, index, report_);
        auto tile = std::make_shared<Tile>();
        tile->Name = EntryReader::Text(entry, "Name");
        // The name is read and handed over first, so that messages about the later fields can say
        // which tile they concern.
        r.SetEntryName(tile->Name);
        if (const Node* name = TKUtility::JSONParsing::Member(entry, "Name"); name && !name->is_string())
            r.Warn(LevelLoadErrorKind::Malformed, "Name", TKUtility::JSONParsing::NodeText(*name),
                   "the tile name is not a JSON string; read as \"" + tile->Name + "\"");
        tile->Type = r.RequiredName(entry, "Type", kCellTypeNames, "CellType");
        ReadVectors(r, entry, "CoinLocations", tile->CoinLocations);

        if (const Node* arcs = r.Array(entry, "CoinCurveData")) {
            for (size_t i = 0; i < arcs->size(); ++i) {
                const Node& a = r.ObjectAt(*arcs, i, "CoinCurveData");
                // Puts the list and index before the keys in messages for this turn of the loop: a
                // problem with MinCoins in the third arc is reported as CoinCurveData[2].MinCoins.
                EntryReader::Scope scope(r, "CoinCurveData[" + std::to_string(i) + "].");
                CoinCurveDefinition c;
                c.Position = VectorOrZero(r, a, "Position");
                // An arc that gives no counts gets 6 and 12 here, not the 0 and 0 of a new
                // CoinCurveDefinition.
                c.MinCoins = r.IntOr(a, "MinCoins", 6);
                c.MaxCoins = r.IntOr(a, "MaxCoins", 12);
                c.FromCenter = r.BoolOr(a, "FromCenter", false);
                c.JumpType = r.RequiredName(a, "JumpType", kCoinJumpTypeNames, "CoinCurveGenerator.JumpType");
                tile->CoinCurves.push_back(c);
            }
        }

        if (const Node* spots = r.Array(entry, "Powerups")) {
            for (size_t i = 0; i < spots->size(); ++i) {
                const Node& p = r.ObjectAt(*spots, i, "Powerups");
                EntryReader::Scope scope(r, "Powerups[" + std::to_string(i) + "].");
                PowerUpDefinition d;
                d.type = r.RequiredName(p, "type", kPowerUpTypeNames, "PowerUpType");
                d.chance = r.FloatOr(p, "chance", 100);
                d.useGlobalPowerUpChance = r.BoolOr(p, "UseGlobalChance", true);
                // The file calls this "location", and a spot without one sits at the cell's
                // origin.
                d.position = VectorOrZero(r, p, "location");
                tile->Powerups.push_back(d);
            }
        }

        if (const Node* obstacles = r.Array(entry, "Obstacles")) {
            for (size_t i = 0; i < obstacles->size(); ++i) {
                const Node& o = r.ObjectAt(*obstacles, i, "Obstacles");
                EntryReader::Scope scope(r, "Obstacles[" + std::to_string(i) + "].");
                tile->Obstacles.push_back(ReadObstacle(r, o));
            }
        }
        return tile;
    }

private:
    ZKObstacleDefinition ReadObstacle(EntryReader& r, const Node& o) {
        using Def = ZKObstacleDefinition;
        Def d;
        d.Type = r.RequiredName(o, "type", kObstacleTypeNames, "ObstacleType");
        // Animation and sounds may be left out and then become DEFAULT, while the obstacle's type
        // has to be there.
        d.animationToPlay = r.NameOr(o, "animation", kObstacleAnimationTypeNames, "ZKObstacleDefinition.AnimationType",
                                     Def::AnimationType::DEFAULT);
        d.hitSoundToPlay =
            r.NameOr(o, "hitSound", kObstacleHitSoundNames, "ZKObstacleDefinition.HitSound", Def::HitSound::DEFAULT);
        d.idleSoundToPlay =
            r.NameOr(o, "idleSound", kObstacleIdleSoundNames, "ZKObstacleDefinition.IdleSound", Def::IdleSound::DEFAULT);
        // An absent node list is an empty path, not the two zero nodes a new placement has.
        d.PositionNodes.clear();
        d.RotationNodes.clear();
        ReadVectors(r, o, "locationNodes", d.PositionNodes);
        ReadVectors(r, o, "rotationNodes", d.RotationNodes);
        // These three numbers have no fallback, so an obstacle must give them even if it stands
        // still.
        d.MovementActivationDistance = r.RequiredFloat(o, "activationDistance");
        d.RotationActivationDistance = r.RequiredFloat(o, "rotationActivationDistance");
        d.MovementSpeed = r.RequiredFloat(o, "speed");
        std::string wrap = EntryReader::Text(o, "wrapMode");
        std::optional<ObstacleWrapMode> mode = TileLoader::GetWrapModeFromName(wrap);
        // Reject must not return here, since *mode is read straight after it.
        if (!mode) r.Reject(LevelLoadErrorKind::UnknownName, "wrapMode", wrap, "not a wrap mode (Once, Loop, PingPong or empty)");
        d.NodeWrapMode = *mode;
        // Present: it must be a number, even when empty; absent: 1.
        d.RotationSpeed = EntryReader::Has(o, "rotationSpeed") ? r.RequiredFloat(o, "rotationSpeed") : 1.0f;
        ReadVectors(r, o, "CoinLocations", d.CoinLocations);
        return d;
    }

    // Adds to out and leaves it alone when the list is absent, which is why ReadObstacle empties
    // the node lists before calling. List items are turned into text first, as the vector parser
    // takes text, and carry their index in messages, such as "locationNodes[0]".
    void ReadVectors(EntryReader& r, const Node& object, std::string_view key, std::vector<eng::Vector3>& out) {
        const Node* list = r.Array(object, key);
        if (!list) return;
        out.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i)
            out.push_back(Vector(r, TKUtility::JSONParsing::NodeText((*list)[i]), std::string(key) + "[" + std::to_string(i) + "]"));
    }

    // An empty text quietly gives zero; a text that is there but does not parse goes through
    // Vector and is reported.
    eng::Vector3 VectorOrZero(EntryReader& r, const Node& object, std::string_view key) {
        std::string text = EntryReader::Text(object, key);
        return text.empty() ? eng::Vector3{} : Vector(r, text, key);
    }

    // The loader's own reading (which logs a text that does not parse and reads zero), noted
    // for the level check with the tile and key.
    eng::Vector3 Vector(EntryReader& r, const std::string& text, std::string_view key) {
        // During a check the text is parsed twice, here to note a failure and below for the value;
        // a normal load parses it once.
        if (r.Checking() && !TKUtility::JSONParsing::TryJSONToVec3(text))
            r.Warn(LevelLoadErrorKind::Malformed, key, text, "not a vector of three numbers; read as 0,0,0");
        return loader_.GetVectorFromString(text);
    }

    // Held by reference, so the loader must outlive the reader; LoadText keeps the reader as a
    // local while working on that same loader.
    const TileLoader& loader_;
    std::string source_;
    // Null in a normal load, set when the level check wants problems collected.
    LevelCheckReport* report_;
};

}  // namespace

// The inner try deals with one tile and the outer with the file as a whole: a root that is
// refused, or a tile's rejection thrown on because there is no report.
LevelLoadResult TileLoader::LoadText(std::string_view text, std::string_view source, LevelCheckReport* report) {
    try {
        Node root = LevelFile::ParseRoot(text, source);
        TilesReader reader(*this, source, report);
        // Tiles gather here first, so a load that stops halfway leaves dict as it was.
        TileTable loaded;
        // If this gives null, the load succeeds without adding a tile.
        if (const Node* tiles = LevelFile::RootArray(root, "Tiles", source)) {
            for (size_t i = 0; i < tiles->size(); ++i) {
                const int index = static_cast<int>(i);
                const Node& entry = (*tiles)[i];
                try {
                    if (!entry.is_object())
                        LevelFile::Reject(source, index, {}, LevelLoadErrorKind::Malformed, "Tiles[" + std::to_string(i) + "]",
                                          TKUtility::JSONParsing::NodeText(entry), "not a JSON object");
                    std::shared_ptr<Tile> tile = reader.ReadTile(entry, index);
                    // dict holds the tiles of earlier loads and loaded those of this file, so both
                    // are asked. Without the test, emplace and merge would keep the first tile of
                    // a name and drop the second without a word.
                    if (dict.count(tile->Name) || loaded.count(tile->Name))
                        LevelFile::Reject(source, index, tile->Name, LevelLoadErrorKind::DuplicateTile, "Name", tile->Name,
                                          "a tile of this name is already loaded");
                    loaded.emplace(tile->Name, std::move(tile));
                } catch (LevelFile::Rejection& r) {
                    // the game stops at the first; the check notes it and reads on
                    if (!report) throw;
                    report->Rejections.push_back(std::move(r.error));
                }
            }
        }
        // merge moves the entries over without copying tiles. It would leave behind names that
        // dict already has, but the duplicate test above has ruled those out.
        dict.merge(loaded);
        // In a check the result is an error as soon as the report holds a rejection, even though
        // the tiles that passed are now in dict.
        if (report && !report->Rejections.empty()) return {report->Rejections.front()};
        return {};
    } catch (LevelFile::Rejection& r) {
        // Copied, not moved, because the next line still needs the error for the result.
        if (report) report->Rejections.push_back(r.error);
        return {std::move(r.error)};
    }
}

}  // namespace Vantrel::GameEngine
