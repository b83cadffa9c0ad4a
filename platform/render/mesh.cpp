/*
 * Holds triangle geometry and keeps its lists consistent with one another. Vertices come first:
 * the other setters check against the vertex count and leave the old data in place when they
 * refuse. That checking lets RecalculateNormals index without testing. The built-in cube and quad
 * are made through the same setters, once each.
 */
#include "platform/render/mesh.h"

#include "platform/log/log.h"

namespace eng {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    // Per-vertex lists survive only if the count is unchanged. Going from 4 vertices to 3 drops
    // them, while moving the same 4 keeps the old normals, which the caller may need to
    // recalculate.
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (normals_.size() != vertices_.size()) normals_.clear();
    // One index out of range drops the whole triangle list. The break is required, since clearing
    // the vector invalidates the loop's iterators.
    for (int i : triangles_)
        if (i < 0 || i >= vertexCount()) {
            triangles_.clear();
            break;
        }
    RecalculateBounds();
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    // An empty list is accepted and removes the coordinates.
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Log::Error("Mesh " + name_ + ": " + std::to_string(uv.size()) + " texture coordinates for " +
                   std::to_string(vertices_.size()) + " vertices; not set");
        return false;
    }
    uv_ = std::move(uv);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> n) {
    if (!n.empty() && n.size() != vertices_.size()) {
        Log::Error("Mesh " + name_ + ": " + std::to_string(n.size()) + " normals for " +
                   std::to_string(vertices_.size()) + " vertices; not set");
        return false;
    }
    normals_ = std::move(n);
    return true;
}

bool Mesh::SetTriangles(std::vector<int> t) {
    if (t.size() % 3 != 0) {
        Log::Error("Mesh " + name_ + ": triangle list of " + std::to_string(t.size()) +
                   " indices is not a whole number of triangles; not set");
        return false;
    }
    // The whole list is checked before anything is stored, so a bad index cannot leave half a list
    // behind.
    for (int i : t)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh " + name_ + ": triangle index " + std::to_string(i) + " outside the " +
                       std::to_string(vertices_.size()) + " vertices; not set");
            return false;
        }
    triangles_ = std::move(t);
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3{});
    for (size_t k = 0; k + 2 < triangles_.size(); k += 3) {
        int a = triangles_[k], b = triangles_[k + 1], c = triangles_[k + 2];
        // clockwise winding seen from the front, in a left-handed frame
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (Vector3& n : normals_) n = n.Normalized();
}

void Mesh::RecalculateBounds() {
    // Starts afresh instead of growing the old box, so the bounds can also shrink.
    bounds_ = Bounds{};
    for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

namespace {
std::shared_ptr<Mesh> MakeCube() {
    auto m = std::make_shared<Mesh>("Cube");
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // one quad per face: the face's normal n and two edges u, w spanning it
    const Vector3 faces[6][3] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (auto& f : faces) {
        // Each face gets its own four vertices, 24 in all, so normals are not averaged across the
        // cube's edges.
        int base = static_cast<int>(v.size());
        // Halving puts the face centre 0.5 from the origin and gives sides of length 1. The first
        // face starts at (-0.5, -0.5, -0.5) and goes up, across and down.
        Vector3 c = f[0] * 0.5f, u = f[1] * 0.5f, w = f[2] * 0.5f;
        v.push_back(c - u - w);
        v.push_back(c - u + w);
        v.push_back(c + u + w);
        v.push_back(c + u - w);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // This order makes the cross product in RecalculateNormals point along w x u, which for
        // every row of the table is the outward n.
        t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The order matters: coordinates and triangles are checked against the vertices, and normals
    // are computed from the triangles.
    m->SetVertices(std::move(v));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(t));
    m->RecalculateNormals();
    return m;
}

std::shared_ptr<Mesh> MakeQuad() {
    auto m = std::make_shared<Mesh>("Quad");
    m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    m->RecalculateNormals();
    return m;
}
}  // namespace

// Built on first use and shared: a change made through the returned pointer shows for every holder
// of the cube.
std::shared_ptr<Mesh> Mesh::Cube() {
    static const std::shared_ptr<Mesh> cube = MakeCube();
    return cube;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    static const std::shared_ptr<Mesh> quad = MakeQuad();
    return quad;
}

}  // namespace eng
