/*
 * Builds the geometry of scratch strokes and measures how much of a cover is left. A stroke
 * borrows a MeshBuilder from the pool, and each appended point makes BuildLine lay square brush
 * stamps along the segment from the point before. The vertex, UV and triangle lists are static and
 * shared by all builders, so a segment has to be drawn before another is built or another builder
 * is cleared. The cover left is the mean red of a scaled-down copy of the mask.
 */
#include "economy/scratchoff/ScratchOff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/random.h"
#include "platform/render/image_codec.h"
#include "platform/render/mask_raster.h"

namespace ScratchOff {

// Bounds may come in either order: 60 and 40 are stored as 40 to 60.
void Parameter::Set(float mn, float mx, float mnRange, float mxRange) {
    min = std::min(mn, mx);
    max = std::max(mn, mx);
    minRange = std::min(mnRange, mxRange);
    maxRange = std::max(mnRange, mxRange);
}

float Parameter::Value() const { return min == max ? min : eng::Random::Range(min, max); }

std::shared_ptr<eng::Texture2D> Brush::defaultBrush() {
    // The result of the one load is kept even when it is null, so a missing resource is not looked
    // up again.
    static std::shared_ptr<eng::Texture2D> tex = eng::LoadTextureResource(kDefaultBrushPath);
    return tex;
}

std::shared_ptr<eng::Material> Brush::Material() {
    if (!material_) material_ = std::make_shared<eng::Material>("Scratch Brush", kShaderPath);
    // Set on each call, so a brushTexture changed after the material was made still takes effect.
    material_->SetMainTexture(BrushTexture());
    return material_;
}

// ---------------------------------------------------------------- builder

void MeshBuilder::Append(eng::Color color, float radius, eng::Vector3 position) {
    nodes_.push_back({radius, position, color});
    UpdateMesh();
}

void MeshBuilder::UpdateMesh() {
    if (nodes_.empty()) return;
    if (!mesh_) mesh_ = std::make_shared<eng::Mesh>("Scratch Stroke");
    if (nodes_.size() >= 2) {
        for (size_t i = 1; i < nodes_.size(); ++i) shift_ = BuildLine(shift_, nodes_[i - 1], nodes_[i]);
        // The last two points stay. ClearPrevious(false) must cut them to one before the next
        // Append, or this segment would be stamped again.
        nodes_.erase(nodes_.begin(), nodes_.end() - 2);
    }
    mesh_->Clear();
    mesh_->SetVertices(vertecies);
    mesh_->SetUVs(uvs);
    mesh_->SetTriangles(triangles);
}

void MeshBuilder::ClearPrevious(bool fullClear) {
    uvs.clear();
    triangles.clear();
    vertecies.clear();
    // Indices count from the start of the shared vertex list, so this returns to 0 whenever that
    // list is emptied. shift_ is kept here, unlike in Clear, because the stroke goes on.
    triangleIndex_ = 0;
    if (fullClear)
        nodes_.clear();
    else if (nodes_.size() > 1)
        nodes_.erase(nodes_.begin(), nodes_.end() - 1);
    if (mesh_) mesh_->Clear();
}

void MeshBuilder::Clear() {
    uvs.clear();
    triangles.clear();
    vertecies.clear();
    nodes_.clear();
    shift_ = 0;
    triangleIndex_ = 0;
    if (mesh_) mesh_->Clear();
}

// Walks the segment in steps and stamps once the distance d reaches a full step. With no shift, a
// length of 10 and a steady step of 3, the stamps fall at 3, 6 and 9, and 1 is returned. Segments
// too short for a stamp add up: three of length 1 carry 3, and a fourth stamps at its start.
float MeshBuilder::BuildLine(float shift, const Node& start, const Node& end) {
    eng::Vector3 dir = end.Position - start.Position;
    float len = dir.Magnitude();
    // A finger that has not moved gives no direction, and dividing by its length would be a
    // division by zero.
    if (len == 0) return shift;
    eng::Vector3 n = dir / len;
    Brush fallback;
    Brush& b = brush_ ? *brush_ : fallback;
    float r = shift, d = 0;
    int stamps = 0;
    do {
        // the stamp's turn about z; aligned stamps first turn their up axis onto the stroke
        float deg = b.Rotation.Value();
        // A stroke to the right has n = (1, 0) and gives -90 degrees, which turns the up axis to
        // the right. Rotation is added on top, so its default of 0 to 360 still leaves the stamp
        // at a random angle.
        if (b.AlignWithDirection) deg += std::atan2(-n.x, n.y) * 180.0f / std::numbers::pi_v<float>;
        float rad = deg * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // At least one pixel: with a spacing of 0, r would not grow and the loop would not end.
        float step = std::max(1.0f, b.Spacing.Value());
        r += step;
        d = r - step;
        if (d >= step) {
            float tc = std::clamp((d - shift) / len, 0.0f, 1.0f);
            // Half the stamp's side: at scale 1 a Size of 50 gives 25, and the corners below lie
            // that far out along both axes.
            float half = (start.Scale + (end.Scale - start.Scale) * tc) * b.Size.Value() * 0.5f;
            eng::Vector3 p = start.Position + (end.Position - start.Position) * tc;
            eng::Vector3 u{-sn * half, cs * half, 0};
            eng::Vector3 v{cs * half, sn * half, 0};
            vertecies.push_back(p + u + v);
            vertecies.push_back(p + v - u);
            vertecies.push_back(p - u - v);
            vertecies.push_back(p + u - v);
            uvs.insert(uvs.end(), {{1, 0}, {1, 1}, {0, 1}, {0, 0}});
            int i = triangleIndex_;
            triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
            triangleIndex_ += 4;
            ++stamps;
        }
    } while (r <= len);
    return stamps > 0 ? len - d : len + shift;
}

std::unique_ptr<MeshBuilder> MeshBuilderPool::Allocate() {
    std::unique_ptr<MeshBuilder> b;
    if (!builders.empty()) {
        b = std::move(builders.top());
        builders.pop();
    } else {
        b = std::make_unique<MeshBuilder>();
    }
    // Cleaned here rather than on release. Clear leaves the last stroke's brush pointer in place,
    // so BeginStroke has to set the brush after allocating.
    b->Clear();
    return b;
}

void MeshBuilderPool::Release(std::unique_ptr<MeshBuilder> builder) {
    if (builder) builders.push(std::move(builder));
}

// ---------------------------------------------------------------- measuring

float FillCalculationUtility::CalculateFillAmount(eng::Vector2, eng::Texture2D& fillTexture,
                                                  const eng::Texture2D& maskTarget) {
    // The size comes from fillTexture itself, so EnsureFillTexture must run first. White counts 1
    // and black 0: a mask with a quarter scratched away gives about 0.75.
    eng::BlitScaled(maskTarget, fillTexture);
    return static_cast<float>(eng::MeanRed(fillTexture));
}

void EnsureFillTexture(std::shared_ptr<eng::Texture2D>& fill, eng::Vector2 size) {
    // Cut to whole pixels: a picture 9 wide measured at 0.1 gives a width of 0, and so no texture.
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) {
        fill.reset();
        return;
    }
    if (!fill || fill->Width() != w || fill->Height() != h) fill = std::make_shared<eng::Texture2D>(w, h, "Scratch Fill");
}

std::shared_ptr<eng::Texture2D> ResizeMask(const std::shared_ptr<eng::Texture2D>& old, int width, int height) {
    auto mask = std::make_shared<eng::Texture2D>(width, height, "Scratch Mask");
    eng::FillTexture(*mask, eng::Color::White());
    if (old) eng::BlitScaled(*old, *mask);
    return mask;
}

void BeginStroke(Strokes& strokes, MeshBuilderPool& pool, int pointerId, Brush* brush) {
    if (strokes.count(pointerId)) return;
    auto b = pool.Allocate();
    b->SetBrush(brush);
    strokes[pointerId] = std::move(b);
}

void EndStroke(Strokes& strokes, MeshBuilderPool& pool, int pointerId) {
    auto it = strokes.find(pointerId);
    if (it == strokes.end()) return;
    pool.Release(std::move(it->second));
    strokes.erase(it);
}

void EndAllStrokes(Strokes& strokes, MeshBuilderPool& pool) {
    for (auto& [id, b] : strokes) pool.Release(std::move(b));
    // The loop has moved the builders out and left null entries, which must not stay behind as
    // strokes.
    strokes.clear();
}

}  // namespace ScratchOff
