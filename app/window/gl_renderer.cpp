// Draws the engine's scene into a viewport inside the window. Render clears, builds one
// view-projection matrix and then makes four passes in order: meshes, particles, trails and gizmo
// lines. Meshes and particle cubes use the lit program and vertex buffers that Upload caches per
// mesh, while trails and lines are rebuilt each frame and go through DrawColoured into one shared
// stream buffer. The constructor, Render and the destructor all make GL calls, so the same context
// must be current for each.
#define GL_GLEXT_PROTOTYPES 1
#include "app/window/gl_renderer.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "app/window/gl_program.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_drawing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace app {

namespace {

// Starts as the identity. Row r of column c is m[c * 4 + r], which puts the translation in m[12]
// to m[14], and the array can go to GL without transposing.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    // The right-hand matrix acts on a point first, so proj * view * model reads from right to
    // left.
    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * b.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

// Scales, then rotates, then moves. The first three columns are the rotated axes times their
// scale: with scale 2, no rotation and t = (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Mat4 Trs(eng::Vector3 t, eng::Quaternion q, eng::Vector3 s) {
    eng::Vector3 x = q * eng::Vector3{1, 0, 0}, y = q * eng::Vector3{0, 1, 0}, z = q * eng::Vector3{0, 0, 1};
    Mat4 r;
    float v[16] = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
                   z.x * s.z, z.y * s.z, z.z * s.z, 0, t.x,       t.y,       t.z,       1};
    for (int i = 0; i < 16; ++i) r.m[i] = v[i];
    return r;
}

// World to the camera's own axes, with z turned round for GL's convention of looking down -z.
Mat4 View(eng::Vector3 pos, eng::Quaternion rot) {
    eng::Quaternion inv = rot.Inverse();
    eng::Vector3 x = inv * eng::Vector3{1, 0, 0}, y = inv * eng::Vector3{0, 1, 0}, z = inv * eng::Vector3{0, 0, 1};
    eng::Vector3 t = inv * (-pos);
    Mat4 r;
    // The third row is negated. For an unrotated camera at (0, 0, -12) the origin lies 12 ahead,
    // and it comes out at z = -12.
    float v[16] = {x.x, x.y, -x.z, 0, y.x, y.y, -y.z, 0, z.x, z.y, -z.z, 0, t.x, t.y, -t.z, 1};
    for (int i = 0; i < 16; ++i) r.m[i] = v[i];
    return r;
}

// fovDeg is the full vertical angle: 90 gives t = 1. Depth runs from -1 at distance n to 1 at
// distance f, so n must be above 0 and differ from f.
Mat4 Perspective(float fovDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovDeg * eng::kDeg2Rad * 0.5f);
    Mat4 r;
    // Clears the identity's diagonal; m[15] in particular must be 0, so that w is the distance
    // alone, taken from m[11].
    for (float& x : r.m) x = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Ortho(float halfH, float aspect, float n, float f) {
    Mat4 r;
    r.m[0] = 1.0f / (halfH * aspect);
    r.m[5] = 1.0f / halfH;
    r.m[10] = -2.0f / (f - n);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

// Locations 0 and 1 here and in the line shader must match the attribute numbers set in Upload and
// DrawColoured.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = mat3(uModel) * aNormal;
})";

// Brightness goes from 0.45 for faces turned away from the fixed light to 1.0 for faces square to
// it; alpha passes through unchanged.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    vec3 l = normalize(vec3(0.35, 1.0, -0.55));
    float d = max(dot(normalize(vNormal), l), 0.0);
    outColor = vec4(uColor.rgb * (0.45 + 0.55 * d), uColor.a);
})";

// Gizmo lines and trails: unlit, one colour per vertex.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uMvp;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vColor = aColor;
})";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; })";

