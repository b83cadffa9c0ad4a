// Reading the tiles file: every field, the defaults of empty keys, the refusals, and the one
// thing forgiven (a malformed position).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "run/loader_fixture.h"

namespace {

using namespace Vantrel::GameEngine;
using levelfixtures::LoaderTest;
using levelfixtures::ReadFixture;
using Json = nlohmann::ordered_json;

// One tile with one of each child, every key present, as the editor writes it.
Json FullTile() {
    // Numbers appear in both forms, as text in the pickups and coin curves and as JSON numbers in
    // the obstacle, and the loader has to read both. Tests change one value in a fresh copy, so
    // everything else in the tile has to stay valid.
    return Json::parse(R"({"Name":"t","Type":"Run",
        "Powerups":[{"type":"Magnet","chance":"50","location":"0.00,0.50,10.00","UseGlobalChance":"False"}],
        "Obstacles":[{"type":"FLYING_BIRDS","locationNodes":["-4.50,0.00,6.00","0.00,0.00,6.00"],
            "rotationNodes":["0.00,0.00,0.00","0.00,90.00,0.00"],"CoinLocations":["0.00,1.00,0.00"],"CoinSetData":[],
            "scale":1,"activationDistance":60,"rotationActivationDistance":5,"wrapMode":"PingPong","speed":6,
            "rotationSpeed":2.5,"animation":"HIT_MOVING","hitSound":"BIRDS","idleSound":"BUS_MOVING"}],
        "CoinLocations":["0.00,0.50,0.00","0.00,0.50,2.67"],"CoinSetData":[],
        "CoinCurveData":[{"Position":"-1.50,0.50,20.00","CurrentSpeed":"0.3","MinCoins":"4","MaxCoins":"8",
            "JumpType":"SPRING","FromCenter":"True"}],
        "CameraEffect":"shake"})");
}

std::string TilesText(const Json& tile) {
    // The braces make an object here because each pair starts with a string. Json::array is
    // spelled out for the tiles so that a single one still ends up inside a list.
    Json root = {{"Version", 1}, {"Tiles", Json::array({tile})}};
    return root.dump();
}

// Each expected value differs from the default that the loader uses for an empty or absent key
// wherever that default is tested below, for instance a chance of 50 against 100, so a key that
// was skipped would show.
TEST_F(LoaderTest, ReadsEveryFieldTheRunUses) {
    ASSERT_TRUE(tiles->LoadText(TilesText(FullTile()), "t.json"));
    const Tile& t = *tiles->dict.at("t");
    EXPECT_EQ(t.Type, CellType::Run);
    ASSERT_EQ(t.CoinLocations.size(), 2u);
    EXPECT_EQ(t.CoinLocations[1], eng::Vector3(0, 0.5f, 2.67f));
    // The file says "shake", so an empty string here proves that the key is ignored rather than
    // missing.
    EXPECT_EQ(t.CameraEffect, "");  // never taken from the file

    ASSERT_EQ(t.Powerups.size(), 1u);
    EXPECT_EQ(t.Powerups[0].type, PowerUpType::Magnet);
    // Written as the text "50" in the file and compared as a number.
    EXPECT_EQ(t.Powerups[0].chance, 50);
    EXPECT_FALSE(t.Powerups[0].useGlobalPowerUpChance);
    EXPECT_EQ(t.Powerups[0].position, eng::Vector3(0, 0.5f, 10));

    ASSERT_EQ(t.CoinCurves.size(), 1u);
    EXPECT_EQ(t.CoinCurves[0].JumpType, CoinCurveGenerator::JumpType::SPRING);
    EXPECT_EQ(t.CoinCurves[0].Position, eng::Vector3(-1.5f, 0.5f, 20));
    EXPECT_EQ(t.CoinCurves[0].MinCoins, 4);
    EXPECT_EQ(t.CoinCurves[0].MaxCoins, 8);
    EXPECT_TRUE(t.CoinCurves[0].FromCenter);

    ASSERT_EQ(t.Obstacles.size(), 1u);
    const ZKObstacleDefinition& o = t.Obstacles[0];
    EXPECT_EQ(o.Type, ObstacleType::FLYING_BIRDS);
    EXPECT_EQ(o.PositionNodes, (std::vector<eng::Vector3>{{-4.5f, 0, 6}, {0, 0, 6}}));
    // The three parts of a vector are read in the order x, y, z, so "0.00,90.00,0.00" is a turn of
    // 90 about y.
    EXPECT_EQ(o.RotationNodes[1], eng::Vector3(0, 90, 0));
    EXPECT_EQ(o.NodeWrapMode, ObstacleWrapMode::PingPong);
    EXPECT_EQ(o.MovementActivationDistance, 60);
    EXPECT_EQ(o.RotationActivationDistance, 5);
    EXPECT_EQ(o.MovementSpeed, 6);
    EXPECT_EQ(o.RotationSpeed, 2.5f);
    EXPECT_EQ(o.CoinLocations, (std::vector<eng::Vector3>{{0, 1, 0}}));
    EXPECT_EQ(o.animationToPlay, ZKObstacleDefinition::AnimationType::HIT_MOVING);
    EXPECT_EQ(o.hitSoundToPlay, ZKObstacleDefinition::HitSound::BIRDS);
    EXPECT_EQ(o.idleSoundToPlay, ZKObstacleDefinition::IdleSound::BUS_MOVING);
}

