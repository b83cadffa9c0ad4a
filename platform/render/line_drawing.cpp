/*
 * Collects coloured line segments in one static state shared by all callers. Begin fixes the
 * colour and opens a batch, Vertex pairs up points and End closes it, while finished segments pile
 * up until NewFrame. The state has no lock, so calls belong on one thread.
 */
#include "platform/render/line_drawing.h"

namespace eng {

namespace {

struct State {
    std::vector<LineDrawing::Segment> segments;
    Color color = Color::White();
    Vector3 pending;
    bool open = false;
    bool hasPending = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void LineDrawing::Begin(Color color) {
    State& s = S();
    s.color = color;
    s.open = true;
    s.hasPending = false;
}

void LineDrawing::Vertex(Vector3 point) {
    State& s = S();
    // Vertices outside Begin and End are ignored.
    if (!s.open) return;
    if (!s.hasPending) {
        s.pending = point;
        s.hasPending = true;
        return;
    }
    s.segments.push_back({s.pending, point, s.color});
    // Pairs do not chain: vertices A, B, C, D give AB and CD, with no BC.
    s.hasPending = false;
}

void LineDrawing::End() {
    State& s = S();
    s.open = false;
    s.hasPending = false;
}

void LineDrawing::WireBox(Vector3 a, Vector3 b, Color color) {
    // corner i takes b's coordinate on each axis whose bit is set; an edge joins two corners one
    // bit apart
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z};
    Begin(color);
    // An edge is drawn only from the end whose bit is clear, so the 8 * 3 corner and axis pairs
    // give 12 edges, none twice.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) {
                Vertex(c[i]);
                Vertex(c[i | bit]);
            }
    End();
}

const std::vector<LineDrawing::Segment>& LineDrawing::Segments() { return S().segments; }

void LineDrawing::NewFrame() {
    State& s = S();
    s.segments.clear();
    s.open = false;
    s.hasPending = false;
}

}  // namespace eng
