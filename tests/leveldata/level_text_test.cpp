// The level files' text: the helpers every record writes with, golden objects, round trips,
// and the editor's lenient readers.
#include <gtest/gtest.h>

#include <limits>

#include "platform/data/json_read.h"

#include <fstream>
#include <sstream>

#include "leveldata/TKCoinCurveData.h"
#include "leveldata/TKCoinSetData.h"
#include "leveldata/TKObstacleData.h"
#include "leveldata/TKPowerupData.h"
#include "leveldata/TKSettings.h"
#include "leveldata/TKTileData.h"
#include "leveldata/TKUtility.h"

using Json = TKUtility::JSONParsing;
using Node = Json::Node;
namespace GE = Vantrel::GameEngine;

namespace {

// Opened in binary mode so the bytes come through untranslated, because the golden tests compare
// whole texts exactly. A file that cannot be opened raises nothing here and gives an empty string,
// so the failure only shows in the caller's checks.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(LR_FIXTURES_DIR) + "/leveldata/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Node Parse(const std::string& text) { return Node::parse(text); }

}  // namespace

TEST(LevelText, VectorsAlwaysHaveTwoDecimalsAndAPoint) {
    struct Case {
        eng::Vector3 v;
        const char* text;
    } cases[] = {
        {{0, 0.5f, 39.99f}, "\"0.00,0.50,39.99\""},
        {{-1.5f, 0, 1}, "\"-1.50,0.00,1.00\""},
        {{8.0f / 3.0f, 16.0f / 3.0f, 100}, "\"2.67,5.33,100.00\""},
        {{-0.001f, -0.0f, 0.004f}, "\"0.00,0.00,0.00\""},  // nothing that rounds to zero prints "-0.00"
    };
    // The texts are rounded, not cut: 8/3 is 2.666..., which must print as 2.67, while 16/3 gives
    // 5.33. The third decimal is lost on writing, so a vector read back from a file can differ
    // from the one written by up to about half a hundredth per axis.
    for (const Case& c : cases) EXPECT_EQ(Json::Vec3ToJSON(c.v), c.text);
}

