/*
 * Runs the small view components on scenes built in code: each test creates objects, advances time
 * with Frames, then reads back the label, transform, layout or material the component wrote.
 * Frames takes a count and an optional step, and the expected values count on 1/60 s when the step
 * is left out. Rotate turns only while a MenuManager drives the static onUpdate list, so tests
 * that create one empty that list at the end. SpriteChanger depends on a CharacterManager that
 * already holds a profile. Two tests also count allocations, after enough frames for the
 * components to settle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/studio/MWUtility.h"
#include "foundation/views/SpriteChanger.h"
#include "foundation/views/BillboardPlane.h"
#include "foundation/views/FPSCount.h"
#include "foundation/views/GridFit.h"
#include "foundation/views/LayoutElementCorrection.h"
#include "foundation/views/MeshFloat.h"
#include "foundation/views/Rotate.h"
#include "foundation/views/ScaleIfBelowScreenRatio.h"
#include "foundation/views/ScrollTexture.h"
#include "menus/MenuManager.h"
#include "platform/device/screen.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "support/alloc_counter.h"
#include "support/engine_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

class ViewsTest : public testsupport::EngineTest {};

// One rate is tried per colour band: white at 60, half-transparent dark red at 20 and full red at
// 8. The exact band limits are not pinned down here.
TEST_F(ViewsTest, FpsCountShowsTheAverageRateInItsColourBand) {
    struct Case {
        double dt;
        const char* text;
        eng::Color color;
    } cases[] = {
        {1.0 / 60, "60 FPS", {1, 1, 1, 1}},
        {1.0 / 20, "20 FPS", {0.5f, 0, 0, 0.5f}},
        {1.0 / 8, "8 FPS", {1, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        auto* go = eng::CreateGameObject("FPS");
        auto* label = go->AddComponent<eng::Label>();
        go->AddComponent<FPSCount>();
        // Runs just past half a second whatever the frame length, so that an average has been
        // shown. At 1/8 s per frame that is 0.5 / 0.125 = 4 frames, plus one.
        Frames(static_cast<int>(std::ceil(0.5 / c.dt)) + 1, c.dt);
        EXPECT_EQ(label->text, c.text) << c.dt;
        EXPECT_EQ(label->color.r, c.color.r) << c.dt;
        EXPECT_EQ(label->color.a, c.color.a) << c.dt;
        eng::Destroy(go);
        // Destroy takes effect as frames run, so this frame clears the old counter away before the
        // next case.
        Frames(1, c.dt);
    }
}

TEST_F(ViewsTest, FpsCountWithoutALabelLogsAndSwitchesOff) {
    auto* fps = eng::CreateGameObject("Bare")->AddComponent<FPSCount>();
    Frames(2);
    EXPECT_FALSE(fps->Enabled());
    EXPECT_TRUE(LogContains("Bare (Vantrel.GameEngine.FPSCount): "));
}

// At 90 degrees per second, 30 frames are half a second and turn the object 45 degrees. The angle
// must hold at 0 before the router exists and at 45 while the component is disabled, and enabling
// it again must resume the turning.
TEST_F(ViewsTest, RotateTurnsOnlyOnTheRoutersListWhileEnabled) {
    auto* spinner = eng::CreateGameObject("Spinner");
    auto* rotate = spinner->AddComponent<Rotate>();
    rotate->rotationSpeed = 90;
    Frames(30);
    EXPECT_NEAR(spinner->transform().LocalEulerAngles().z, 0, 1e-3);  // no router, no turn

    eng::CreateGameObject("MenuManager")->AddComponent<MenuManager>();
    Frames(30);
    EXPECT_NEAR(spinner->transform().LocalEulerAngles().z, 45, 0.1);
    rotate->SetEnabled(false);
    Frames(30);
    EXPECT_NEAR(spinner->transform().LocalEulerAngles().z, 45, 0.1);
    rotate->SetEnabled(true);
    rotate->axis = Rotate::Axis::Y;
    // Taken after the turn about z, so this axis is already tilted by 45 degrees. A turn about the
    // world's y axis would move it and fail the check below.
    eng::Vector3 up = spinner->transform().Up();
    Frames(30);
    // a turn about its own (tilted) y: that axis stays, the forward axis swings 45 degrees
    EXPECT_NEAR(eng::Vector3::Dot(spinner->transform().Up(), up), 1, 1e-4);
    EXPECT_NEAR(spinner->transform().Forward().z, std::sqrt(0.5f), 1e-3);
    // onUpdate belongs to the class and not to one MenuManager, so the test empties it itself.
    MenuManager::onUpdate.RemoveAllListeners();
}

// The cell field is the size expected after the fit; count is the grid's constraintCount, meaning
// columns or rows depending on the constraint.
struct GridCase {
    const char* name;
    eng::GridLayoutGroup::Constraint constraint;
    int count, children;
    eng::Vector2 cell;
};

// A side is the rectangle less the gaps, divided by the number of cells: three columns give (300 -
// 2 * 10) / 3 = 93.3. Row or column counts round up, so 7 cells in 3 columns need 3 rows. In the
// cases that are fitted the smaller side is used for both: 6 cells in 3 columns could be 145 high
// but are held to 93.3, and 2 cells in 4 rows could be 300 wide but are held to 67.5.
TEST_F(ViewsTest, GridFitSizesCellsToFillTheRectangle) {
    using C = eng::GridLayoutGroup::Constraint;
    // A 300 x 300 grid with 10 units between cells.
    const GridCase cases[] = {
        {"7 in 3 columns: 3 rows, square cells", C::FixedColumnCount, 3, 7, {280.f / 3, 280.f / 3}},
        {"6 in 3 columns: 2 rows, height held to width", C::FixedColumnCount, 3, 6, {280.f / 3, 280.f / 3}},
        {"2 in 2 columns: 1 tall row, held to width", C::FixedColumnCount, 2, 2, {145, 145}},
        {"5 in 2 rows: 3 columns", C::FixedRowCount, 2, 5, {280.f / 3, 280.f / 3}},
        {"2 in 4 rows: 1 column", C::FixedRowCount, 4, 2, {(300.f - 30) / 4, (300.f - 30) / 4}},
        {"flexible: untouched", C::Flexible, 2, 4, {100, 100}},
        {"no cells: untouched", C::FixedColumnCount, 3, 0, {100, 100}},
    };
    for (const auto& c : cases) {
        auto* go = eng::CreateGameObject("Grid");
        eng::RectTransform::Of(go)->sizeDelta = {300, 300};
        auto* grid = go->AddComponent<eng::GridLayoutGroup>();
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->spacing = {10, 10};
        for (int i = 0; i < c.children; ++i) eng::CreateGameObject("Cell", &go->transform());
        go->AddComponent<GridFit>();
        Frames(1);
        EXPECT_NEAR(grid->cellSize.x, c.cell.x, 1e-3) << c.name;
        EXPECT_NEAR(grid->cellSize.y, c.cell.y, 1e-3) << c.name;
        eng::Destroy(go);
        Frames(1);
    }
    EXPECT_TRUE(LogContains("row size: 3"));
}

TEST_F(ViewsTest, GridFitFollowsTheCellsAndTheGridPlacesThem) {
    auto* go = eng::CreateGameObject("Grid");
    eng::RectTransform::Of(go)->sizeDelta = {300, 300};
    auto* grid = go->AddComponent<eng::GridLayoutGroup>();
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<eng::GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(eng::CreateGameObject("Cell", &go->transform()));
    auto* fit = go->AddComponent<GridFit>();
    Frames(1);
    EXPECT_NEAR(grid->cellSize.y, 100, 1e-3);  // 2 rows of 150, held to the 100 width
    // the fourth cell opens the second row, at the left
    EXPECT_NEAR(eng::RectTransform::Of(cells[3])->anchoredPosition.x, -100, 1e-3);
    // The second row covers 100 to 200 of the 300 units of height, so its centre is the middle of
    // the grid, at 0.
    EXPECT_NEAR(eng::RectTransform::Of(cells[3])->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(eng::RectTransform::Of(cells[3])->sizeDelta.x, 100, 1e-3);

    // Hidden cells do not count. Three active cells need a single row, and its 60 units of height
    // are now less than the 100 width, so the height limits the cell.
    cells[3]->SetActive(false);
    eng::RectTransform::Of(go)->sizeDelta = {300, 60};
    Frames(1);
    EXPECT_EQ(fit->gridActiveChildren, 3);
    EXPECT_NEAR(grid->cellSize.y, 60, 1e-3);
    // Opened only after the frame that refits the grid, so it counts steady frames alone.
    testsupport::AllocationScope scope;
    Frames(50);  // nothing changes: no refit and no allocation
    EXPECT_EQ(scope.Count(), 0u);
}

// The picture's width is 0.75 of its height. With matchWidth, a 300 x 200 rect needs only 200 *
// 0.75 = 150 of width; without it, a 150 x 400 rect needs only 150 / 0.75 = 200 of height. A side
// is only ever reduced in these cases, and -1 means that no preference is set.
TEST_F(ViewsTest, LayoutElementCorrectionKeepsThePicturesShape) {
    // The portrait is 192 x 256 (three wide for four high).
    struct Case {
        bool matchWidth;
        eng::Vector2 rect;
        float preferredWidth, preferredHeight;
    } cases[] = {
        {true, {300, 200}, 150, -1},   // too wide for its height: the width that shows it all
        {true, {100, 200}, -1, -1},    // narrow enough: left alone
        {false, {150, 400}, -1, 200},  // too tall for its width
        {false, {150, 150}, -1, -1},
    };
    for (const auto& c : cases) {
        auto* go = eng::CreateGameObject("Picture");
        go->AddComponent<eng::Image>()->sprite = "Pictures/Trotwhistle/Portraits/Biscuit";
        eng::RectTransform::Of(go)->sizeDelta = c.rect;
        auto* fix = go->AddComponent<LayoutElementCorrection>();
        fix->matchWidth = c.matchWidth;
        fix->preferredWidth = fix->preferredHeight = -1;  // as a scene sets them before creation
        fix->Correct();
        EXPECT_FLOAT_EQ(fix->preferredWidth, c.preferredWidth) << c.rect.x << "x" << c.rect.y;
        EXPECT_FLOAT_EQ(fix->preferredHeight, c.preferredHeight) << c.rect.x << "x" << c.rect.y;
        Frames(2);  // the rect takes the size, and the correction then holds still
        eng::Vector2 now = eng::RectTransform::Of(go)->sizeDelta;
        // A side without a preference must keep the size it was given. Once the other side is
        // corrected the rect has the picture's shape, so the second frame finds nothing more to
        // change.
        EXPECT_FLOAT_EQ(now.x, c.preferredWidth >= 0 ? c.preferredWidth : c.rect.x);
        EXPECT_FLOAT_EQ(now.y, c.preferredHeight >= 0 ? c.preferredHeight : c.rect.y);
        eng::Destroy(go);
        Frames(1);
    }
    // no picture: nothing to keep, and no division by a zero size
    auto* bare = eng::CreateGameObject("Bare");
    bare->AddComponent<eng::Image>();
    auto* fix = bare->AddComponent<LayoutElementCorrection>();
    Frames(2);
    EXPECT_FLOAT_EQ(fix->preferredHeight, -1);
}

// 119 frames are 1.98 s, just short of the two seconds, so the child still stands at its own
// offset: x = 3 + 1 = 4. Ten frames later it has moved onto its parent's x and z, dropping that
// offset, while y swings by at most 0.02 around the starting 0.5.
TEST_F(ViewsTest, MeshFloatStaysStillForTwoSecondsThenBobsOverItsParent) {
    auto* parent = eng::CreateGameObject("Parent");
    parent->transform().SetPosition({3, 0, 7});
    auto* child = eng::CreateGameObject("Float", &parent->transform());
    child->transform().SetLocalPosition({1, 0.5f, 1});
    child->AddComponent<MeshFloat>();
    Frames(119);
    EXPECT_NEAR(child->transform().Position().x, 4, 1e-4);
    EXPECT_NEAR(child->transform().Position().y, 0.5f, 1e-4);
    Frames(10);
    // The sine runs on the full 129 frames, not on the time since the bobbing began.
    float t = 129.0f / 60.0f;
    EXPECT_NEAR(child->transform().Position().x, 3, 1e-4);
    EXPECT_NEAR(child->transform().Position().z, 7, 1e-4);
    EXPECT_NEAR(child->transform().Position().y, 0.5f + std::sin(t * 5) * 0.02f, 1e-4);
}

// Each capped frame moves the offset by -0.75 / 3 = -0.25. Five frames reach -1.25, which wraps to
// -0.25; a wrap into the range 0 to 1 would give 0.75 instead. The material must receive the
// wrapped value as well.
TEST_F(ViewsTest, ScrollTextureWrapsItsOffsetKeepingTheSign) {
    auto* go = eng::CreateGameObject("Belt");
    go->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Belt"));
    auto* scroll = go->AddComponent<ScrollTexture>();
    scroll->scrollSpeed = -0.75f;
    Frames(2, 1.0);  // two capped frames of a third of a second each: -0.5
    EXPECT_NEAR(scroll->offset, -0.5f, 1e-4);
    Frames(3, 1.0);
    EXPECT_NEAR(scroll->offset, -0.25f, 1e-4);  // -1.25 wrapped
    auto material = go->GetComponent<eng::MeshRenderer>()->material();
    EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, -0.25f, 1e-4);
}

// The screen's height over width is 960 / 540 = 1.78. That is above a minimum of 1.5, so Apply
// returns false and leaves the scale alone; it is below 2, so the second call scales the object
// and returns true.
TEST_F(ViewsTest, ScaleIfBelowScreenRatioOnlyOnSquatScreens) {
    eng::Screen::SetSize(540, 960);  // 1.78 high per wide
    auto* go = eng::CreateGameObject("Logo");
    auto* s = go->AddComponent<ScaleIfBelowScreenRatio>();
    s->minRatio = 1.5f;
    s->XScale = s->yScale = 0.5f;
    EXPECT_FALSE(s->Apply());
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 1);
    s->minRatio = 2;
    EXPECT_TRUE(s->Apply());
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 0.5f);
}

TEST_F(ViewsTest, BillboardFromTheToolboxFacesTheCamera) {
    auto* cam = eng::CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 5, -10});
    auto material = std::make_shared<eng::Material>("Sign");
    auto* sign = MWUtility::CreateBillboardWithMaterial(material, 1);
    sign->transform().SetPosition({4, 0, 3});
    ASSERT_NE(sign->GetComponent<BillboardPlane>(), nullptr);
    EXPECT_FALSE(sign->GetComponent<BillboardPlane>()->rotated);
    EXPECT_EQ(sign->GetComponent<eng::MeshRenderer>()->sharedMaterial(), material);
    Frames(1);
    // the plane lies in its local x-y plane: its z axis points at the camera
    eng::Vector3 toCamera = (cam->transform().Position() - sign->transform().Position()).Normalized();
    EXPECT_NEAR(eng::Vector3::Dot(sign->transform().Forward(), toCamera), 1, 1e-4);
    // Moves the camera almost straight above the sign, to check that the sign keeps following it.
    // The extra 0.001 in z stops the direction from being exactly vertical, where an up vector
    // along y would leave the facing undefined.
    cam->transform().SetPosition({4, 10, 3.001f});
    Frames(1);
    EXPECT_GT(sign->transform().Forward().y, 0.99f);
}

// Both tweens run at once on the same object. After 15 frames, a quarter of the one-second move, a
// linear motion would already be at 4 * 0.25 = 1, so a lower y shows the slow start. After 60
// frames both have reached their targets.
TEST_F(ViewsTest, ToolboxTweensEaseToTheTarget) {
    auto* go = eng::CreateGameObject("Mover");
    MWUtility::TweenPositionEaseInOut(go, 1, {0, 4, 0});
    MWUtility::TweenScaleEaseInOut(go, 0.5f, {2, 2, 2});
    Frames(15);
    EXPECT_LT(go->transform().Position().y, 1.0f);  // eased: slow at first
    Frames(45);
    EXPECT_NEAR(go->transform().Position().y, 4, 1e-4);
    EXPECT_NEAR(go->transform().LocalScale().z, 2, 1e-4);
}

}  // namespace

namespace {

// The manager and its profile must be in place before a picture is made, because the sprite is
// read back right after SpriteChanger is added, with no frame in between.
TEST_F(ViewsTest, SpriteChangerTakesItsPictureFromTheEditionProfile) {
    auto* manager = eng::CreateGameObject("CharacterManager")->AddComponent<CharacterManager>();
    manager->gameProfile = GameProfile::LoadEdition();
    ASSERT_TRUE(manager->gameProfile);
    auto make = [](SpriteChanger::SpriteType type, RewardType reward, int index) {
        auto* go = eng::CreateGameObject("Picture");
        auto* image = go->AddComponent<eng::Image>();
        image->sprite = "unchanged";
        go->AddComponent<SpriteChanger>(type, reward, index);
        return image->sprite;
    };
    const auto& profile = *manager->gameProfile;
    EXPECT_EQ(make(SpriteChanger::SpriteType::Currency, RewardType::Coins, 1), "Pictures/Glimmerhoof/Currency/Coins2");
    EXPECT_EQ(make(SpriteChanger::SpriteType::Character, RewardType::Coins, 0),
              profile.characterProfiles.at(0)->fullBodyPortrait);
    EXPECT_EQ(make(SpriteChanger::SpriteType::ShoppingItem, RewardType::Coins, 0), profile.shoppingSprites.at(0));
    // An index outside the profile's list, too high or negative, leaves the image with the sprite
    // it already had.
    EXPECT_EQ(make(SpriteChanger::SpriteType::ShoppingItem, RewardType::Coins, 99), "unchanged");
    EXPECT_EQ(make(SpriteChanger::SpriteType::Character, RewardType::Coins, -1), "unchanged");
}

}  // namespace

namespace {

// Puts the per-frame components on one object and lets them compete for its transform, since only
// allocations are checked. The MenuManager is needed so that Rotate does its work during the
// count.
TEST_F(ViewsTest, RunningViewComponentsAllocateNothingPerFrame) {
    auto* cam = eng::CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    eng::CreateGameObject("MenuManager")->AddComponent<MenuManager>();
    auto* parent = eng::CreateGameObject("Parent");
    auto* go = eng::CreateGameObject("Busy", &parent->transform());
    go->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Material>("Busy"));
    go->AddComponent<Rotate>();
    go->AddComponent<ScrollTexture>();
    go->AddComponent<MeshFloat>();
    go->AddComponent<BillboardPlane>();
    go->AddComponent<eng::Image>()->sprite = "Pictures/Trotwhistle/Portraits/Biscuit";
    go->AddComponent<LayoutElementCorrection>();
    // 150 frames are 2.5 s, which also leaves any allocations made during startup outside the
    // count.
    Frames(150);  // MeshFloat is past its still time
    testsupport::AllocationScope scope;
    Frames(200);
    EXPECT_EQ(scope.Count(), 0u);
    MenuManager::onUpdate.RemoveAllListeners();
}

}  // namespace
