#pragma once
// Geometry built from vertices, texture coordinates and triangles (three vertex indices each,
// clockwise seen from the front). Setters check what they are given: triangles that point past
// the vertices, or texture coordinates that do not match the vertices one for one, are refused
// with an error and leave the mesh as it was.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/bounds.h"

namespace eng {

class Mesh final : public Object {
    ENG_CLASS("eng.Mesh")

    explicit Mesh(std::string name = {});

    const std::string& Name() const override { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // New vertices drop triangles, normals and coordinates that no longer fit them; bounds follow.
    void SetVertices(std::vector<Vector3> v);
    bool SetUVs(std::vector<Vector2> uv);
    bool SetNormals(std::vector<Vector3> n);
    bool SetTriangles(std::vector<int> t);
    void Clear();

    // Face normals averaged at each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Local box around the vertices; empty for a mesh without any.
    const Bounds& bounds() const { return bounds_; }

    // Shared primitives: a unit cube and a unit quad in the x-y plane facing -z, both centred on
    // the origin. Not to be changed.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Quad();

private:
    std::string name_;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace eng
