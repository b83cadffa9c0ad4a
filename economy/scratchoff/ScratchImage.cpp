/*
 * Turns pointer drags into holes in a mask laid over the picture. A pointer down borrows a builder
 * from the shared pool, each drag adds a point, draws the new segment into the mask and measures
 * what is left, and a pointer up returns the builder. Pointers are tracked by id, so several can
 * scratch at once. Without a mask, which CreateRenderTarget makes, Draw does nothing.
 */
#include "economy/scratchoff/ScratchImage.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/gameobject.h"
#include "platform/render/mask_raster.h"
#include "platform/ui/RectTransform.h"

namespace ScratchOff {

MeshBuilderPool& ScratchImage::Pool() {
    static MeshBuilderPool pool;
    return pool;
}

void ScratchImage::SetBrush(std::shared_ptr<Brush> b) {
    if (!b) throw std::invalid_argument("Null brush is not allowed");
    brush_ = std::move(b);
}

eng::Vector2 ScratchImage::PixelSize() const {
    auto* r = gameObject()->GetComponent<eng::RectTransform>();
    return r ? eng::Vector2{std::abs(r->sizeDelta.x), std::abs(r->sizeDelta.y)} : eng::Vector2{0, 0};
}

void ScratchImage::Start() {
    material_ = std::make_shared<eng::Material>("Scratch Image", kShaderPath);
    if (sprite.empty()) return;
    CreateRenderTarget();
}

void ScratchImage::CreateRenderTarget() {
    eng::Vector2 size = PixelSize();
    if (size.x < 1 || size.y < 1) return;
    // ResizeMask returns a new texture, so the material, the mask field and tempImage must all be
    // given it again. The measuring texture is dropped here and remade by the next Draw.
    maskTarget_ = ResizeMask(maskTarget_, static_cast<int>(size.x), static_cast<int>(size.y));
    fillTexture_.reset();
    if (material_) material_->SetTexture(PropertyIds::Mask, maskTarget_);
    mask = maskTarget_;
    Touched();
    if (auto* t = tempImage.Get()) {
        t->mask = maskTarget_;
        ++t->maskVersion;
    }
}

void ScratchImage::Touched() {
    // The mask's pixels change in place behind the same pointer, so the count is what marks new
    // content.
    ++maskVersion;
    if (auto* t = tempImage.Get()) ++t->maskVersion;
}

eng::Vector3 ScratchImage::GetLocalPosition(const eng::PointerEventData& e) const {
    eng::Vector2 local{0, 0};
    eng::ScreenPointToLocalPointInRectangle(gameObject(), e.position, e.pressEventCamera, local);
    return {local.x, local.y, 1};
}

void ScratchImage::OnPointerDown(const eng::PointerEventData& e) { BeginStroke(builders_, Pool(), e.pointerId, brush_.get()); }

void ScratchImage::OnDrag(const eng::PointerEventData& e) {
    auto it = builders_.find(e.pointerId);
    if (it == builders_.end()) return;
    MeshBuilder& b = *it->second;
    // Keeps only the last point for Append to join to the new one. The first drag has no earlier
    // point and stamps nothing. Draw must follow at once, because the geometry lists are shared by
    // all builders.
    b.ClearPrevious(false);
    b.Append(eng::Color::Black(), 1, GetLocalPosition(e));
    Draw(b);
}

void ScratchImage::OnPointerUp(const eng::PointerEventData& e) { EndStroke(builders_, Pool(), e.pointerId); }

void ScratchImage::Draw(MeshBuilder& builder) {
    // a cover without a mask (no picture, or too small) has nothing to scratch
    if (!material_ || !maskTarget_) return;
    std::shared_ptr<eng::Texture2D> brushTex = builder.brush() ? builder.brush()->Material()->mainTexture() : nullptr;
    eng::DrawMeshDarken(*maskTarget_, MeshBuilder::vertecies, MeshBuilder::uvs, MeshBuilder::triangles, brushTex.get());
    Touched();
    eng::Vector2 size = PixelSize();
    // At a factor of 0.1, a 300 by 200 picture is measured on 30 by 20 pixels.
    eng::Vector2 measure{size.x * fillTextureDownscaleFactor, size.y * fillTextureDownscaleFactor};
    EnsureFillTexture(fillTexture_, measure);
    // a picture smaller than one measuring pixel keeps its last amount
    if (!fillTexture_) return;
    float amount = FillCalculationUtility::CalculateFillAmount(measure, *fillTexture_, *maskTarget_);
    // The callback runs only on completion with clearOnCompleteScratch set; black removes the rest
    // of the cover.
    ReportScratchAmount(*this, currentScratchAmount_, amount, [this] {
        eng::FillTexture(*maskTarget_, eng::Color::Black());
        Touched();
    });
}

void ScratchImage::Clear() {
    if (scratchState == ScratchState::Initial) return;
    if (maskTarget_) {
        eng::FillTexture(*maskTarget_, eng::Color::White());
        Touched();
    }
    // From Initial, the next change reported fires onStartScratching again.
    scratchState = ScratchState::Initial;
    onScratchAmountChanged.Invoke(1);
}

void ScratchImage::OnDestroy() {
    // Strokes still open give their builders back to the pool, which outlives this cover.
    EndAllStrokes(builders_, Pool());
    maskTarget_.reset();
    fillTexture_.reset();
    mask.reset();
}

}  // namespace ScratchOff