// One trail as a ribbon of triangles facing the camera, appended to `out` as position and
// colour (seven floats a vertex). The ribbon runs from the oldest point to the object itself,
// its width and colour blended from the trail's end values at the oldest point to its start
// values at the object.
void AppendTrail(const eng::TrailRenderer& trail, eng::Vector3 eye, std::vector<float>& out) {
    const int stored = trail.positionCount();
    const eng::Vector3 head = trail.transform().Position();
    // The object's own position is added only once it is more than 0.0001 from the newest stored
    // point, as a shorter last piece would have no usable direction.
    const bool addHead = trail.emitting && stored > 0 && (head - trail.GetPosition(stored - 1)).SqrMagnitude() > 1e-8f;
    const int n = stored + (addHead ? 1 : 0);
    // A ribbon needs two points; this also keeps the division by n - 1 below from being by zero.
    if (n < 2) return;
    auto point = [&](int i) { return i < stored ? trail.GetPosition(i) : head; };
    auto blend = [](float a, float b, float t) { return a + (b - a) * t; };
    auto edge = [&](int i, eng::Vector3* left, eng::Vector3* right, eng::Color* colour) {
        const eng::Vector3 p = point(i);
        // along the ribbon at this point, from its neighbours
        eng::Vector3 along = point(std::min(i + 1, n - 1)) - point(std::max(i - 1, 0));
        // Perpendicular to both the ribbon and the line of sight, which turns the flat side to the
        // camera. At the ends, where one neighbour is missing, the point itself stands in for it.
        eng::Vector3 side = eng::Vector3::Cross(along, eye - p);
        // Looking straight along the ribbon gives a zero cross product, so the up axis takes over;
        // for a vertical ribbon that is zero too, and the x axis is used. Without these steps
        // Normalized would get a zero vector.
        if (side.SqrMagnitude() < 1e-12f) side = eng::Vector3::Cross(along, eng::Vector3{0, 1, 0});
        if (side.SqrMagnitude() < 1e-12f) side = {1, 0, 0};
        side = side.Normalized();
        // With five points the third has t = 0.5; widths of 0 at the end and 0.2 at the start then
        // make it 0.1 wide, 0.05 to each side.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);  // 0 oldest, 1 at the object
        const float half = 0.5f * blend(trail.endWidth, trail.startWidth, t);
        *left = p - side * half;
        *right = p + side * half;
        const eng::Color a = trail.endColor, b = trail.startColor;
        *colour = {blend(a.r, b.r, t), blend(a.g, b.g, t), blend(a.b, b.b, t), blend(a.a, b.a, t)};
    };
    auto put = [&](eng::Vector3 v, eng::Color c) { out.insert(out.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a}); };
    eng::Vector3 l0, r0, l1, r1;
    eng::Color c0, c1;
    edge(0, &l0, &r0, &c0);
    // Two triangles join each pair of neighbouring edges. The far edge is carried over as the next
    // near edge, so the pieces meet without gaps: three points give 12 vertices, or 84 floats.
    for (int i = 1; i < n; ++i) {
        edge(i, &l1, &r1, &c1);
        put(l0, c0), put(r0, c0), put(r1, c1);
        put(l0, c0), put(r1, c1), put(l1, c1);
        l0 = l1, r0 = r1, c0 = c1;
    }
}

// GL copy of one mesh. vertices and triangles record the sizes of the source arrays at upload, the
// latter counting indices, while count is the number of vertices to draw.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    size_t vertices = 0, triangles = 0;
    // The cache is keyed by address, and a new mesh may get the address of a dead one; the token
    // tells them apart. It is weak so that the cache does not keep the token alive.
    std::weak_ptr<eng::LifeToken> life;
};

}  // namespace

struct GlRenderer::Impl {
    GLuint program = 0;
    GLint uMvp = -1, uModel = -1, uColor = -1;
    std::unordered_map<const eng::Mesh*, GpuMesh> meshes;
    // The scratch vectors are members so that their capacity carries over from one frame to the
    // next.
    std::vector<float> scratch;
    GLuint lineProgram = 0, lineVao = 0, lineVbo = 0;
    GLint uLineMvp = -1;
    std::vector<float> lineScratch;
    std::vector<float> trailScratch;

    // Unlit vertices of seven floats each (position, colour) in world space, drawn as `mode`.
    void DrawColoured(const Mat4& vp, const std::vector<float>& buf, GLenum mode) {
        glUseProgram(lineProgram);
        glUniformMatrix4fv(uLineMvp, 1, GL_FALSE, vp.m);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        // The buffer is bound before the attribute pointers are set, because glVertexAttribPointer
        // records whichever buffer is bound at that moment.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buf.size() * sizeof(float)), buf.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glDrawArrays(mode, 0, static_cast<GLsizei>(buf.size() / 7));
    }