// Empties some keys and removes others, because the two are not treated alike for every field. The
// base tile holds other values, so what comes out must be the defaults.
TEST_F(LoaderTest, EmptyOrAbsentKeysTakeTheirDefaults) {
    Json tile = FullTile();
    Json& spot = tile["Powerups"][0];
    spot["chance"] = "";
    spot["UseGlobalChance"] = "";
    spot["location"] = "";
    Json& arc = tile["CoinCurveData"][0];
    arc["MinCoins"] = "";
    arc["MaxCoins"] = "";
    arc.erase("FromCenter");
    arc.erase("Position");
    Json& ob = tile["Obstacles"][0];
    // Removed and not emptied on purpose: an absent rotationSpeed reads as 1, but an empty one
    // refuses the file as a bad number, as the table of refusals below shows.
    ob.erase("rotationSpeed");
    ob.erase("locationNodes");
    ob["wrapMode"] = "";
    ob["animation"] = "";
    ob["hitSound"] = "";
    ob.erase("idleSound");
    // A list that is absent reads as an empty list and is not an error.
    tile.erase("CoinLocations");

    ASSERT_TRUE(tiles->LoadText(TilesText(tile), "t.json"));
    const Tile& t = *tiles->dict.at("t");
    EXPECT_TRUE(t.CoinLocations.empty());
    EXPECT_EQ(t.Powerups[0].chance, 100);
    EXPECT_TRUE(t.Powerups[0].useGlobalPowerUpChance);
    EXPECT_EQ(t.Powerups[0].position, eng::Vector3());
    // The tile had 4 and 8, so 6 and 12 can only be the defaults for the emptied counts.
    EXPECT_EQ(t.CoinCurves[0].MinCoins, 6);
    EXPECT_EQ(t.CoinCurves[0].MaxCoins, 12);
    EXPECT_FALSE(t.CoinCurves[0].FromCenter);
    EXPECT_EQ(t.CoinCurves[0].Position, eng::Vector3());
    const ZKObstacleDefinition& o = t.Obstacles[0];
    EXPECT_EQ(o.RotationSpeed, 1);
    EXPECT_TRUE(o.PositionNodes.empty());  // not the two zero nodes of a new placement
    // The rotationNodes key was left in place, so these two nodes still come from the file,
    // whatever happened to the positions beside them.
    EXPECT_EQ(o.RotationNodes.size(), 2u);
    EXPECT_EQ(o.NodeWrapMode, ObstacleWrapMode::Once);
    EXPECT_EQ(o.animationToPlay, ZKObstacleDefinition::AnimationType::DEFAULT);
    EXPECT_EQ(o.hitSoundToPlay, ZKObstacleDefinition::HitSound::DEFAULT);
    EXPECT_EQ(o.idleSoundToPlay, ZKObstacleDefinition::IdleSound::DEFAULT);
}

TEST_F(LoaderTest, StaticStraightEmptyTileHasNothingOnIt) {
    // This tile is built in and needs no file, so nothing is loaded before it is read.
    const Tile& t = *Tile::StraightEmpty;
    EXPECT_EQ(t.Name, "Straight empty");
    EXPECT_EQ(t.Type, CellType::Run);
    EXPECT_TRUE(t.CoinLocations.empty() && t.CoinCurves.empty() && t.Powerups.empty() && t.Obstacles.empty());
}

