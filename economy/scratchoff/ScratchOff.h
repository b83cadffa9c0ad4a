#pragma once
// The scratch-off package's shared parts: the brush, the stroke builder that lays brush stamps
// along a finger's path, the builder pool, the fill measure and the state of a cover. The UI
// cover (ScratchImage) and the world-space one (ScratchSprite) both use them.
//
// The mask is a picture on the CPU: white where the cover is intact, black where it is gone.
// Stamps are drawn into it by the engine's small rasteriser (platform/render/mask_raster.h).
#include <algorithm>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/UiEvent.h"

namespace ScratchOff {

enum class ScratchState { Initial = 0, Scratched = 1, Complete = 2 };

// A random range; Value draws afresh on every read.
struct Parameter {
    float min = 0, max = 0;
    float minRange = 0, maxRange = 0;  // editing bounds; nothing reads them at run time

    Parameter() = default;
    Parameter(float mn, float mx, float mnRange, float mxRange) { Set(mn, mx, mnRange, mxRange); }
    void Set(float mn, float mx, float mnRange, float mxRange);
    float Value() const;
};

class Brush {
public:
    static constexpr const char* kDefaultBrushPath = "Scratch/Brushes/Default brush";
    static constexpr const char* kShaderPath = "Scratch/Shaders/Brush";

    std::shared_ptr<eng::Texture2D> brushTexture;
    Parameter Size{40, 60, 1, 500};
    Parameter Spacing{1, 3, 0, 500};
    Parameter Rotation{0, 360, -360, 360};
    bool AlignWithDirection = true;

    // Loaded once; none when the resource is missing (stamps then cover fully).
    static std::shared_ptr<eng::Texture2D> defaultBrush();
    std::shared_ptr<eng::Texture2D> BrushTexture() const { return brushTexture ? brushTexture : defaultBrush(); }
    std::shared_ptr<eng::Material> Material();

private:
    std::shared_ptr<eng::Material> material_;
};

class MeshBuilder {
public:
    struct Node {
        float Scale = 1;
        eng::Vector3 Position;
        eng::Color Color;  // carried, not written into the mesh
    };

    // Shared by every builder: one stroke segment is built and drawn at a time.
    static inline std::vector<eng::Vector3> vertecies;
    static inline std::vector<eng::Vector2> uvs;
    static inline std::vector<eng::Color> colors;
    static inline std::vector<int> triangles;

    std::shared_ptr<eng::Mesh> Mesh() const { return mesh_; }
    Brush* brush() const { return brush_; }
    void SetBrush(Brush* b) { brush_ = b; }
    const std::vector<Node>& Nodes() const { return nodes_; }
    float Shift() const { return shift_; }
    int TriangleIndex() const { return triangleIndex_; }

    void Append(eng::Color color, float radius, eng::Vector3 position);
    void UpdateMesh();
    void ClearPrevious(bool fullClear);
    void Clear();
    // Stamps from start to end after `shift` pixels carried from the last segment; returns the
    // shift for the next one.
    float BuildLine(float shift, const Node& start, const Node& end);

private:
    std::shared_ptr<eng::Mesh> mesh_;
    Brush* brush_ = nullptr;
    std::vector<Node> nodes_;
    float shift_ = 0;
    int triangleIndex_ = 0;
};

class MeshBuilderPool {
public:
    std::unique_ptr<MeshBuilder> Allocate();
    void Release(std::unique_ptr<MeshBuilder> builder);
    size_t Pooled() const { return builders.size(); }

private:
    std::stack<std::unique_ptr<MeshBuilder>> builders;
};

struct PropertyIds {
    static constexpr const char* Mask = "_Mask";
    static constexpr const char* Rect = "_Rect";
};

using ScratchAmountChanged = eng::UiEvent<float>;

struct FillCalculationUtility {
    // Mean red of the mask copied down to `requiredTextureSize`, into `fillTexture`; negative
    // when the measuring size holds no pixel (the caller keeps its last amount).
    static float CalculateFillAmount(eng::Vector2 requiredTextureSize, eng::Texture2D& fillTexture,
                                     const eng::Texture2D& maskTarget);
};

// The strokes under way on a cover: one builder per pointer, borrowed from the cover's pool.
using Strokes = std::map<int, std::unique_ptr<MeshBuilder>>;
// A pointer down starts its stroke with `brush`; a second down of the same pointer keeps the first.
void BeginStroke(Strokes& strokes, MeshBuilderPool& pool, int pointerId, Brush* brush);
// A pointer up gives its stroke's builder back to the pool.
void EndStroke(Strokes& strokes, MeshBuilderPool& pool, int pointerId);
// Every stroke's builder back to the pool (the cover goes).
void EndAllStrokes(Strokes& strokes, MeshBuilderPool& pool);

// The cover left after a stroke segment, reported when it changed (a negative amount was not
// measured): the first change starts the scratching, and one at or below the cover's target
// (never below 0.05) completes it, after `clearMask` when the cover clears on completion.
template <class Cover, class ClearMask>
void ReportScratchAmount(Cover& cover, float& current, float amount, ClearMask clearMask) {
    if (amount < 0 || amount == current) return;
    if (cover.scratchState == ScratchState::Initial) {
        cover.onStartScratching.Invoke();
        cover.scratchState = ScratchState::Scratched;
    }
    current = amount;
    cover.onScratchAmountChanged.Invoke(amount);
    if (amount <= std::max(0.05f, cover.targetScratchFactor) && cover.scratchState != ScratchState::Complete) {
        if (cover.clearOnCompleteScratch) clearMask();
        cover.scratchState = ScratchState::Complete;
        cover.onScratchComplete.Invoke();
    }
}

// The measuring texture for a size, remade only when the size changed; none for a size with no pixel.
void EnsureFillTexture(std::shared_ptr<eng::Texture2D>& fill, eng::Vector2 size);
// The mask remade at a new size, keeping what was scratched (scaled); fills white when new.
std::shared_ptr<eng::Texture2D> ResizeMask(const std::shared_ptr<eng::Texture2D>& old, int width, int height);

}  // namespace ScratchOff