    // Returns the cached copy, uploading again only when the life token or either array size has
    // changed. The reference points into the map, so entries must not be erased while it is in
    // use.
    GpuMesh& Upload(const eng::Mesh& mesh) {
        GpuMesh& g = meshes[&mesh];
        auto life = g.life.lock();
        bool stale = !life || life != mesh.Life() || g.vertices != mesh.vertices().size() ||
                     g.triangles != mesh.triangles().size();
        if (!stale) return g;
        // A stale entry keeps its GL names and only has its contents replaced.
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
        }
        // flat shading: every triangle gets its own three vertices with the face normal
        const auto& v = mesh.vertices();
        const auto& t = mesh.triangles();
        scratch.clear();
        // One or two leftover indices at the end are ignored. Indices are used without a range
        // check, so the mesh must keep them within its vertices. A mesh of 12 triangles becomes 36
        // vertices, or 216 floats.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            eng::Vector3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
                         c = v[static_cast<size_t>(t[i + 2])];
            eng::Vector3 n = eng::Vector3::Cross(b - a, c - a).Normalized();
            for (eng::Vector3 p : {a, b, c}) scratch.insert(scratch.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        g.count = static_cast<GLsizei>(scratch.size() / 6);
        // Recorded last, from the arrays just uploaded, so that the next call finds the entry
        // fresh.
        g.vertices = v.size();
        g.triangles = t.size();
        g.life = mesh.Life();
        return g;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    impl_->program = BuildProgram(kVertex, kFragment, "Renderer");
    // Locations stay fixed once a program is linked, so they are looked up once here rather than
    // in each frame.
    impl_->uMvp = glGetUniformLocation(impl_->program, "uMvp");
    impl_->uModel = glGetUniformLocation(impl_->program, "uModel");
    impl_->uColor = glGetUniformLocation(impl_->program, "uColor");
    impl_->lineProgram = BuildProgram(kLineVertex, kLineFragment, "Renderer lines");
    impl_->uLineMvp = glGetUniformLocation(impl_->lineProgram, "uMvp");
    glGenVertexArrays(1, &impl_->lineVao);
    glGenBuffers(1, &impl_->lineVbo);
}

GlRenderer::~GlRenderer() {
    for (auto& [k, g] : impl_->meshes) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteVertexArrays(1, &g.vao);
    }
    glDeleteProgram(impl_->program);
    glDeleteBuffers(1, &impl_->lineVbo);
    glDeleteVertexArrays(1, &impl_->lineVao);
    if (impl_->lineProgram) glDeleteProgram(impl_->lineProgram);
}

// Depends on the mesh program alone; if only the line program failed, Render still works and
// leaves out trails and gizmo lines.
bool GlRenderer::Ok() const { return impl_->program != 0; }

// Fits a centred 1080 by 1920 area into the window. At 1920 by 1080 the scale is 0.5625, the width
// 607.5 and the left edge 656.25, which gives x = 656, y = 0, w = 608 and h = 1080.
Viewport PortraitViewport(int width, int height) {
    constexpr float kLayoutW = 1080, kLayoutH = 1920;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float s = std::min(w / kLayoutW, h / kLayoutH);
    const float x0 = w / 2 - kLayoutW / 2 * s, y0 = h / 2 - kLayoutH / 2 * s;
    // The corner is rounded down and the size up, so rounding does not leave the area too small.
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(kLayoutW * s)),
            static_cast<int>(std::ceil(kLayoutH * s))};
}

