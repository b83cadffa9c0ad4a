// Lines drawn after the camera: pairs of vertices make segments, a lone vertex is dropped, and a
// frame's segments stay readable until the next frame's post-render phase starts.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"
#include "platform/core/component.h"
#include "platform/render/line_drawing.h"

using eng::LineDrawing;

namespace {

class Gizmo : public eng::Component {
    ENG_CLASS("test.Gizmo")

    int lines = 1;

protected:
    void OnPostRender() override {
        LineDrawing::Begin(eng::Color(1, 0, 0));
        for (int i = 0; i < lines; ++i) {
            LineDrawing::Vertex({static_cast<float>(i), 0, 0});
            LineDrawing::Vertex({static_cast<float>(i), 1, 0});
        }
        LineDrawing::Vertex({9, 9, 9});  // no partner: not a segment
        LineDrawing::End();
        LineDrawing::Vertex({5, 5, 5});  // outside Begin/End: ignored
    }
};

class LineDrawingTest : public testsupport::EngineTest {};

TEST_F(LineDrawingTest, SegmentsOfOneFrameAreKeptUntilTheNextPostRender) {
    auto* gizmo = E().CreateGameObject("Gizmo")->AddComponent<Gizmo>();
    gizmo->lines = 3;
    Frames(1);
    const auto& segments = LineDrawing::Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[2].from, (eng::Vector3{2, 0, 0}));
    EXPECT_EQ(segments[2].to, (eng::Vector3{2, 1, 0}));
    EXPECT_EQ(segments[0].color, eng::Color(1, 0, 0));

    gizmo->lines = 1;
    Frames(1);
    EXPECT_EQ(LineDrawing::Segments().size(), 1u) << "a new frame starts a new set";
    eng::Destroy(gizmo->gameObject());
    Frames(1);
    EXPECT_TRUE(LineDrawing::Segments().empty());
}

}  // namespace
