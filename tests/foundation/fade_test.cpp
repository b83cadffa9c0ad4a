/*
 * Follows a screen fade frame by frame: the game pauses, the image turns opaque, a callback makes
 * the change under cover, the game resumes and the image clears. Transition takes its first step
 * inside the call, and each later frame takes one more. The tests step with a fixed frame time and
 * record the image's alpha, the pause flag and the callback count after each frame. The remaining
 * cases are those where the usual path is cut short: zero length, no image, a throwing callback
 * and an inactive object.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "foundation/TempData.h"
#include "foundation/TransitionFade.h"
#include "foundation_fixture.h"

using namespace Vantrel::GameEngine;

namespace {

constexpr double kDt = 0.25;  // exact in binary, so six frames are exactly 1.5 s

class FadeTest : public testsupport::FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Transition uses the current frame time for the step it takes at once, so a frame of kDt
        // must have run before the call; otherwise the first alpha would not be 0.25 / 1.5.
        Frames(1, kDt);  // the frame time a caller sees
    }
    TransitionFade* MakeFade(bool withImage) {
        auto* go = eng::CreateGameObject("Fade");
        if (withImage) {
            image = go->AddComponent<eng::Image>();
            // The three colour channels differ so that a mix-up would show, and the alpha of 0.3
            // is neither end of a fade, so an untouched image can be told from a faded one.
            image->color = eng::Color(0.2f, 0.4f, 0.6f, 0.3f);
        }
        return go->AddComponent<TransitionFade>();
    }
    struct Step {
        float alpha;
        bool paused;
        int calls;
    };
    // Entry i is the state after frame i + 1. An alpha of -1 stands for having no image.
    std::vector<Step> Run(int frames) {
        std::vector<Step> out;
        for (int i = 0; i < frames; ++i) {
            Frames(1, kDt);
            out.push_back({image ? image->color.a : -1.0f, TempData::IsPaused, calls});
        }
        return out;
    }
    eng::Image* image = nullptr;
    int calls = 0;
    bool pausedDuringCallback = false;
};

TEST_F(FadeTest, PausesChangesResumesAndClears) {
    TransitionFade* fade = MakeFade(true);
    fade->Transition(1.5f, 1.5f, [this] {
        ++calls;
        pausedDuringCallback = TempData::IsPaused;
    });
    EXPECT_TRUE(TempData::IsPaused);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f / 1.5f);  // the first step runs at once

    auto steps = Run(13);
    // opaque after 1.5 s, still paused, change not made yet
    EXPECT_FLOAT_EQ(steps[4].alpha, 1.0f);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(steps[i].paused) << i;
        EXPECT_EQ(steps[i].calls, 0) << i;
    }
    // the next frame makes the change, under cover and still paused, then resumes the run
    EXPECT_EQ(steps[5].calls, 1);
    EXPECT_TRUE(pausedDuringCallback);
    EXPECT_FALSE(steps[5].paused);
    // The frame that runs the callback also takes the first step of the clearing half, so five
    // more frames reach zero at index 10.
    EXPECT_FLOAT_EQ(steps[5].alpha, 1.0f - 0.25f / 1.5f);
    // clear again 1.5 s after the change
    EXPECT_FLOAT_EQ(steps[10].alpha, 0.0f);
    EXPECT_EQ(steps[12].calls, 1);
    // No frame may end with the change made and the game still paused.
    for (auto& s : steps) EXPECT_FALSE(s.paused && s.calls == 1);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.g, 0.4f);
    EXPECT_EQ(image->color.b, 0.6f);
}

TEST_F(FadeTest, ZeroSecondsSkipsBothHalves) {
    TransitionFade* fade = MakeFade(true);
    fade->Transition(0, 0, [this] { ++calls; });
    // With no time to spend, the callback has run and the pause is lifted before Transition
    // returns; no frame is needed.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_FLOAT_EQ(image->color.a, 0.3f);  // never touched
}

TEST_F(FadeTest, WithoutAnImageTheTimingStillRunsAndTheRunResumes) {
    TransitionFade* fade = TransitionFade::Instance();  // made on demand: no image
    ASSERT_EQ(fade->Image(), nullptr);
    fade->Transition(1.5f, 1.5f, [this] { ++calls; });
    auto steps = Run(13);
    EXPECT_EQ(steps[4].calls, 0);
    EXPECT_TRUE(steps[4].paused);
    EXPECT_EQ(steps[5].calls, 1);
    EXPECT_FALSE(steps[5].paused);
    // A second fade on the same object shows that it can be reused, and that the missing image is
    // reported once and not once per fade.
    fade->Transition(0.5f, 0.5f, [this] { ++calls; });
    Run(6);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(TempData::IsPaused);
    int warnings = 0;
    for (auto& t : LogTexts()) warnings += t.find("no image to fade") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(FadeTest, AFailingChangeDoesNotLeaveTheRunPaused) {
    TransitionFade* fade = MakeFade(true);
    fade->Transition(0.5f, 0.5f, [] { throw std::runtime_error("boom"); });
    Run(6);
    // The exception is caught and logged, and the sequence goes on as if the callback had
    // returned: the pause is lifted and the image clears within the six frames.
    EXPECT_FALSE(TempData::IsPaused);
    EXPECT_TRUE(LogContains("transition callback failed: boom"));
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(FadeTest, AnInactiveFadeStillMakesTheChange) {
    TransitionFade* fade = MakeFade(true);
    fade->gameObject()->SetActive(false);
    fade->Transition(1.5f, 1.5f, [this] { ++calls; });
    // The change is made inside the call when the object is inactive, so code waiting on the
    // callback is not left hanging.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(TempData::IsPaused);
}

}  // namespace