// Each case spoils one value of an otherwise valid tile. Names must match exactly, including their
// case, so "run" is not accepted for Run, and numbers take neither a decimal comma nor, for coin
// counts, a fraction.
TEST_F(LoaderTest, RefusesTheWholeFileAtTheFirstBadValue) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
        LevelLoadErrorKind kind;
        // The key is the path from the tile to the value, such as Obstacles[0].speed, and the
        // value is the text that was found. An absent key that has no default, such as
        // activationDistance, is reported with an empty value.
        std::string key, value;
    } cases[] = {
        {"empty cell type", [](Json& t) { t["Type"] = ""; }, LevelLoadErrorKind::UnknownName, "Type", ""},
        {"unknown cell type", [](Json& t) { t["Type"] = "run"; }, LevelLoadErrorKind::UnknownName, "Type", "run"},
        {"empty jump kind", [](Json& t) { t["CoinCurveData"][0]["JumpType"] = ""; }, LevelLoadErrorKind::UnknownName,
         "CoinCurveData[0].JumpType", ""},
        {"unknown pickup", [](Json& t) { t["Powerups"][0]["type"] = "Shield"; }, LevelLoadErrorKind::UnknownName,
         "Powerups[0].type", "Shield"},
        {"unknown obstacle", [](Json& t) { t["Obstacles"][0]["type"] = "BARICADE"; }, LevelLoadErrorKind::UnknownName,
         "Obstacles[0].type", "BARICADE"},
        {"unknown animation", [](Json& t) { t["Obstacles"][0]["animation"] = "FALL"; }, LevelLoadErrorKind::UnknownName,
         "Obstacles[0].animation", "FALL"},
        {"unknown idle sound", [](Json& t) { t["Obstacles"][0]["idleSound"] = "HUM"; }, LevelLoadErrorKind::UnknownName,
         "Obstacles[0].idleSound", "HUM"},
        {"unknown wrap mode", [](Json& t) { t["Obstacles"][0]["wrapMode"] = "Bounce"; }, LevelLoadErrorKind::UnknownName,
         "Obstacles[0].wrapMode", "Bounce"},
        {"empty speed", [](Json& t) { t["Obstacles"][0]["speed"] = ""; }, LevelLoadErrorKind::BadNumber,
         "Obstacles[0].speed", ""},
        {"no activation distance", [](Json& t) { t["Obstacles"][0].erase("activationDistance"); },
         LevelLoadErrorKind::BadNumber, "Obstacles[0].activationDistance", ""},
        {"decimal comma", [](Json& t) { t["Obstacles"][0]["rotationActivationDistance"] = "1,5"; },
         LevelLoadErrorKind::BadNumber, "Obstacles[0].rotationActivationDistance", "1,5"},
        {"empty rotation speed", [](Json& t) { t["Obstacles"][0]["rotationSpeed"] = ""; }, LevelLoadErrorKind::BadNumber,
         "Obstacles[0].rotationSpeed", ""},
        {"coin count in words", [](Json& t) { t["CoinCurveData"][0]["MinCoins"] = "six"; }, LevelLoadErrorKind::BadNumber,
         "CoinCurveData[0].MinCoins", "six"},
        {"fractional coin count", [](Json& t) { t["CoinCurveData"][0]["MaxCoins"] = "7.5"; },
         LevelLoadErrorKind::BadNumber, "CoinCurveData[0].MaxCoins", "7.5"},
        {"chance in words", [](Json& t) { t["Powerups"][0]["chance"] = "often"; }, LevelLoadErrorKind::BadNumber,
         "Powerups[0].chance", "often"},
        {"centred flag", [](Json& t) { t["CoinCurveData"][0]["FromCenter"] = "yes"; }, LevelLoadErrorKind::BadBoolean,
         "CoinCurveData[0].FromCenter", "yes"},
        {"global chance flag", [](Json& t) { t["Powerups"][0]["UseGlobalChance"] = "1"; }, LevelLoadErrorKind::BadBoolean,
         "Powerups[0].UseGlobalChance", "1"},
        {"obstacles not a list", [](Json& t) { t["Obstacles"] = "none"; }, LevelLoadErrorKind::Malformed, "Obstacles",
         "none"},
    };
    for (auto& c : cases) {
        // A valid tile goes ahead of the spoiled one, so a correct error must point to entry 1 and
        // not to the start of the file. The two names differ because equal ones would be refused
        // as duplicates and hide the error under test.
        Json good = FullTile();
        good["Name"] = "good";
        Json bad = FullTile();
        bad["Name"] = "bad";
        c.spoil(bad);
        Json root = {{"Version", 1}, {"Tiles", Json::array({good, bad})}};

        LevelLoadResult r = tiles->LoadText(root.dump(), "tiles.json");
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.Error->Kind, c.kind) << c.what;
        EXPECT_EQ(r.Error->File, "tiles.json");
        EXPECT_EQ(r.Error->Entry, 1) << c.what;
        EXPECT_EQ(r.Error->EntryName, "bad") << c.what;
        EXPECT_EQ(r.Error->Key, c.key) << c.what;
        EXPECT_EQ(r.Error->Value, c.value) << c.what;
        // Holds for each round without clearing the table: were the good tile kept, the next round
        // would meet its name again.
        EXPECT_TRUE(tiles->dict.empty()) << c.what << ": the good tile before it is not kept either";
    }
}

