#pragma once
// Lines drawn over the scene after the camera has rendered it: gizmos such as a tool's grid,
// paths and bounding boxes. Components draw them in OnPostRender: Begin with a colour, then
// vertices in pairs (each pair one segment, in world space), then End. The segments of a frame
// are kept until the next frame's post-render phase starts, so the window's renderer draws them
// over the next picture, and headless tests can count and place them.
#include <vector>

#include "platform/core/math.h"

namespace eng {

class LineDrawing {
public:
    struct Segment {
        Vector3 from, to;
        Color color;
    };

    static void Begin(Color color);
    // Every second vertex closes a segment with the one before it.
    static void Vertex(Vector3 point);
    // A vertex left without its partner is dropped.
    static void End();

    // Convenience: one segment in one colour.
    static void Line(Vector3 from, Vector3 to, Color color) {
        Begin(color);
        Vertex(from);
        Vertex(to);
        End();
    }

    // The 12 edges of the axis-aligned box with opposite corners a and b.
    static void WireBox(Vector3 a, Vector3 b, Color color);

    // The segments drawn since the last NewFrame (the last post-render phase).
    static const std::vector<Segment>& Segments();
    // Called by the engine when a frame's post-render phase starts; keeps the storage.
    static void NewFrame();
};

}  // namespace eng
