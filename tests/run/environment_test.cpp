// Theme catalogues: model lookup by theme, sub-area and cell kind, loading and unloading.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TempData.h"
#include "platform/core/template.h"
#include "run/EnvironmentHelper.h"
#include "run/EnvironmentManager.h"
#include "run/EnvironmentSet.h"
#include "support/engine_fixture.h"

namespace {

using namespace Vantrel::GameEngine;

// Looks up cell models for the current theme and sub-area and checks the path of the template that
// comes back. EnvironmentManager builds the records and loads one theme's models into them,
// EnvironmentSet names single records through static members, and EnvironmentHelper picks a record
// from the theme and sub-area in TempData. A lookup therefore needs both steps: the theme loaded
// and TempData set to match. Each test starts from newly built records and ends with its theme
// unloaded.
class Environment : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TempData::RestoreStartupValues();
        // Building the records anew also undoes what a test did to them; some tests overwrite a
        // record's path, and that must not reach the next test through the static members.
        Manager().Initialise();
    }
    void TearDown() override {
        // Unloads while the engine is still up, since the base TearDown comes last.
        Manager().UnloadEnvironment(Manager()._currentTheme);
        TempData::RestoreStartupValues();
        EngineTest::TearDown();
    }
    static EnvironmentManager& Manager() { return *EnvironmentManager::Instance(); }
    // Turns a null template into an empty path, so a lookup that finds nothing can be compared
    // like any other.
    static std::string PathOf(const eng::TemplatePtr& t) { return t ? t->id : ""; }
    // Loading fills the records but the helper chooses by TempData, so the two are set together
    // here to keep them in agreement.
    void Use(CellTheme theme, CellSubTheme sub) {
        Manager().LoadEnvironment(theme);
        TempData::CurrentTheme = theme;
        TempData::CurrentSubTheme = sub;
    }
};

const std::string N = "Environment/Normal/";
const std::string RR = "Environment/Rainbow Road/";

}  // namespace

