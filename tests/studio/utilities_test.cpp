// The studio toolbox: conversions, texts, file writing, densities and the logging facades.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/SaveData.h"
#include "foundation/studio/DeviceProfiles.h"
#include "foundation/studio/EditorDebug.h"
#include "foundation/studio/IOUtilities.h"
#include "foundation/studio/MWUtility.h"
#include "foundation/studio/Utility.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "studio_fixture.h"

using namespace testsupport;
using MWSharedScripts::Utility;
using MWUtils::IOUtilities;

namespace {
using UtilityEngineTest = StudioTest;
}

TEST(StudioUtility, RoundingTowardZeroWithAHalfThatStaysDown) {
    struct Case {
        float in;
        int roundFloat, roundUp;
    } cases[] = {{0.5f, 0, 1},  {0.51f, 1, 1}, {2.5f, 2, 3}, {2.6f, 3, 3},   {-0.9f, 0, 0},
                 {-2.6f, -2, -2}, {3.0f, 3, 3},  {0.0f, 0, 0}, {1e20f, INT32_MAX, INT32_MAX}};
    for (auto& c : cases) {
        EXPECT_EQ(MWUtility::RoundFloatToInt(c.in), c.roundFloat) << c.in;
        EXPECT_EQ(MWUtility::RoundUp(c.in), c.roundUp) << c.in;
        EXPECT_EQ(Utility::RoundFloatToInt(c.in), c.roundFloat) << c.in;
    }
}

TEST(StudioUtility, RoundHalvesToEvenAndChecksItsDigits) {
    struct Case {
        double value;
        int digits;
        double expected;
    } cases[] = {{2.5, 0, 2},        {3.5, 0, 4},        {-2.5, 0, -2},   {1.2345, 2, 1.23},
                 {0.125, 2, 0.12},   {0.375, 2, 0.38},   {1250, -2, 1200}, {1350, -2, 1400},
                 {1234.5678, -1, 1230}, {7, 15, 7}};
    for (auto& c : cases) EXPECT_DOUBLE_EQ(MWUtility::Round(c.value, c.digits), c.expected) << c.value << " " << c.digits;
    // The first values past either limit; a call that returns instead of throwing reaches
    // ADD_FAILURE.
    for (int bad : {16, -16}) {
        try {
            MWUtility::Round(1, bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("Rounding digits must be between -15 and 15, inclusive."),
                      std::string::npos);
        }
    }
}

TEST(StudioUtility, RoundToNumberAndNumberTexts) {
    // The multiple at or below the number is taken, not the nearest: 9 gives 0, though 10 is
    // closer.
    EXPECT_EQ(MWUtility::RoundToNumber(25, 10), 20);
    EXPECT_EQ(MWUtility::RoundToNumber(10, 10), 10);
    EXPECT_EQ(MWUtility::RoundToNumber(9, 10), 0);
    EXPECT_THROW(MWUtility::RoundToNumber(9, 0), std::invalid_argument);  // no division by zero
    EXPECT_EQ(MWUtility::NumberWithCommas(1234567), "1,234,567");
    EXPECT_EQ(Utility::NumberWithCommas(-1000), "-1,000");
    EXPECT_EQ(MWUtility::NumberWithCommas(999), "999");
}