TEST(LevelText, VectorReaderSplitsAtCommasAndAcceptsAnyDecimals) {
    struct Case {
        const char* text;
        bool ok;
        eng::Vector3 v;
    } cases[] = {
        {"1,2,3", true, {1, 2, 3}},
        {"0.125,-2.5,39.990001", true, {0.125f, -2.5f, 39.990001f}},
        {"1,2,3,4", true, {1, 2, 3}},  // only the first three parts count
        {"1,2", false, {}},
        {"1,,3", false, {}},
        {"a,b,c", false, {}},
        {"1;2;3", false, {}},
        {"", false, {}},
        {"1,2,nan", false, {}},
    };
    // Each text goes through both readers, which must agree: where TryJSONToVec3 gives an empty
    // result, JSONToVec3 throws FormatError. An empty part, as in "1,,3", is a failure and does
    // not count as zero.
    for (const Case& c : cases) {
        auto v = Json::TryJSONToVec3(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // EXPECT_EQ does not stop the test, so this guard keeps an empty result from being
        // dereferenced after a mismatch above.
        if (v && c.ok) {
            EXPECT_EQ(*v, c.v) << c.text;
        }
        if (!c.ok) {
            EXPECT_THROW(Json::JSONToVec3(c.text), Json::FormatError) << c.text;
        }
    }
}

TEST(LevelText, PairsOfEveryKind) {
    std::string s;
    Json::AppendKeyValueJSONPair("a", "x", s);
    // The cast gives the null pointer a definite type for choosing the overload. A null text is
    // written as an empty string, so the key is still present.
    Json::AppendKeyValueJSONPair("b", static_cast<const char*>(nullptr), s);
    // Integers and floats go out bare, while booleans and vectors go out as quoted text. A reader
    // therefore has to accept both forms.
    Json::AppendKeyValueJSONPair("c", 25, s);
    Json::AppendKeyValueJSONPair("d", 12.5f, s);
    Json::AppendKeyValueJSONPair("e", 1.0f, s);
    // Floats print in short form: 0.3f appears as 0.3 and not as the longer decimal expansion of
    // its binary value, and 1.0f loses its point altogether.
    Json::AppendKeyValueJSONPair("f", 0.3f, s);
    Json::AppendKeyValueJSONPair("g", true, s);
    Json::AppendKeyValueJSONPair("h", eng::Vector3(0, 0.5f, 39.99f), s);
    // the helpers write no separators: the records do
    EXPECT_EQ(s, "\"a\":\"x\"\"b\":\"\"\"c\":25\"d\":12.5\"e\":1\"f\":0.3\"g\":\"True\"\"h\":\"0.00,0.50,39.99\"");
}

TEST(LevelText, TextsAreEscapedSoNoNameBreaksAFile) {
    auto tile = std::make_shared<TKTileData>();
    tile->Name = "quote\" back\\slash\nline\ttab\x01";
    std::string text = tile->ConstructJSONString();
    EXPECT_NE(text.find(R"("Name":"quote\" back\\slash\nline\ttab\u0001")"), std::string::npos) << text;
    auto back = TKTileData::CreateFromJSONNode(Parse(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, tile->Name);
    // plain names, UTF-8 included, come out byte for byte
    tile->Name = "Park – Brücke 2";
    EXPECT_NE(tile->ConstructJSONString().find("\"Name\":\"Park – Brücke 2\""), std::string::npos);
}

TEST(LevelText, ReaderConversions) {
    // Holds the same kinds of value both quoted and bare, next to null, empty and unreadable ones,
    // since Text has to turn each of them into something the converters accept.
    Node o = Parse(R"({"i":"12","f":"12.5","bare":7,"bareF":0.25,"t":"TRUE","fl":"false","x":"yes","e":"","n":null,"word":"abc"})");
    EXPECT_EQ(Json::ToInt(Json::Text(o, "i")), 12);
    EXPECT_EQ(Json::ToInt(Json::Text(o, "bare")), 7);
    EXPECT_FLOAT_EQ(Json::ToFloat(Json::Text(o, "f")), 12.5f);
    EXPECT_FLOAT_EQ(Json::ToFloat(Json::Text(o, "bareF")), 0.25f);
    // The plain converters never report bad input: text that is not a number and a missing key
    // both come out as 0. A caller that must tell these apart from a real 0 cannot rely on them.
    EXPECT_EQ(Json::ToInt(Json::Text(o, "word")), 0);
    EXPECT_EQ(Json::ToFloat(Json::Text(o, "missing")), 0);
    EXPECT_TRUE(Json::ToBool(Json::Text(o, "t")));
    EXPECT_FALSE(Json::ToBool(Json::Text(o, "fl")));
    EXPECT_TRUE(Json::ToBool(Json::Text(o, "x")));  // other non-empty text reads as true
    EXPECT_FALSE(Json::ToBool(Json::Text(o, "e")));
    EXPECT_FALSE(Json::ToBool(Json::Text(o, "n")));
    EXPECT_FALSE(Json::ToBool(Json::Text(o, "missing")));

    // The type of the fallback selects the conversion, so the quoted "12" is read as an integer
    // here. The fallback applies when the key is absent or the node pointer is null.
    EXPECT_EQ(Json::SafeParse(&o, "i", 5), 12);
    EXPECT_EQ(Json::SafeParse(&o, "missing", 5), 5);
    EXPECT_EQ(Json::SafeParse(nullptr, "i", 5), 5);
    // Differs from ToBool on a missing key, which gives false: here the caller's default decides.
    EXPECT_TRUE(Json::SafeParse(&o, "missing", true));
    EXPECT_FLOAT_EQ(Json::SafeParse(&o, "missing", 2.5f), 2.5f);
    EXPECT_EQ(Json::SafeParse(&o, "missing", eng::Vector3(1, 2, 3)), eng::Vector3(1, 2, 3));
    // The fallback covers absence only. A vector that is present but malformed throws instead of
    // quietly becoming the default.
    EXPECT_THROW(Json::SafeParse(&o, "word", eng::Vector3()), Json::FormatError);
}

// ------------------------------------------------------------------ objects

TEST(LevelText, SmallTileWritesItsGoldenTextAndReadsBackToIt) {
    TKTileData tile;
    tile.Name = "t_run";
    tile.SetType(GE::CellType::Run);
    tile.CreateNewPowerup();
    tile.Powerups[0]->SetPowType(GE::PowerUpType::Magnet);
    tile.Powerups[0]->SetSpawnChance(50);
    tile.Powerups[0]->SetPosition({0, 0.5f, 10});
    tile.CreateNewObstacle();
    tile.Obstacles[0]->SetStartPosition({-1.5f, 0, 20});
    tile.Obstacles[0]->SetEndPosition({-1.5f, 0, 20});
    // The coin run and the arc keep their starting values, so the golden file also pins those
    // defaults. Changing one of them breaks this test.
    tile.CreateNewCoinSet();
    tile.CreateNewCoinCurve();
    const std::string golden = Fixture("small_tile.json");
    EXPECT_EQ(tile.ConstructJSONString(), golden);

    auto back = TKTileData::CreateFromJSONNode(Parse(golden));
    ASSERT_TRUE(back);
    // Filling in the values during a read must not leave the tile marked as changed.
    EXPECT_FALSE(back->IsDirty());
    EXPECT_EQ(back->ConstructJSONString(), golden);
}

TEST(LevelText, TileWithoutChildrenWritesFiveEmptyArraysThenTheCameraEffect) {
    TKTileData tile;
    tile.Name = "empty";
    // The comparison is on the whole text, so the order of the keys counts as well as their
    // values, and a new tile's type is StartTile.
    EXPECT_EQ(tile.ConstructJSONString(),
              R"({"Name":"empty","Type":"StartTile","Powerups":[],"Obstacles":[],"CoinLocations":[],)"
              R"("CoinSetData":[],"CoinCurveData":[],"CameraEffect":""})");
}

TEST(LevelText, CoinLocationsHoldTheRunsOfTheTileInOrderAndNothingOfTheArcs) {
    TKTileData tile;
    tile.CreateNewCoinSet();
    tile.CreateNewCoinSet();
    tile.CoinSetData[1]->SetPosition({1.5f, 0.5f, 20});
    tile.CreateNewCoinSet();
    // A run has four coins at offset 0, so -3 leaves one.
    tile.CoinSetData[2]->SetCoinNumOffset(-3);  // one coin
    tile.CreateNewCoinCurve();
    Node j = Parse(tile.ConstructJSONString());
    // 4 + 4 + 1 coins from the three runs; the arc adds none. Entries 0 to 3 belong to the first
    // run, 4 to 7 to the second and 8 to the third. It is an ASSERT because the lines below index
    // into the array.
    ASSERT_EQ(j["CoinLocations"].size(), 9u);
    EXPECT_EQ(j["CoinLocations"][0], "0.00,0.50,0.00");
    EXPECT_EQ(j["CoinLocations"][3], "0.00,0.50,8.00");
    EXPECT_EQ(j["CoinLocations"][4], "1.50,0.50,20.00");
    EXPECT_EQ(j["CoinLocations"][8], "0.00,0.50,0.00");  // the lone coin sits at its run's start
    EXPECT_EQ(j["CoinSetData"].size(), 3u);
    EXPECT_EQ(j["CoinCurveData"].size(), 1u);
}

TEST(LevelText, ObstacleRoundTripKeepsEveryValue) {
    const std::string golden = Fixture("moving_obstacle.json");
    auto o = TKObstacleData::CreateFromJSONNode(Parse(golden));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ObsType(), GE::ObstacleType::FLYING_BIRDS);
    EXPECT_EQ(o->GetHitSound(), GE::ObstacleHitSound::BIRDS);
    EXPECT_EQ(o->GetIdleSound(), GE::ObstacleIdleSound::BUS_MOVING);
    EXPECT_EQ(o->AnimationOverride(), GE::ObstacleAnimationType::HIT_DUCK);
    EXPECT_FLOAT_EQ(o->RotationSpeed(), 3);
    EXPECT_EQ(o->CoinSetData.size(), 1u);
    // Comparing the whole text also covers the members that have no check of their own above.
    EXPECT_EQ(o->ConstructJSONString(), golden);
}

TEST(LevelText, CoinRunAndArcRoundTrip) {
    TKCoinSetData run;
    // After the position and the curved flag come the X, Y and Z offsets and then the coin count
    // offset: 1.5, 1, -2 and 2 reappear in that order in the text below.
    run.Init({-1.5f, 0.5f, 3.25f}, true, 1.5f, 1, -2, 2);
    auto runBack = TKCoinSetData::CreateFromJSONNode(Parse(run.ConstructEditorJSONString()));
    ASSERT_TRUE(runBack);
    EXPECT_EQ(runBack->ConstructEditorJSONString(), run.ConstructEditorJSONString());
    // The round trip alone would pass if writer and reader shared the same mistake, so the text is
    // also pinned literally. The numbers are quoted, unlike those from the pair helper for plain
    // ints and floats.
    EXPECT_EQ(run.ConstructEditorJSONString(),
              R"({"Position":"-1.50,0.50,3.25","Curved":"True","XOffset":"1.50","YOffset":"1.00","ZOffset":"-2.00","CoinNumOffset":"2"})");

    TKCoinCurveData arc;
    arc.Init({0, 0.5f, 10}, 0.45f, 4, 9, GE::CoinJumpType::SPRING, true);
    auto arcBack = TKCoinCurveData::CreateFromJSONNode(Parse(arc.ConstructJSONString()));
    ASSERT_TRUE(arcBack);
    EXPECT_FLOAT_EQ(arcBack->CurrentSpeed(), 0.45f);  // the stored speed, not the minimum
    EXPECT_EQ(arcBack->ConstructJSONString(), arc.ConstructJSONString());
    EXPECT_EQ(arc.ConstructJSONString(),
              R"({"Position":"0.00,0.50,10.00","CurrentSpeed":"0.45","MinCoins":"4","MaxCoins":"9","JumpType":"SPRING","FromCenter":"True"})");
}

// ------------------------------------------------------------------ lenient readers

TEST(LevelText, PowerupReadStopsAtItsFirstFailureAndNeverTakesTheGlobalFlag) {
    struct Case {
        const char* text;
        eng::Vector3 position;
        float chance;
        GE::PowerUpType type;
    } cases[] = {
        {R"({"type":"Magnet","chance":"50","location":"1.00,2.00,3.00","UseGlobalChance":"True"})", {1, 2, 3}, 50,
         GE::PowerUpType::Magnet},
        // a bad kind keeps what was read before it
        {R"({"type":"Teleport","chance":"50","location":"1.00,2.00,3.00"})", {1, 2, 3}, 50,
         GE::PowerUpType::Invincibility},
        // a bad location ends the step at once
        {R"({"type":"Magnet","chance":"50","location":"here"})", {}, 0, GE::PowerUpType::Invincibility},
        {R"({"type":"Magnet","chance":"50"})", {}, 0, GE::PowerUpType::Invincibility},
        {R"({"type":"Magnet","chance":"lots","location":"0,0,1"})", {0, 0, 1}, 0, GE::PowerUpType::Magnet},
    };
    for (const Case& c : cases) {
        // The cases together fix the order of the read: location, then chance, then kind. A bad
        // kind therefore leaves position and chance filled in, while a bad location leaves all
        // three at their starting values. The chance "lots" is no failure: it converts to 0 and
        // the kind is still read.
        auto p = TKPowerupData::CreateFromJSONNode(Parse(c.text));
        // Even a read that stopped early returns an object, so the caller gets a partly filled
        // powerup and not null.
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->Position(), c.position) << c.text;
        EXPECT_EQ(p->SpawnChance(), c.chance) << c.text;
        EXPECT_EQ(p->PowType(), c.type) << c.text;
        EXPECT_FALSE(p->UseGlobalChance()) << c.text;
    }
}

TEST(LevelText, ObstacleReaderDefaultsAndFailures) {
    auto read = [](const std::string& members) {
        return TKObstacleData::CreateFromJSONNode(Parse("{" + members + "}"));
    };
    // the minimum: a kind; numbers that are missing read as 0, nodes stay zero
    auto o = read(R"("type":"BENCH")");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Speed(), 0);
    EXPECT_EQ(o->RotationSpeed(), 0);
    EXPECT_EQ(o->StartPosition(), eng::Vector3());
    EXPECT_EQ(o->AnimationOverride(), GE::ObstacleAnimationType::DEFAULT);  // a new one starts HIT_LARGE
    EXPECT_EQ(TKObstacleData().AnimationOverride(), GE::ObstacleAnimationType::HIT_LARGE);
    // Scale is an exception to missing numbers reading as 0: it stays 1.
    EXPECT_EQ(o->m_Scale, 1);

    // one node gives start and end; more than two keep the first two
    o = read(R"("type":"BENCH","locationNodes":["1,0,2"],"rotationNodes":["0,1,0","0,2,0","0,3,0"])");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->StartPosition(), eng::Vector3(1, 0, 2));
    EXPECT_EQ(o->EndPosition(), eng::Vector3(1, 0, 2));
    // The end comes from the second node, (0,2,0); the third is ignored.
    EXPECT_EQ(o->EndRotation(), eng::Vector3(0, 2, 0));

    // hit and idle sound are one step: either bad leaves both at DEFAULT
    o = read(R"("type":"BENCH","hitSound":"METAL","idleSound":"HONK","animation":"HIT_JUMP")");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetHitSound(), GE::ObstacleHitSound::DEFAULT);
    EXPECT_EQ(o->GetIdleSound(), GE::ObstacleIdleSound::DEFAULT);
    // The animation is a step of its own, so it is still read after the sound step failed. The
    // valid "METAL" is lost only because it shares its step with "HONK".
    EXPECT_EQ(o->AnimationOverride(), GE::ObstacleAnimationType::HIT_JUMP);

    std::string why;
    // Kind names are case-sensitive: "bench" is not BENCH. The kind is the one name whose failure
    // rejects the obstacle, and the reason quotes the offending text.
    EXPECT_FALSE(TKObstacleData::CreateFromJSONNode(Parse(R"({"type":"bench"})"), &why));
    EXPECT_NE(why.find("bench"), std::string::npos);
    EXPECT_FALSE(read(R"("locationNodes":["0,0,0"])"));
    // Malformed positions are treated more strictly than unknown sound names: one bad node, or one
    // bad position in a coin run of the obstacle, rejects the whole obstacle.
    EXPECT_FALSE(read(R"("type":"BENCH","locationNodes":["0,0,0","oops"])"));
    EXPECT_FALSE(read(R"("type":"BENCH","CoinSetData":[{"Position":"1,2"}])"));
}

