// The scratch-off package: stamps along a stroke, the measure of the cover left, and covers
// scratched by real pointer strokes through the canvas.
#include <gtest/gtest.h>

#include "economy/scratchoff/ScratchImage.h"
#include "economy/scratchoff/ScratchSprite.h"
#include "platform/core/gameobject.h"
#include "platform/device/screen.h"
#include "platform/input/input.h"
#include "platform/render/mask_raster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/engine_fixture.h"

namespace {

using namespace ScratchOff;

// Equal minimum and maximum make each random parameter return one fixed value, so stamp positions
// and corners can be checked exactly. With alignment off and rotation 0, the stamps stay parallel
// to the axes whatever the direction of the stroke.
Brush FixedBrush(float spacing, float size = 10) {
    Brush b;
    b.Spacing.Set(spacing, spacing, 0, 500);
    b.Rotation.Set(0, 0, -360, 360);
    b.Size.Set(size, size, 1, 500);
    b.AlignWithDirection = false;
    return b;
}

// BuildLine takes the distance carried over from the previous segment and returns the new
// remainder. Over 10 pixels at spacing 2 the stamps fall at x = 2, 4, 6, 8 and 10, none at the
// start, and nothing is left to carry. Each stamp adds four vertices and six triangle indices,
// which gives 20 and 30. The buffers are static and shared by all builders, so Clear has to run
// before a new mesh is measured.
TEST(MeshBuilderTest, TenPixelsAtSpacingTwoStampFiveTimesAndCarryNothing) {
    Brush b = FixedBrush(2);
    MeshBuilder m;
    m.SetBrush(&b);
    m.Clear();
    MeshBuilder::Node a{1, {0, 0, 1}, {}}, e{1, {10, 0, 1}, {}};
    float next = m.BuildLine(0, a, e);
    EXPECT_FLOAT_EQ(next, 0);
    ASSERT_EQ(MeshBuilder::vertecies.size(), 20u);
    ASSERT_EQ(MeshBuilder::triangles.size(), 30u);
    for (int s = 0; s < 5; ++s) {
        // the stamp's centre is the mean of its corners: t = 0.2 .. 1.0 along the segment
        eng::Vector3 c{0, 0, 0};
        for (int k = 0; k < 4; ++k) c = c + MeshBuilder::vertecies[static_cast<size_t>(s * 4 + k)];
        EXPECT_NEAR(c.x / 4, 2.0f * static_cast<float>(s + 1), 1e-4) << "stamp " << s;
    }
    // first stamp's corners and texture coordinates in their fixed order, half size 5
    EXPECT_NEAR(MeshBuilder::vertecies[0].x, 7, 1e-4);
    // The first stamp is centred on (2, 0), so half a size of 5 puts corner 0 at (7, 5) and the
    // opposite corner 2 at (-3, -5).
    EXPECT_NEAR(MeshBuilder::vertecies[0].y, 5, 1e-4);
    EXPECT_NEAR(MeshBuilder::vertecies[2].x, -3, 1e-4);
    EXPECT_NEAR(MeshBuilder::vertecies[2].y, -5, 1e-4);
    EXPECT_EQ(MeshBuilder::uvs[1], (eng::Vector2{1, 1}));
    // Both triangles of a stamp share its first and third corners, and the second stamp repeats
    // the pattern with 4 added to each index. TriangleIndex is the base for the next stamp, so
    // after five stamps it stands at 20.
    std::vector<int> firstTwo(MeshBuilder::triangles.begin(), MeshBuilder::triangles.begin() + 12);
    EXPECT_EQ(firstTwo, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(m.TriangleIndex(), 20);
}

// Carrying the remainder keeps the spacing even along a stroke made of many short drags. A carried
// 0.5 plus a segment of length 1 gives 1.5, still below the spacing of 2, so nothing is stamped
// and 1.5 goes on to the next segment. A segment of no length has no direction to follow and must
// hand its shift back unchanged.
TEST(MeshBuilderTest, ZeroLengthKeepsTheShiftAndShortSegmentsCarryIt) {
    Brush b = FixedBrush(2);
    MeshBuilder m;
    m.SetBrush(&b);
    m.Clear();
    MeshBuilder::Node a{1, {3, 3, 1}, {}};
    EXPECT_FLOAT_EQ(m.BuildLine(1.5f, a, a), 1.5f);
    EXPECT_TRUE(MeshBuilder::vertecies.empty());
    MeshBuilder::Node e{1, {4, 3, 1}, {}};
    EXPECT_FLOAT_EQ(m.BuildLine(0.5f, a, e), 1.5f);  // too short to stamp: the length is carried
    EXPECT_TRUE(MeshBuilder::vertecies.empty());
}

// Each pair is given in the wrong order on purpose: 5 and 2 become the limits 2 to 5, and 10 and
// -3 become the range -3 to 10. Value is random, so it is drawn repeatedly and checked only
// against its limits.
TEST(ParameterTest, SetOrdersBothPairs) {
    Parameter p;
    p.Set(5, 2, 10, -3);
    EXPECT_EQ(p.min, 2);
    EXPECT_EQ(p.max, 5);
    EXPECT_EQ(p.minRange, -3);
    EXPECT_EQ(p.maxRange, 10);
    for (int i = 0; i < 20; ++i) {
        float v = p.Value();
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 5);
    }
}

// The amount is the share of cover left, not the share scratched away: the mask is reduced into
// the small fill texture and its red is averaged. A picture with no pixels returns a negative
// number, which callers can tell apart from 0, a fully scratched cover.
TEST(FillMeasure, WhiteIsOneBlackIsZeroAndAnEmptyPictureHasNoMeasure) {
    eng::Texture2D mask(40, 20), fill(4, 2);
    eng::FillTexture(mask, eng::Color::White());
    EXPECT_FLOAT_EQ(FillCalculationUtility::CalculateFillAmount({4, 2}, fill, mask), 1);
    eng::FillTexture(mask, eng::Color::Black());
    EXPECT_FLOAT_EQ(FillCalculationUtility::CalculateFillAmount({4, 2}, fill, mask), 0);
    eng::Texture2D none(0, 0);
    EXPECT_LT(eng::MeanRed(none), 0);
}

// Mesh coordinates have their origin at the centre of the mask. On a 20 by 20 mask the quad from
// (0, 0) to (10, 10) therefore covers pixels 10 to 19 on both axes. That is 100 of 400 pixels, so
// the mean red falls from 1 to 0.75.
TEST(MaskRaster, AFullCoverageQuadBlackensItsPixelsOnly) {
    eng::Texture2D mask(20, 20);
    eng::FillTexture(mask, eng::Color::White());
    std::vector<eng::Vector3> v{{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};  // upper right quarter
    std::vector<eng::Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<int> t{0, 1, 2, 0, 2, 3};
    eng::DrawMeshDarken(mask, v, uv, t, nullptr);
    EXPECT_EQ(mask.GetPixel(15, 15).r, 0);
    EXPECT_EQ(mask.GetPixel(5, 5).r, 1);
    EXPECT_NEAR(eng::MeanRed(mask), 0.75, 1e-9);
}

// A cover on a canvas, scratched by the frame's touches as a player would.
class ScratchCover : public testsupport::EngineTest {
protected:
    // The listeners feed the counters below, which keep adding up if a test builds more than one
    // cover. The closing frame lets the component start and create its mask. Without a sprite no
    // mask is made, which is how a cover that ignores strokes is set up.
    ScratchImage* Build(eng::Vector2 size, bool withSprite = true) {
        eng::Screen::SetSize(1080, 1920);  // one screen pixel per canvas unit
        eng::GameObject* root = eng::CreateGameObject("Canvas");
        root->AddComponent<eng::Canvas>();
        eng::GameObject* go = eng::CreateGameObject("Cover", &root->transform());
        eng::RectTransform::Of(go)->sizeDelta = size;
        auto* img = go->AddComponent<ScratchImage>();
        if (withSprite) img->sprite = "Scratch/Pictures/Cover";
        auto brush = std::make_shared<Brush>(FixedBrush(2, 30));
        img->SetBrush(brush);
        img->onStartScratching.AddListener([this] { ++starts; });
        img->onScratchComplete.AddListener([this] { ++completes; });
        img->onScratchAmountChanged.AddListener([this](float a) { amounts.push_back(a); });
        Frames(1);
        return img;
    }
    // Horizontal strokes across the cover, one finger, rows `gap` apart; screen centre (540, 960).
    void Strokes(eng::Vector2 size, float gap) {
        // For a cover 100 high and a gap of 20 the rows lie at -45, -25, -5, 15 and 35. The brush
        // is 30 wide, so neighbouring rows overlap by 10 and no strip is left between them.
        for (float y = -size.y / 2 + 5; y <= size.y / 2; y += gap) {
            eng::Input::FeedTouch(0, eng::TouchPhase::Began, {540 - size.x / 2, 960 + y});
            Frames(1);
            // Moves start at the left edge because the first drag only sets the start of the line.
            // They run up to 20 beyond the right edge, so the stamps reach the whole width.
            for (float x = -size.x / 2; x <= size.x / 2 + 20; x += 20) {
                eng::Input::FeedTouch(0, eng::TouchPhase::Moved, {540 + x, 960 + y});
                Frames(1);
            }
            eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {540 + size.x / 2, 960 + y});
            Frames(1);
        }
    }
    int starts = 0, completes = 0;
    std::vector<float> amounts;
};

// Starting is reported once for the cover and not once per stroke, though five strokes are made.
// Every reported amount must be lower than the one before. That check has to come before Clear,
// which appends a 1 to the same list.
TEST_F(ScratchCover, StrokesWipeTheCoverUntilItCompletesOnce) {
    ScratchImage* img = Build({200, 100});
    ASSERT_TRUE(img->maskTarget());
    EXPECT_EQ(img->maskTarget()->Width(), 200);
    Strokes({200, 100}, 20);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(img->scratchState, ScratchState::Complete);
    EXPECT_LE(img->CurrentScratchAmount(), 0.05f);
    for (size_t i = 1; i < amounts.size(); ++i) EXPECT_LT(amounts[i], amounts[i - 1]);
    // scratching on adds no second completion; a clear whitens and reports 1
    Strokes({200, 100}, 20);
    EXPECT_EQ(completes, 1);
    img->Clear();
    EXPECT_EQ(img->scratchState, ScratchState::Initial);
    EXPECT_FLOAT_EQ(amounts.back(), 1);
    EXPECT_DOUBLE_EQ(eng::MeanRed(*img->maskTarget()), 1);
}

// Pressing alone leaves no stamp; it takes a drag to draw. Clear then has nothing to undo and must
// not report an amount, since listeners would take it for a change.
TEST_F(ScratchCover, ATapScratchesNothingAndClearOnAnUntouchedCoverIsSilent) {
    ScratchImage* img = Build({200, 100});
    eng::Input::FeedTouch(0, eng::TouchPhase::Began, {540, 960});
    Frames(1);
    eng::Input::FeedTouch(0, eng::TouchPhase::Ended, {540, 960});
    Frames(1);
    img->Clear();
    EXPECT_TRUE(amounts.empty());
    EXPECT_EQ(starts, 0);
    EXPECT_DOUBLE_EQ(eng::MeanRed(*img->maskTarget()), 1);
}

// The target is the amount of cover left at which scratching completes, so 0.5 is met sooner than
// a smaller value. The first amount is above 0.5, which shows that completion came from further
// strokes and not from the first measurement. Completion then blackens what remains, so the mean
// is exactly 0.
TEST_F(ScratchCover, AHigherTargetCompletesEarlierAndClearOnCompleteBlackensTheRest) {
    ScratchImage* img = Build({200, 100});
    img->targetScratchFactor = 0.5f;
    img->clearOnCompleteScratch = true;
    Strokes({200, 100}, 20);
    EXPECT_EQ(completes, 1);
    EXPECT_GT(amounts.front(), 0.5f);
    EXPECT_DOUBLE_EQ(eng::MeanRed(*img->maskTarget()), 0);
}

TEST_F(ScratchCover, CoversWithoutAMaskOrTooSmallToMeasureIgnoreStrokes) {
    ScratchImage* bare = Build({200, 100}, false);
    EXPECT_FALSE(bare->maskTarget());
    Strokes({200, 100}, 40);
    EXPECT_TRUE(amounts.empty());
    // Both covers sit at the centre of the screen, so the first is switched off to keep it from
    // taking the touches meant for the second.
    bare->gameObject()->SetActive(false);
    ScratchImage* tiny = Build({8, 8});
    ASSERT_TRUE(tiny->maskTarget());
    Strokes({8, 8}, 4);
    EXPECT_TRUE(amounts.empty());  // no measuring pixel: the amount stays as it was
    EXPECT_FLOAT_EQ(tiny->CurrentScratchAmount(), 1);
}

TEST_F(ScratchCover, AnEmptyBrushIsRefused) {
    ScratchImage* img = Build({50, 50});
    EXPECT_THROW(img->SetBrush(nullptr), std::invalid_argument);
}

class ScratchSpriteTest : public testsupport::EngineTest {};

// The sprite is 256 by 128 pixels at 100 pixels per unit, so the hits at x = -1 and x = 1 lie 200
// pixels apart, within its width. The fill texture is a tenth of the mask with fractions dropped,
// 25 by 12. The handlers are called directly, and the amount is already up to date when OnDrag
// returns, without a frame in between.
TEST_F(ScratchSpriteTest, MaskFollowsTheSpriteAndStrokesOffItBreakTheLine) {
    eng::GameObject* go = eng::CreateGameObject("Sprite");
    auto* r = go->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite{"Scratch/Pictures/Cover", {256, 128}, {128, 64}, 100};
    auto* s = go->AddComponent<ScratchSprite>();
    s->SetBrush(std::make_shared<Brush>(FixedBrush(2, 20)));
    Frames(1);
    ASSERT_TRUE(s->maskTarget());
    EXPECT_EQ(s->maskTarget()->Width(), 256);
    EXPECT_EQ(s->maskTarget()->Height(), 128);
    eng::PointerEventData e;
    e.hitValid = true;
    e.hitPoint = {-1, 0, 0};
    s->OnPointerDown(e);
    s->OnDrag(e);
    e.hitPoint = {1, 0, 0};
    s->OnDrag(e);
    ASSERT_TRUE(s->fillTexture());
    EXPECT_EQ(s->fillTexture()->Width(), 25);
    EXPECT_EQ(s->fillTexture()->Height(), 12);
    float after = s->CurrentScratchAmount();
    EXPECT_LT(after, 1);
    EXPECT_EQ(s->scratchState, ScratchState::Scratched);
    // off the sprite, then back: the new position starts a line instead of joining (0.. 1)
    e.hitValid = false;
    s->OnDrag(e);
    e.hitValid = true;
    e.hitPoint = {0, 0.5f, 0};
    s->OnDrag(e);
    EXPECT_FLOAT_EQ(s->CurrentScratchAmount(), after);
    // the mask grows with the sprite's scale and keeps what was scratched
    go->transform().SetLocalScale({2, 1, 1});
    // The mask is fitted to the new scale during a frame, not at the moment the scale is set.
    // Twice the width makes 512 pixels, and a mean below 1 shows that the old strokes were carried
    // over into the larger mask.
    Frames(1);
    EXPECT_EQ(s->maskTarget()->Width(), 512);
    EXPECT_LT(eng::MeanRed(*s->maskTarget()), 1);
}

// A valid hit is not enough: without a sprite there is no size to map it onto, so the position is
// empty. The pixels per unit fall back to 100, which keeps later divisions away from zero.
TEST_F(ScratchSpriteTest, WithoutASpriteThereIsNoPosition) {
    eng::GameObject* go = eng::CreateGameObject("Sprite");
    go->AddComponent<eng::SpriteRenderer>();
    auto* s = go->AddComponent<ScratchSprite>();
    eng::PointerEventData e;
    e.hitValid = true;
    EXPECT_FALSE(s->GetLocalPosition(e).has_value());
    EXPECT_FLOAT_EQ(s->PixelsPerUnit(), 100);
}

}  // namespace