// A name within the limit comes back whole. Otherwise the first word, a blank, the second word's
// initial and a dot are used if they fit: "Abcd E." is 7 characters, fine for 8 but not for 5,
// where the name is plainly cut.
TEST(StudioUtility, ShortenName) {
    struct Case {
        const char* name;
        int length;
        const char* expected;
    } cases[] = {
        {"Abcd Efgh Ijklmn", 8, "Abcd E."},  // 16 characters, three words
        {"Abcd Efgh Ijklmn", 5, "Abcd "},
        {"Abcd Efgh Ijklmn", 16, "Abcd Efgh Ijklmn"},
        {"Abcdefghij", 4, "Abcd"},           // no blank: the cut
        {"Ab  Cdefgh", 5, "Ab  C"},          // no second word to shorten to
        // characters, not bytes: the accented letters are two bytes each
        {"Zoë Élan Smith", 6, "Zoë É."},
        {"Zoë Élan Smith", 14, "Zoë Élan Smith"},
        {"Zoë Élan Smith", 5, "Zoë É"},
        {"Ådne", 2, "Åd"},
        {"日本語の名前", 3, "日本語"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(MWUtility::ShortenName(c.name, c.length), c.expected) << c.name << " " << c.length;
        EXPECT_EQ(Utility::ShortenName(c.name, c.length), c.expected);
    }
}

// Wrapped lines end in a newline, the last included, and empty lines survive; width 0 returns the
// text untouched. At width 5 "abc def" needs 7 characters and is split, at 7 it stays together.
TEST(StudioUtility, WordWrapBreaksAtBlanksAndCutsLongWords) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    } cases[] = {
        {"abc def ghi", 5, "abc\ndef\nghi\n"},
        {"abc def ghi", 7, "abc def\nghi\n"},
        {"abcdefghij", 4, "abcd\nefgh\nij\n"},
        {"ab\n\ncd", 5, "ab\n\ncd\n"},
        {"ab   cd", 3, "ab\ncd\n"},  // no line ends in blanks
        {"   abcdef", 3, "\nabc\ndef\n"},
        {"short", 0, "short"},
        {"ça va très bien", 7, "ça va\ntrès\nbien\n"},
        {"éééééé", 4, "éééé\néé\n"},   // a long word is cut between characters
        {"ab\u00a0cd ef", 3, "ab\ncd\nef\n"},  // a no-break space is a blank too
    };
    for (auto& c : cases) EXPECT_EQ(MWUtility::WordWrap(c.text, c.width), c.expected) << c.text << " " << c.width;
    // The answer is the length of the next line from the given position: "abc d" breaks at its
    // blank, 3; without a blank the full width is used; a run of blanks is dropped whole, leaving
    // 2.
    EXPECT_EQ(MWUtility::BreakLine("abc def ghi", 0, 5), 3);
    EXPECT_EQ(MWUtility::BreakLine("abcdefgh", 0, 5), 5);
    EXPECT_EQ(MWUtility::BreakLine("ab    cd", 0, 5), 2);
    // position and answer count characters
    EXPECT_EQ(MWUtility::BreakLine("éé éé éé", 3, 4), 2);
    EXPECT_EQ(MWUtility::BreakLine("Zoë Élan", 0, 5), 3);
}

TEST(StudioUtility, TheTwoAddressEscapes) {
    // The marks that give an address its structure stay; the blank and ä are escaped, ä as its two
    // UTF-8 bytes.
    EXPECT_EQ(MWUtility::URLEscape("http://h.example/a b/c?x=1&y=ä"), "http://h.example/a%20b/c?x=1&y=%C3%A4");
    // Utility's version escapes ? and = too, and writes a blank as +, so the two can't be swapped:
    // a query sent through it stops being one.
    EXPECT_EQ(Utility::URLEscape("http://h.example/a b/c?x=1"), "http://h.example/a+b/c%3Fx%3D1");
    EXPECT_EQ(Utility::URLEscape("folder/a&b"), "folder/a%26b");
}