TEST(LevelText, TileReaderContainsWhatItCanAndFailsOnlyOnItsOwnCoins) {
    // an obstacle that cannot be read is dropped, the rest of the tile stays
    auto tile = TKTileData::CreateFromJSONNode(Parse(
        R"({"Name":"a","Type":"Run","Obstacles":[{"type":"BENCH"},{"type":"NOPE"},{"type":"TREE","locationNodes":["x"]},{"type":"HOOP"}],)"
        R"("Powerups":[{"type":"Magnet","location":"0,0,1"}],"CameraEffect":"shake"})"));
    ASSERT_TRUE(tile);
    // Of the four obstacles, the unknown kind and the one with a bad node are dropped. The
    // survivors close up in their original order, so HOOP moves from index 3 to index 1.
    ASSERT_EQ(tile->Obstacles.size(), 2u);
    EXPECT_EQ(tile->Obstacles[1]->ObsType(), GE::ObstacleType::HOOP);
    EXPECT_EQ(tile->Powerups.size(), 1u);
    EXPECT_EQ(tile->CameraEffect, "");  // kept only when the type does not read

    tile = TKTileData::CreateFromJSONNode(Parse(R"({"Name":"b","Type":"Sideways","CameraEffect":"shake"})"));
    ASSERT_TRUE(tile);
    // An unknown type does not fail the tile; it keeps the starting type.
    EXPECT_EQ(tile->Type(), GE::CellType::StartTile);
    EXPECT_EQ(tile->CameraEffect, "shake");

    // a malformed position in a coin run or arc of the tile itself fails the whole tile
    std::string why;
    EXPECT_FALSE(TKTileData::CreateFromJSONNode(
        Parse(R"({"Name":"c","Type":"Run","CoinSetData":[{"Position":"0,0.5,0"},{"Position":"0;0.5;0"}]})"), &why));
    // The reason names the tile, so a bad one can be found among many. The first run in the text
    // is valid, which shows that a single bad run is enough.
    EXPECT_NE(why.find("\"c\""), std::string::npos) << why;
    EXPECT_FALSE(TKTileData::CreateFromJSONNode(Parse(R"({"Name":"d","CoinCurveData":[{"Position":"up"}]})")));

    // missing members read as their defaults
    tile = TKTileData::CreateFromJSONNode(Parse(R"({"CoinSetData":[{}],"CoinCurveData":[{"JumpType":"BOUNCE"}]})"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Name, "");
    // A run read without a position sits at zero, unlike a newly created one, which starts at
    // height 0.5.
    EXPECT_EQ(tile->CoinSetData[0]->Position(), eng::Vector3());
    // An unknown jump type falls back to STANDARD, whereas the malformed position above failed the
    // tile.
    EXPECT_EQ(tile->CoinCurveData[0]->JumpType(), GE::CoinJumpType::STANDARD);
    EXPECT_EQ(tile->CoinCurveData[0]->CurrentSpeed(), 0);
    EXPECT_EQ(tile->CoinCurveData[0]->MinCoins(), 0);
}

namespace {

// A writer never emits what its own readers refuse: bytes that are not UTF-8 become U+FFFD,
// numbers that are not finite become zero, and the text reads back through the shared reader.
TEST(LevelTextWriters, EmitOnlyUtf8AndFiniteNumbers) {
    using TKUtility::JSONParsing;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::string text = "{";
    // The byte E9 opens a multi-byte sequence in UTF-8 but nothing follows it, so it is invalid
    // and has to become EF BF BD, the encoding of U+FFFD.
    JSONParsing::AppendKeyValueJSONPair("Name", std::string("caf\xE9"), text);
    text += ',';
    // Each axis is checked by itself, and negative infinity becomes plain 0.00 without a sign.
    JSONParsing::AppendKeyValueJSONPair("v", eng::Vector3(nan, inf, -inf), text);
    text += ',';
    JSONParsing::AppendKeyValueJSONPair("f", inf, text);
    text += ',';
    JSONParsing::AppendKeyValueJSONPair("g", nan, text);
    text += '}';
    EXPECT_EQ(text, "{\"Name\":\"caf\xEF\xBF\xBD\",\"v\":\"0.00,0.00,0.00\",\"f\":0,\"g\":0}");
    // JSON has no spelling for infinity or NaN, so a bare one in "f" or "g" would make the whole
    // text unreadable, not just that member.
    EXPECT_TRUE(eng::ReadJson(text));
    EXPECT_EQ(JSONParsing::Quote("caf\xC3\xA9"), "\"caf\xC3\xA9\"");  // valid text unchanged
}

}  // namespace