TEST_F(Environment, CellModelsFollowThemeSubAreaAndCellKind) {
    enum Kind { Start, Straight, Cross, Transition };
    // The field to matters for Transition rows alone; the other kinds carry Default there as a
    // filler.
    struct Case {
        CellTheme theme;
        CellSubTheme sub;
        Kind kind;
        CellSubTheme to;
        std::string path;  // "" for none
    };
    using S = CellSubTheme;
    const CellTheme NY = CellTheme::NewYork, RB = CellTheme::RainbowRoad;
    // The rows pin the fallbacks. In New York the Default and tutorial sub-areas borrow City1's
    // tiles, and Park1 has a start tile of its own. Rainbow Road has one city and one park set, so
    // City2 uses City1's tiles and Park2 uses Park1's. A New York transition to the same area
    // gives none, yet Rainbow Road's City1 to City2 gives City_Var1_to_City1, because its
    // destinations are merged in the same way.
    const Case cases[] = {
        {NY, S::Park2, Straight, S::Default, N + "Park2/Park Straight"},
        {NY, S::Park2, Transition, S::City1, N + "Park2/Park to_City1"},
        {NY, S::Park1, Cross, S::Default, N + "Park1/Park Crossroad"},
        {NY, S::City2, Transition, S::Park2, N + "City2/City to_Park2"},
        {NY, S::Default, Straight, S::Default, N + "City1/City Straight"},
        {NY, S::ShoppingTutorial, Straight, S::Default, N + "City1/City Straight"},
        {NY, S::OldTutorial, Cross, S::Default, N + "City1/City Crossroad"},
        {NY, S::Park1, Start, S::Default, N + "Start/StartTile2"},
        {NY, S::City2, Start, S::Default, N + "Start/StartTile"},
        {NY, S::Tutorial, Start, S::Default, N + "Start/StartTile"},
        {NY, S::Tutorial, Transition, S::Park2, N + "City1/City to_Park2"},
        {NY, S::Tutorial, Transition, S::City1, ""},
        {NY, S::Park1, Transition, S::Park1, ""},
        {NY, S::City1, Transition, S::City1, ""},
        {NY, S::Default, Transition, S::City1, ""},
        {NY, S::Park2, Transition, S::Default, ""},
        {NY, S::City1, Transition, S::Tutorial, ""},
        {RB, S::City2, Straight, S::Default, RR + "City1/City_Var1_Straight"},
        {RB, S::Park2, Cross, S::Default, RR + "Park1/Park_Var1_Crossroad"},
        {RB, S::Park1, Start, S::Default, RR + "Start/StartTile2"},
        {RB, S::City1, Transition, S::Park2, RR + "City1/City_Var1_to_Park1"},
        {RB, S::City1, Transition, S::City2, RR + "City1/City_Var1_to_City1"},
        {RB, S::Park2, Transition, S::City2, RR + "Park1/Park_Var1_to_City1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.empty() ? "none" : c.path);
        // Repeating a theme that is already loaded costs nothing, so a reload happens just where
        // the rows pass from New York to Rainbow Road.
        Use(c.theme, c.sub);
        eng::TemplatePtr t;
        switch (c.kind) {
            case Start: t = EnvironmentHelper::GetStartTile(); break;
            case Straight: t = EnvironmentHelper::GetRandomStraightTile(); break;
            case Cross: t = EnvironmentHelper::GetRandomCrossroadTile(); break;
            case Transition: t = EnvironmentHelper::GetTransition(c.to); break;
        }
        EXPECT_EQ(PathOf(t), c.path);
        // Rows that expect none have nothing to build; for the others a matching path is not
        // enough, the template must also instantiate.
        if (t) {
            EXPECT_NE(eng::Instantiate(t), nullptr) << "the model builds";
        }
    }
    // Covers the empty rows as well: a missing transition is an ordinary answer and must not be
    // logged as an error.
    for (auto& l : eng::Log::Recent()) EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
}

TEST_F(Environment, EveryRecordOfBothThemesIsInTheCatalogue) {
    ASSERT_EQ(Manager().assetData.size(), 56u) << "28 records per theme";
    EXPECT_EQ(Manager().assetData.front()->_path, N + "Start/StartTile2") << "Park1's start tile is made first";
    // New York's 28 records fill indexes 0 to 27, so index 28 is the first of Rainbow Road.
    EXPECT_EQ(Manager().assetData[28]->Theme, CellTheme::RainbowRoad);
    for (CellTheme theme : {CellTheme::NewYork, CellTheme::RainbowRoad}) {
        Manager().LoadEnvironment(theme);
        // Checked inside the theme loop because loading the second theme drops the models of the
        // first.
        for (auto& r : Manager().assetData)
            if (r->Theme == theme) {
                EXPECT_NE(r->_ObjectData, nullptr) << r->_path;
            }
    }
    EXPECT_FALSE(LogContains("Failed to load"));
}

TEST_F(Environment, OneThemeIsLoadedAtATime) {
    // A reference to the static member, so the checks below see the record's model appear and
    // disappear as themes are loaded and unloaded.
    auto& straight = EnvironmentSet::NewYork::City1::Straight1;
    auto& rainbow = EnvironmentSet::RainbowRoad::City1::Straight1;
    Manager().LoadEnvironment(CellTheme::NewYork);
    ASSERT_NE(straight->_ObjectData, nullptr);
    EXPECT_EQ(rainbow->_ObjectData, nullptr) << "the other theme stays unloaded";

    // loading the loaded theme again reads nothing: a path broken meanwhile goes unnoticed
    straight->_path = "Environment/Normal/Nowhere";
    Manager().LoadEnvironment(CellTheme::NewYork);
    EXPECT_NE(straight->_ObjectData, nullptr);
    EXPECT_FALSE(LogContains("Failed to load"));

    Manager().LoadEnvironment(CellTheme::RainbowRoad);
    EXPECT_EQ(straight->_ObjectData, nullptr) << "the loaded theme is forgotten first";
    EXPECT_NE(rainbow->_ObjectData, nullptr);
    EXPECT_TRUE(Manager()._hasLoadedTheme);
    EXPECT_EQ(Manager()._currentTheme, CellTheme::RainbowRoad);
    Manager().UnloadEnvironment(CellTheme::RainbowRoad);
    EXPECT_FALSE(Manager()._hasLoadedTheme);
    EXPECT_EQ(rainbow->_ObjectData, nullptr);
}

TEST_F(Environment, MissingModelsAndUnknownThemesGiveNoneWithTheirErrors) {
    // Broken before any load, so the one record goes through both failures: looked up too early,
    // then not found while loading.
    EnvironmentSet::NewYork::Park1::Straight1->_path = "Environment/Normal/Park1/Nowhere";
    TempData::CurrentSubTheme = CellSubTheme::Park1;
    EXPECT_EQ(EnvironmentHelper::GetRandomStraightTile(), nullptr);
    EXPECT_TRUE(LogContains("Vantrel.GameEngine.EnvironmentAssetData: Returning an object that has not been loaded yet"))
        << "a lookup before the theme is loaded";

    Manager().LoadEnvironment(CellTheme::NewYork);
    EXPECT_TRUE(LogContains(
        "Vantrel.GameEngine.EnvironmentAssetData: Failed to load the object from path 'Environment/Normal/Park1/Nowhere'"));
    // The load has already logged this path; clearing the log means the match below can come only
    // from the lookup.
    eng::Log::ClearRecent();
    EXPECT_EQ(EnvironmentHelper::GetRandomStraightTile(), nullptr);
    EXPECT_TRUE(LogContains("'Environment/Normal/Park1/Nowhere'")) << "the later lookup names the path again";
    EXPECT_NE(EnvironmentHelper::GetRandomCrossroadTile(), nullptr) << "the rest of the theme is there";

    // A value outside both themes sends each helper down its unknown-theme branch. The theme
    // loaded in the manager is still New York, so the fixture can unload it as usual.
    TempData::CurrentTheme = static_cast<CellTheme>(5);
    EXPECT_EQ(EnvironmentHelper::GetRandomStraightTile(), nullptr);
    EXPECT_EQ(EnvironmentHelper::GetRandomCrossroadTile(), nullptr);
    EXPECT_EQ(EnvironmentHelper::GetTransition(CellSubTheme::Park2), nullptr);
    EXPECT_EQ(EnvironmentHelper::GetStartTile(), nullptr);
    EXPECT_TRUE(LogContains("Error: The '5' theme could not be found. A random straight tile has not been loaded."));
    EXPECT_TRUE(LogContains("Error: The '5' theme could not be found. A random crossroad tile has not been loaded."));
    EXPECT_TRUE(LogContains("Error: The '5' theme could not be found. A transitional tile has not been loaded."));
    EXPECT_TRUE(LogContains("Error: The '5' theme could not be found. The start tile has not been loaded."));
}

TEST_F(Environment, ASecondInitialisationReplacesTheRecords) {
    Manager().LoadEnvironment(CellTheme::NewYork);
    // Copied by value, so it still refers to the first record after Initialise puts a new one in
    // the static member.
    auto old = EnvironmentSet::NewYork::City1::Straight1;
    // Runs with New York still marked as loaded. If that mark survived, the next load of New York
    // would be skipped as a repeat and the new records would stay empty.
    Manager().Initialise();  // the main scene loaded again, as for a level-editor test run
    EXPECT_EQ(Manager().assetData.size(), 56u);
    EXPECT_NE(EnvironmentSet::NewYork::City1::Straight1, old);
    // the fresh records hold nothing yet, so the same theme must really load again
    Manager().LoadEnvironment(CellTheme::NewYork);
    TempData::CurrentSubTheme = CellSubTheme::City1;
    // A path can come back only if the new record received its model, which proves that the second
    // load was carried out.
    EXPECT_EQ(PathOf(EnvironmentHelper::GetRandomStraightTile()), N + "City1/City Straight");
}