TEST(StudioUtility, BezierAndScramblers) {
    std::vector<eng::Vector3> pts{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // Three points weigh 0.25, 0.5 and 0.25 at the middle, so x is 0.5 + 0.25.
    eng::Vector3 mid = MWUtility::Bezier(pts, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.75f);
    EXPECT_FLOAT_EQ(mid.y, 0.25f);
    // The parameter is held at 1, the last point; unclamped, y would be 4.
    eng::Vector3 end = MWUtility::Bezier(pts, 2.0f);
    EXPECT_FLOAT_EQ(end.y, 1.0f);
    eng::Vector3 none = MWUtility::Bezier({}, 0.5f);
    EXPECT_EQ(none.x + none.y + none.z, 0.0f);

    EXPECT_EQ(MWUtility::ScrambleStringFlip("Coins"), Vantrel::GameEngine::SaveData::ScrambleStringFlip("Coins"));
    // Characters move up by 3; in the next line '|' (124) would reach 127 and is held at '~'
    // (126).
    EXPECT_EQ(MWUtility::ScrambleString("abc"), "def");
    EXPECT_EQ(MWUtility::ScrambleString(" |~"), "#~~");   // kept between '!' and '~'
    EXPECT_EQ(Utility::ScrambleString("aé"), "d~");       // one character beyond ASCII, one '~'
}

// A model in the table wins over the platform: GT-I9100 gets 300 though the platform says 500. In
// these cases the modifier is 300 / dpi, so 200 gives 1.5 and 150 gives 2, while a density of 0
// gives 1 instead of a division by zero.
TEST(StudioUtility, DensitiesComeFromTheTableOrThePlatform) {
    struct Case {
        const char* model;
        float platformDpi;
        float dpi, modifier;
    } cases[] = {{"samsung GT-I9100", 500, 300, 1.0f},
                 {"Macmini5,1", 500, 0, 1.0f},
                 {"samsung GT-I9300", 500, 200, 1.5f},
                 {"samsung gt-i9300", 150, 150, 2.0f},  // the model must match exactly
                 {"Unknown phone", 0, 0, 1.0f}};
    for (auto& c : cases) {
        eng::DeviceInfo::SetModel(c.model);
        eng::DeviceInfo::SetDpi(c.platformDpi);
        MWUtility::m_CurrentDPI = -1;  // as if the class were used for the first time
        EXPECT_FLOAT_EQ(MWUtils::DeviceProfiles::GetDeviceDPI(), c.dpi) << c.model;
        EXPECT_FLOAT_EQ(MWUtility::TouchInputModifier(), c.modifier) << c.model;
    }
    // A plain TEST has no fixture to restore the shared device values, so the last case would
    // otherwise leak into later tests.
    eng::DeviceInfo::Reset();
    MWUtility::m_CurrentDPI = -1;
}

TEST(StudioFiles, OverwritePathsCountCopiesInTheSameFolder) {
    TempDir dir;
    auto write = [](const std::filesystem::path& p) { std::ofstream(p) << "x"; };
    std::string free = (dir.Path() / "new.txt").string();
    std::string path = free;
    EXPECT_TRUE(IOUtilities::GenerateOverwritePath(path));
    EXPECT_EQ(path, free);

    write(dir.Path() / "pic.png");
    path = (dir.Path() / "pic.png").string();
    EXPECT_TRUE(IOUtilities::GenerateOverwritePath(path));
    EXPECT_EQ(path, (dir.Path() / "pic - Copy (0).png").string());
    // With pic.png and its first copy both taken, the next call has to count on to 1. The path is
    // set back first because the call rewrites it in place.
    write(path);
    path = (dir.Path() / "pic.png").string();
    EXPECT_TRUE(IOUtilities::GenerateOverwritePath(path));
    EXPECT_EQ(path, (dir.Path() / "pic - Copy (1).png").string());
}

TEST(StudioFiles, CreateDataAtPathMakesFoldersAndKeepsOrReplaces) {
    TempDir dir;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto file = dir.Path() / "a" / "b" / "data.bin";
    // The last argument decides about an existing file: true replaces it, false keeps it and
    // writes to a free copy name beside it. Folders a and b are created on this first call.
    EXPECT_TRUE(IOUtilities::CreateDataAtPath(file.string(), std::string_view("one"), true));
    EXPECT_EQ(read(file), "one");
    EXPECT_TRUE(IOUtilities::CreateDataAtPath(file.string(), std::string_view("two"), false));
    EXPECT_EQ(read(file), "one");
    EXPECT_EQ(read(dir.Path() / "a" / "b" / "data - Copy (0).bin"), "two");
    EXPECT_TRUE(IOUtilities::CreateDataAtPath(file.string(), std::string_view("3"), true));
    EXPECT_EQ(read(file), "3");
    // a folder where the file should go is a failure, reported as one
    EXPECT_FALSE(IOUtilities::CreateDataAtPath((dir.Path() / "a").string(), std::string_view("x"), true));
}

TEST_F(UtilityEngineTest, LoggingFacadesAndGeneratedPlanes) {
    // With an argument the text is a format and {0} is filled in; a text on its own is taken
    // literally, braces and all.
    MWUtils::EditorDebug::Log("Created Singleton: {0}", "Thing");
    MWUtils::EditorDebug::LogError("plain {braces} stay");
    EXPECT_TRUE(MWUtils::FileLogger::LogToFile("Internet changed to: {0}", "NotReachable"));
    EXPECT_TRUE(MWUtils::FileLogger::LogErrorToFile("to file"));
    auto lines = eng::Log::Recent();
    // The file logger's lines reach the engine log too, hence four in call order. The checks below
    // index the list, so a wrong count must stop the test.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Created Singleton: Thing");
    EXPECT_EQ(lines[1].text, "plain {braces} stay");
    EXPECT_EQ(lines[1].level, eng::LogLevel::Error);
    EXPECT_EQ(lines[2].text, "Internet changed to: NotReachable");
    EXPECT_EQ(lines[3].level, eng::LogLevel::Error);

    eng::GameObject* plane = MWUtility::CreatePlane(2);
    EXPECT_EQ(plane->Name(), "New_Plane_Fom_Script");
    auto* filter = plane->GetComponent<eng::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    const eng::Mesh& m = *filter->sharedMesh;
    EXPECT_EQ(m.Name(), "Scripted_Plane_New_Mesh");
    ASSERT_EQ(m.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(m.vertices()[2].x, 2);
    EXPECT_FLOAT_EQ(m.vertices()[0].z, 0.01f);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_FLOAT_EQ(m.uv()[1].y, 1);
    EXPECT_EQ(m.normals().size(), 4u);
    EXPECT_NE(plane->GetComponent<eng::MeshRenderer>(), nullptr);

    // A texture that can't be found still yields a plane with a renderer and a material; only the
    // material's texture is null.
    eng::GameObject* missing = MWUtility::CreatePlaneWithTexture("No/Such/Texture");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetComponent<eng::MeshRenderer>()->sharedMaterial()->mainTexture(), nullptr);
}