TEST_F(LoaderTest, RefusesDuplicateTilesAndTextThatIsNotJson) {
    // The first of the two equal tiles is fine in itself. The second one, entry 1, gets the blame.
    Json root = {{"Version", 1}, {"Tiles", Json::array({FullTile(), FullTile()})}};
    LevelLoadResult dup = tiles->LoadText(root.dump(), "tiles.json");
    ASSERT_FALSE(dup);
    EXPECT_EQ(dup.Error->Kind, LevelLoadErrorKind::DuplicateTile);
    EXPECT_EQ(dup.Error->Entry, 1);
    // Pins the whole message, so the order of file, entry, name, key, value and reason is part of
    // what is checked.
    EXPECT_EQ(dup.Error->ToString(),
              "tiles.json: entry 1 (\"t\"), key \"Name\", value \"t\": a tile of this name is already loaded");

    // A tile that is already in the table counts as well.
    ASSERT_TRUE(tiles->LoadText(TilesText(FullTile()), "a.json"));
    // A load adds to the table instead of replacing it, so the name clashes even though it comes
    // from a different file.
    EXPECT_EQ(tiles->LoadText(TilesText(FullTile()), "b.json").Error->Kind, LevelLoadErrorKind::DuplicateTile);

    // Text that breaks off, valid JSON whose root is a list instead of an object, and no text at
    // all. None of them gets as far as an entry, so the entry reported is -1.
    for (const char* text : {"{\"Tiles\":[", "[1,2]", ""}) {
        LevelLoadResult r = tiles->LoadText(text, "broken.json");
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.Error->Kind, LevelLoadErrorKind::Malformed) << text;
        EXPECT_EQ(r.Error->Entry, -1);
    }
    // The one tile from a.json is still there: none of the refused loads after it added to the
    // table or emptied it.
    EXPECT_EQ(tiles->dict.size(), 1u);
}

// A vector that does not split into three numbers does not refuse the file. The load succeeds, the
// vector becomes zero and one line in the log tells of it.
TEST_F(LoaderTest, MalformedVectorIsLoggedAndReadAsZero) {
    struct Case {
        const char* text;
        eng::Vector3 expected;
        bool logged;
    } cases[] = {
        {"1.5,0,10", {1.5f, 0, 10}, false},
        {"1.25,0.5,-3.125", {1.25f, 0.5f, -3.125f}, false},
        {"1.5,0", {}, true},
        {"a,b,c", {}, true},
        {"1.5;0;10", {}, true},
    };
    for (auto& c : cases) {
        // Without this, a line logged by an earlier case could be found again and taken for one of
        // this case.
        eng::Log::ClearRecent();
        Json tile = FullTile();
        tile["CoinLocations"] = Json::array({c.text});
        // The same text goes through a coin list and a node list. The valid second node shows that
        // a malformed vector keeps its place as zero: if it were dropped, node 0 would be (0, 0,
        // 6).
        tile["Obstacles"][0]["locationNodes"] = Json::array({c.text, "0.00,0.00,6.00"});
        // Each case loads a tile named "t", which would be refused as a duplicate if the one
        // before it were still in the table.
        tiles->dict.clear();
        ASSERT_TRUE(tiles->LoadText(TilesText(tile), "t.json")) << c.text;
        const Tile& t = *tiles->dict.at("t");
        EXPECT_EQ(t.CoinLocations[0], c.expected) << c.text;
        EXPECT_EQ(t.Obstacles[0].PositionNodes[0], c.expected) << c.text;
        // The line starts with the name of the game object and the type of the component, so it
        // depends on the object being called "LevelLoaders" in the fixture.
        const std::string line = std::string("LevelLoaders (Vantrel.GameEngine.TileLoader): Unable to parse the following vector: ") + c.text + ".";
        EXPECT_EQ(LogContains(line), c.logged) << c.text;
    }
}

TEST_F(LoaderTest, StaticLoadNeedsARegisteredLoaderAndAFile) {
    LevelLoadResult missing = TileLoader::Load("NoSuchTiles");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.Error->Kind, LevelLoadErrorKind::MissingFile);
    // The name given to Load is put behind the folder of the level data, and both the error and
    // the log show the full path.
    EXPECT_EQ(missing.Error->File, "JSON/LevelData/NoSuchTiles");
    EXPECT_TRUE(LogContains("Level file rejected: JSON/LevelData/NoSuchTiles"));

    // The static calls reach the loader that lives in the scene. Once it is destroyed and a frame
    // has passed, there is no tile table to return and Load reports NoLoader.
    eng::Destroy(loaders);
    Frames(1);
    EXPECT_EQ(TileLoader::tileList(), nullptr);
    EXPECT_EQ(TileLoader::Load("ServerData_tiles").Error->Kind, LevelLoadErrorKind::NoLoader);
}

}  // namespace
