#pragma once
// A UI picture that is a scratch-off cover: strokes of brush stamps wipe it away along the
// finger's path, and after each stroke segment the cover left is measured and reported.
#include <map>
#include <memory>

#include "economy/scratchoff/ScratchOff.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

namespace ScratchOff {

class ScratchImage : public eng::Image, public eng::PointerHandler {
    ENG_CLASS("ScratchOff.ScratchImage")

    static constexpr const char* kShaderPath = "Scratch/Shaders/ScratchImage";

    ScratchAmountChanged onScratchAmountChanged;
    eng::UiEvent<> onScratchComplete, onStartScratching;

    float fillTextureDownscaleFactor = 0.1f;
    float targetScratchFactor = 0.05f;
    bool clearOnCompleteScratch = false;
    // Shown the mask when set (a debugging view of the cover).
    eng::Ref<eng::Image> tempImage;
    ScratchState scratchState = ScratchState::Initial;

    Brush& GetBrush() { return *brush_; }
    // An empty brush is refused with std::invalid_argument("Null brush is not allowed").
    void SetBrush(std::shared_ptr<Brush> b);
    float CurrentScratchAmount() const { return currentScratchAmount_; }
    ScratchAmountChanged& OnScratchAmountChanged() { return onScratchAmountChanged; }
    eng::UiEvent<>& OnScratchComplete() { return onScratchComplete; }
    eng::UiEvent<>& OnStartScratching() { return onStartScratching; }

    const std::shared_ptr<eng::Texture2D>& maskTarget() const { return maskTarget_; }
    const std::shared_ptr<eng::Material>& material() const { return material_; }

    void CreateRenderTarget();
    void Draw(MeshBuilder& builder);
    void Clear();
    // The pointer's screen position in the picture's centred pixel space, z = 1.
    eng::Vector3 GetLocalPosition(const eng::PointerEventData& e) const;
    // Pictures and rectangles below one pixel get no mask.
    eng::Vector2 PixelSize() const;

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;

    // One pool for every cover.
    static MeshBuilderPool& Pool();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Touched();

    std::shared_ptr<Brush> brush_ = std::make_shared<Brush>();
    std::shared_ptr<eng::Material> material_;
    std::shared_ptr<eng::Texture2D> maskTarget_, fillTexture_;
    float currentScratchAmount_ = 1;
    std::map<int, std::unique_ptr<MeshBuilder>> builders_;
};

}  // namespace ScratchOff
