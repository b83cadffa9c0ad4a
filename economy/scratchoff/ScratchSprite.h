#pragma once
// The scratch-off cover for a world-space sprite, hit by the pointer's ray rather than laid out
// on a canvas. Same strokes, measure, events and states as the UI cover; the mask follows the
// sprite's size every frame.
#include <map>
#include <memory>
#include <optional>

#include "economy/scratchoff/ScratchOff.h"
#include "platform/core/component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/PointerEvents.h"

namespace ScratchOff {

class ScratchSprite : public eng::Component, public eng::PointerHandler {
    ENG_CLASS("ScratchOff.ScratchSprite")

    ScratchAmountChanged onScratchAmountChanged;
    eng::UiEvent<> onScratchComplete, onStartScratching;
    float fillTextureDownscaleFactor = 0.1f;
    float targetScratchFactor = 0.25f;
    bool clearOnCompleteScratch = false;
    ScratchState scratchState = ScratchState::Initial;

    Brush& GetBrush() { return *brush_; }
    void SetBrush(std::shared_ptr<Brush> b);  // refuses an empty brush, as the UI cover does
    float PixelsPerUnit() const;
    float CurrentScratchAmount() const { return currentScratchAmount_; }
    const std::shared_ptr<eng::Texture2D>& maskTarget() const { return maskTarget_; }
    const std::shared_ptr<eng::Texture2D>& fillTexture() const { return fillTexture_; }

    bool GetDimentions(eng::Vector2& center, eng::Vector2& size) const;
    // Mask pixels from the sprite's middle; none without a sprite or without a valid hit.
    std::optional<eng::Vector3> GetLocalPosition(const eng::PointerEventData& e) const;
    void Draw(MeshBuilder& builder);
    void Clear();

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnBeginDrag(const eng::PointerEventData&) override {}
    void OnDrag(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;

    static MeshBuilderPool& Pool();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::SpriteRenderer> spriteRenderer_;
    std::shared_ptr<eng::Material> propertyBlock_;
    std::shared_ptr<Brush> brush_ = std::make_shared<Brush>();
    std::shared_ptr<eng::Texture2D> maskTarget_, fillTexture_;
    float currentScratchAmount_ = 1;
    std::map<int, std::unique_ptr<MeshBuilder>> builders_;
};

}  // namespace ScratchOff
