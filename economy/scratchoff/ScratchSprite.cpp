/*
 * Turns pointer strokes over a world-space sprite into dark marks on a mask texture and measures
 * how much has been scratched. A press opens a stroke for its pointer id in builders_, a drag
 * appends a point and draws it, and a release ends the stroke. Update sizes the mask to the sprite
 * and hands it to the renderer, so it must have run once with a usable sprite before Draw can mark
 * anything. Both the sizing and the hit positions rest on GetDimentions.
 */
#include "economy/scratchoff/ScratchSprite.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/gameobject.h"
#include "platform/render/mask_raster.h"

namespace ScratchOff {

MeshBuilderPool& ScratchSprite::Pool() {
    static MeshBuilderPool pool;  // the sprites' own, apart from the UI covers'
    return pool;
}

void ScratchSprite::Awake() { spriteRenderer_ = gameObject()->GetComponent<eng::SpriteRenderer>(); }

void ScratchSprite::SetBrush(std::shared_ptr<Brush> b) {
    if (!b) throw std::invalid_argument("Null brush is not allowed");
    brush_ = std::move(b);
}

// The 100 covers just a missing renderer or sprite. A sprite's own value comes back as it is, so
// GetDimentions tests it before dividing by it.
float ScratchSprite::PixelsPerUnit() const {
    auto* r = spriteRenderer_.Get();
    return r && r->sprite ? r->sprite->pixelsPerUnit : 100.0f;
}

bool ScratchSprite::GetDimentions(eng::Vector2& center, eng::Vector2& size) const {
    auto* r = spriteRenderer_.Get();
    if (!r || !r->sprite || r->sprite->rectSize.x <= 0 || r->sprite->rectSize.y <= 0) {
        center = size = {0, 0};
        return false;
    }
    const eng::Sprite& s = *r->sprite;
    float ppu = PixelsPerUnit() > 0 ? PixelsPerUnit() : 100.0f;
    // A simple sprite's size comes from its pixels: 200 pixels at 100 per unit make 2 units. Other
    // draw modes take the size set on the renderer.
    size = r->drawMode != eng::SpriteDrawMode::Simple ? r->size : eng::Vector2{s.rectSize.x / ppu, s.rectSize.y / ppu};
    eng::Vector3 ls = transform().LocalScale();
    size = {size.x * ls.x, size.y * ls.y};
    center = {s.pivot.x / s.rectSize.x, s.pivot.y / s.rectSize.y};
    return true;
}

std::optional<eng::Vector3> ScratchSprite::GetLocalPosition(const eng::PointerEventData& e) const {
    eng::Vector2 center, size;
    // without a sprite there is nowhere to scratch (not the middle of nothing)
    if (!GetDimentions(center, size)) return std::nullopt;
    if (!e.hitValid) return std::nullopt;
    eng::Vector3 l = transform().InverseTransformPoint(e.hitPoint);
    float ppu = PixelsPerUnit();
    // For an unscaled sprite 2 units wide with a centred pivot and 100 pixels per unit, a hit 0.5
    // units right of the pivot gives (1 + 0.5) * 100 - 100 = 50.
    return eng::Vector3{(center.x * size.x + l.x) * ppu - size.x * ppu * 0.5f,
                        (center.y * size.y + l.y) * ppu - size.y * ppu * 0.5f, 1};
}

void ScratchSprite::OnPointerDown(const eng::PointerEventData& e) { BeginStroke(builders_, Pool(), e.pointerId, brush_.get()); }

void ScratchSprite::OnDrag(const eng::PointerEventData& e) {
    auto it = builders_.find(e.pointerId);
    // A drag whose pointer has no open stroke is ignored.
    if (it == builders_.end()) return;
    MeshBuilder& b = *it->second;
    std::optional<eng::Vector3> p = GetLocalPosition(e);
    if (!p) {
        b.ClearPrevious(true);  // off the sprite: the next hit starts a new line
        return;
    }
    b.ClearPrevious(false);
    b.Append(eng::Color::Black(), 1, *p);
    Draw(b);
}

void ScratchSprite::OnPointerUp(const eng::PointerEventData& e) { EndStroke(builders_, Pool(), e.pointerId); }

void ScratchSprite::Draw(MeshBuilder& builder) {
    // before the first frame there is no mask yet
    if (!maskTarget_) return;
    std::shared_ptr<eng::Texture2D> brushTex = builder.brush() ? builder.brush()->Material()->mainTexture() : nullptr;
    eng::DrawMeshDarken(*maskTarget_, MeshBuilder::vertecies, MeshBuilder::uvs, MeshBuilder::triangles, brushTex.get());
    eng::Vector2 center, size;
    if (!GetDimentions(center, size)) return;
    float ppu = PixelsPerUnit();
    // The fill is measured at reduced size: a 400 by 200 pixel mask at the default factor of 0.1
    // is measured at 40 by 20.
    eng::Vector2 measure{size.x * ppu * fillTextureDownscaleFactor, size.y * ppu * fillTextureDownscaleFactor};
    EnsureFillTexture(fillTexture_, measure);
    if (!fillTexture_) return;
    float amount = FillCalculationUtility::CalculateFillAmount(measure, *fillTexture_, *maskTarget_);
    ReportScratchAmount(*this, currentScratchAmount_, amount, [this] { eng::FillTexture(*maskTarget_, eng::Color::Black()); });
}

void ScratchSprite::Clear() {
    if (scratchState == ScratchState::Initial) return;
    if (maskTarget_) eng::FillTexture(*maskTarget_, eng::Color::White());
    // The state changes before the event goes out, so a listener that calls Clear again returns at
    // the first line.
    scratchState = ScratchState::Initial;
    onScratchAmountChanged.Invoke(1);
}

void ScratchSprite::Update() {
    if (!propertyBlock_) propertyBlock_ = std::make_shared<eng::Material>("Scratch Sprite Block", "Scratch/Shaders/ScratchSprite");
    eng::Vector2 center, size;
    if (!GetDimentions(center, size)) return;
    float ppu = PixelsPerUnit();
    // Fractions of a pixel are cut off. A side shorter than one pixel becomes 0, and the mask is
    // then left as it was.
    int w = static_cast<int>(size.x * ppu), h = static_cast<int>(size.y * ppu);
    if (w < 1 || h < 1) return;
    if (!maskTarget_ || maskTarget_->Width() != w || maskTarget_->Height() != h)
        maskTarget_ = ResizeMask(maskTarget_, w, h);
    propertyBlock_->SetTexture(PropertyIds::Mask, maskTarget_);
    propertyBlock_->SetColor(PropertyIds::Rect, {center.x, center.y, size.x, size.y});
    if (auto* r = spriteRenderer_.Get()) r->SetPropertyBlock(propertyBlock_);
}

void ScratchSprite::OnDestroy() {
    // The pool is static and outlives this sprite, so strokes still open are ended here.
    EndAllStrokes(builders_, Pool());
    maskTarget_.reset();
    fillTexture_.reset();
}

}  // namespace ScratchOff
