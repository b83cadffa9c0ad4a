/*
 * Tests small helpers that need no engine: curves, range checks, replacing one component of a
 * vector or colour, chance, screen scaling and enum listing. They are called directly with values
 * worked out by hand. DrawingSettings keeps its results in statics and the random generator is
 * shared, so those tests set their own starting point.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/DrawingSettings.h"
#include "foundation/ExtensionsLibrary.h"
#include "foundation/Generic.h"
#include "foundation_fixture.h"
#include "platform/core/random.h"

using namespace Vantrel::GameEngine;

namespace Vantrel::GameEngine {
// Neither the declaration nor the list below is in numeric order, so a result of A, B, C can come
// only from sorting by value.
enum class Shuffled { C = 7, A = 1, B = 3 };
// The specialisation has to be seen before GetEnumValues is used with this enum, and it must sit
// in a namespace that encloses the primary template.
template <>
struct EnumValueList<Shuffled> {
    static constexpr Shuffled values[] = {Shuffled::C, Shuffled::A, Shuffled::B};
};
}  // namespace Vantrel::GameEngine

namespace {

// Compares by distance, since curve points carry rounding errors that exact equality would reject.
bool Near(eng::Vector3 a, eng::Vector3 b) { return (a - b).Magnitude() < 1e-5f; }

TEST(ExtensionsLibrary, Bezier) {
    std::vector<eng::Vector3> arc{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    struct Case {
        // At 0.5 three points weigh 1/4, 1/2 and 1/4, so x is 0.5 + 0.25 = 0.75 and y is 0.25.
        // Values of t outside 0 to 1 give the nearest end point.
        float t;
        eng::Vector3 expect;
    } cases[] = {{0.5f, {0.75f, 0.25f, 0}}, {2.0f, {1, 1, 0}}, {-1.0f, {0, 0, 0}}, {0, {0, 0, 0}}, {1, {1, 1, 0}}};
    for (auto& c : cases) EXPECT_TRUE(Near(ExtensionsLibrary::Bezier(arc, c.t), c.expect)) << c.t;

    EXPECT_EQ(ExtensionsLibrary::Bezier({}, 0.5f), eng::Vector3::Zero());
    std::vector<eng::Vector3> one{{4, 5, 6}};
    EXPECT_EQ(ExtensionsLibrary::Bezier(one, 0.3f), eng::Vector3(4, 5, 6));
    // evenly spaced points on a line: the curve is the line itself, however many points
    for (size_t n : {2u, 5u, 16u, 17u, 30u}) {
        std::vector<eng::Vector3> line;
        for (size_t i = 0; i < n; ++i) line.push_back({static_cast<float>(i), 0, 0});
        EXPECT_TRUE(Near(ExtensionsLibrary::Bezier(line, 0.25f), {0.25f * static_cast<float>(n - 1), 0, 0})) << n;
    }
}

TEST(ExtensionsLibrary, RangesAndComponents) {
    // Both limits belong to the range: IsBetween accepts them and IsOutside rejects them.
    EXPECT_TRUE(ExtensionsLibrary::IsBetween(5, 5, 10));
    EXPECT_TRUE(ExtensionsLibrary::IsBetween(10.0f, 5.0f, 10.0f));
    EXPECT_FALSE(ExtensionsLibrary::IsBetween(11, 5, 10));
    EXPECT_FALSE(ExtensionsLibrary::IsOutside(5, 5, 10));
    EXPECT_FALSE(ExtensionsLibrary::IsOutside(10, 5, 10));
    EXPECT_TRUE(ExtensionsLibrary::IsOutside(4.9f, 5.0f, 10.0f));
    EXPECT_TRUE(ExtensionsLibrary::IsOutside(10.1f, 5.0f, 10.0f));

    eng::Vector3 v{1, 2, 3};
    // The helpers return changed copies; v keeps its values, or the next lines would show the 9
    // from this one.
    EXPECT_EQ(ExtensionsLibrary::WithX(v, 9), eng::Vector3(9, 2, 3));
    EXPECT_EQ(ExtensionsLibrary::WithY(v, 9), eng::Vector3(1, 9, 3));
    EXPECT_EQ(ExtensionsLibrary::WithZ(v, 9), eng::Vector3(1, 2, 9));
    EXPECT_EQ(ExtensionsLibrary::WithZ(eng::Vector2(1, 2), 9), eng::Vector3(1, 2, 9));
    EXPECT_EQ(ExtensionsLibrary::WithX(eng::Vector2(1, 2), 9), eng::Vector2(9, 2));
    EXPECT_EQ(ExtensionsLibrary::WithA(eng::Color(0.1f, 0.2f, 0.3f, 1), 0.5f), eng::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(ExtensionsLibrary, RandomChanceAtTheEnds) {
    // A fixed seed makes the middle count repeatable.
    eng::Random::InitState(11);
    int hundred = 0, negative = 0, half = 0;
    for (int i = 0; i < 2000; ++i) {
        hundred += ExtensionsLibrary::RandomChance(100);
        negative += ExtensionsLibrary::RandomChance(-0.01f);
        half += ExtensionsLibrary::RandomChance(50);
    }
    EXPECT_EQ(hundred, 2000);
    EXPECT_EQ(negative, 0);
    // About 1000 of 2000 draws are expected, with a standard deviation near 22, so a margin of 150
    // leaves ample room while still catching a wrong scale.
    EXPECT_GT(half, 850);
    EXPECT_LT(half, 1150);
}

TEST(DrawingSettings, ScalesAgainstTheReferenceScreen) {
    DrawingSettings::DetectDimensions(1080, 1920);
    // The reference screen is 640 by 960: 1080 / 640 = 1.6875 and 1920 / 960 = 2. The scale takes
    // the smaller of the two, so content fits both ways.
    EXPECT_FLOAT_EQ(DrawingSettings::WidthMultiplier, 1.6875f);
    EXPECT_FLOAT_EQ(DrawingSettings::HeightMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier, 1.6875f);
    DrawingSettings::DetectDimensions(1280, 960);
    EXPECT_FLOAT_EQ(DrawingSettings::ScaleMultiplier, 1.0f);
    auto fade = DrawingSettings::FadeTexture();
    // Repeated calls return the same texture instead of building another.
    EXPECT_EQ(fade, DrawingSettings::FadeTexture());
    EXPECT_EQ(fade->width, 1);
    EXPECT_EQ(fade->pixel, eng::Color(0, 0, 0, 0.65f));
    // Back to the reference size, so the static multipliers are 1 again for whatever runs next.
    DrawingSettings::DetectDimensions(640, 960);
}

TEST(Generic, EnumValuesInAscendingOrder) {
    EXPECT_EQ(Generic::GetEnumValues<Shuffled>(), (std::vector<Shuffled>{Shuffled::A, Shuffled::B, Shuffled::C}));
}

}  // namespace