void GlRenderer::Render(int width, int height, Viewport v) {
    eng::Camera* cam = eng::Camera::Main();
    eng::Color bg = cam ? cam->backgroundColor : eng::Color{0.42f, 0.68f, 0.93f, 1};
    // The whole window is cleared to black first. glClear obeys the scissor box but not the
    // viewport, so the second clear needs the scissor test to fill only the inner area and leave
    // the bars black.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative width or height, hence the floor of 0.
    glScissor(v.x, v.y, std::max(v.w, 0), std::max(v.h, 0));
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(v.x, v.y, v.w, v.h);
    if (!eng::Engine::Exists()) {
        // The scissor test must be off again before leaving, or the next frame's first clear would
        // miss the bars.
        glDisable(GL_SCISSOR_TEST);
        return;
    }

    // Avoids dividing by zero when the window has been squeezed to no height.
    float aspect = v.h > 0 ? static_cast<float>(v.w) / static_cast<float>(v.h) : 1.0f;
    Mat4 proj, view;
    if (cam) {
        proj = cam->orthographic ? Ortho(cam->orthographicSize, aspect, cam->nearClipPlane, cam->farClipPlane)
                                 : Perspective(cam->fieldOfView, aspect, cam->nearClipPlane, cam->farClipPlane);
        view = View(cam->transform().Position(), cam->transform().Rotation());
    } else {
        // no camera in the scene: look at the origin from behind and above
        proj = Perspective(60, aspect, 0.3f, 1000);
        view = View({0, 6, -12}, eng::Quaternion::Euler(20, 0, 0));
    }
    Mat4 vp = proj * view;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // the world is left-handed; winding flips in the view
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // This program and the blend state also serve the particle pass below, which sets neither.
    glUseProgram(impl_->program);
    eng::Engine::Get().Visit([&](eng::GameObject* go) {
        if (!go->ActiveInHierarchy()) return;
        auto* r = go->GetComponent<eng::MeshRenderer>();
        if (!r || !r->Enabled()) return;
        auto* f = go->GetComponent<eng::MeshFilter>();
        if (!f || !f->sharedMesh || f->sharedMesh->triangles().empty()) return;
        if (cam && !cam->cullingMask.Contains(go->Layer())) return;
        // Uploading may bind another vertex array, so g.vao is bound afterwards, just before
        // drawing.
        GpuMesh& g = impl_->Upload(*f->sharedMesh);
        eng::Transform& t = go->transform();
        Mat4 model = Trs(t.Position(), t.Rotation(), t.LossyScale());
        Mat4 mvp = vp * model;
        eng::Color c = r->sharedMaterial() ? r->sharedMaterial()->color() : eng::Color::White();
        glUniformMatrix4fv(impl_->uMvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix4fv(impl_->uModel, 1, GL_FALSE, model.m);
        glUniform4f(impl_->uColor, c.r, c.g, c.b, c.a);
        glBindVertexArray(g.vao);
        glDrawArrays(GL_TRIANGLES, 0, g.count);
    });
    // particle effects: each live particle a small cube in the effect's colour, fading with age
    const std::shared_ptr<eng::Mesh> cube = eng::Mesh::Cube();
    eng::Engine::Get().Visit([&](eng::GameObject* go) {
        if (!go->ActiveInHierarchy()) return;
        auto* ps = go->GetComponent<eng::ParticleSystem>();
        if (!ps || !ps->Enabled() || !ps->IsAlive()) return;
        if (cam && !cam->cullingMask.Contains(go->Layer())) return;
        GpuMesh& g = impl_->Upload(*cube);
        // A lifetime of zero or less counts as 1, which keeps the division below defined.
        const float life = ps->lifetime > 0 ? ps->lifetime : 1.0f;
        const eng::Vector3 side{ps->size, ps->size, ps->size};
        glBindVertexArray(g.vao);
        for (const auto& p : ps->Particles()) {
            Mat4 model = Trs(p.position, eng::Quaternion::Identity(), side);
            Mat4 mvp = vp * model;
            // With a lifetime of 2, a particle aged 0.5 keeps 0.75 of the effect's alpha; the
            // clamp holds older ones at fully transparent.
            const float fade = 1.0f - std::clamp(ps->AgeOf(p) / life, 0.0f, 1.0f);
            glUniformMatrix4fv(impl_->uMvp, 1, GL_FALSE, mvp.m);
            glUniformMatrix4fv(impl_->uModel, 1, GL_FALSE, model.m);
            glUniform4f(impl_->uColor, ps->color.r, ps->color.g, ps->color.b, ps->color.a * fade);
            glDrawArrays(GL_TRIANGLES, 0, g.count);
        }
    });
    // trails: see-through ribbons, tested against the scene's depth but not hiding each other
    if (impl_->lineProgram) {
        auto& buf = impl_->trailScratch;
        buf.clear();
        // The fallback must equal the position in the camera-less view above, or the ribbons would
        // face the wrong point.
        const eng::Vector3 eye = cam ? cam->transform().Position() : eng::Vector3{0, 6, -12};
        eng::Engine::Get().Visit([&](eng::GameObject* go) {
            if (!go->ActiveInHierarchy()) return;
            auto* trail = go->GetComponent<eng::TrailRenderer>();
            if (!trail || !trail->Enabled()) return;
            if (cam && !cam->cullingMask.Contains(go->Layer())) return;
            // All trails are gathered into one buffer and drawn with a single call.
            AppendTrail(*trail, eye, buf);
        });
        if (!buf.empty()) {
            glDepthMask(GL_FALSE);
            impl_->DrawColoured(vp, buf, GL_TRIANGLES);
            // Must be switched back on: the depth clear at the start of the next frame obeys this
            // mask too.
            glDepthMask(GL_TRUE);
        }
    }
    // the gizmo lines of the last post-render phase, over the scene
    const auto& lines = eng::LineDrawing::Segments();
    if (!lines.empty() && impl_->lineProgram) {
        auto& buf = impl_->lineScratch;
        buf.clear();
        for (const auto& l : lines)
            for (eng::Vector3 p : {l.from, l.to})
                buf.insert(buf.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        impl_->DrawColoured(vp, buf, GL_LINES);
    }
    glBindVertexArray(0);
    // Leaves later drawing the full window to work in; blending and the depth test stay enabled.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

}  // namespace app
