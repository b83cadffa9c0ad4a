// The small view components designers put on scene objects.
#include <cmath>

#include "foundation/CharacterManager.h"
#include "foundation/GameProfile.h"
#include "foundation/views/BillboardPlane.h"
#include "foundation/views/FPSCount.h"
#include "foundation/views/GridFit.h"
#include "foundation/views/LayoutElementCorrection.h"
#include "foundation/views/MeshFilterTest.h"
#include "foundation/views/MeshFloat.h"
#include "foundation/views/Rotate.h"
#include "foundation/views/ScaleIfBelowScreenRatio.h"
#include "foundation/views/ScrollTexture.h"
#include "foundation/views/SpriteChanger.h"
#include "platform/core/engine.h"
#include "platform/device/screen.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/picture.h"
#include "platform/text/format.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace Vantrel::GameEngine {

// Both limits are exclusive: exactly 10 is already half-strength red and exactly 30 is white.
eng::Color FPSCount::ColorFor(float fps) {
    if (fps < 10) return {1, 0, 0, 1};
    if (fps < 30) return {0.5f, 0, 0, 0.5f};  // every channel of red halved, alpha too
    return eng::Color::White();
}

void FPSCount::Start() {
    _textFPS = GetComponent<eng::Label>();
    if (!_textFPS) {
        eng::Log::Error(ToString() + ": FPSCount needs a text label on its object; it switches itself off.");
        // Without a label there is nothing to show; the null test in Update covers a component
        // that is switched on again.
        SetEnabled(false);
        return;
    }
    _timeleft = updateInterval;
}

void FPSCount::Update() {
    if (!_textFPS) return;
    float dt = eng::Time::DeltaTime();
    // a frame of no length says nothing about the rate (and would divide by zero)
    if (dt <= 0) return;
    _timeleft -= dt;
    // Sums the rate of each frame, so the result is the mean of the rates and not frames divided
    // by time: frames of 0.1 s and 0.025 s give (10 + 40) / 2 = 25, though two frames in 0.125 s
    // would be 16. Short frames therefore weigh more.
    _accum += 1.0f / dt;  // the time scale is always 1 here
    ++_frames;
    if (_timeleft > 0) return;
    // The frame that ends the interval has just been counted, so _frames is at least 1 here.
    float fps = _accum / static_cast<float>(_frames);
    _textFPS->text = eng::Format("{0:F0} FPS", fps);
    _textFPS->color = ColorFor(fps);
    _timeleft = updateInterval;
    _accum = 0;
    _frames = 0;
}

void Rotate::OnEnable() {
    // A token of 0 means not listening, and the test prevents a second registration that would
    // double the speed. The listener holds a bare this, so OnDisable must remove it before the
    // component goes away.
    if (token_ == 0) token_ = MenuManager::onUpdate.AddListener([this] { Step(); });
}

void Rotate::OnDisable() {
    if (token_ != 0) MenuManager::onUpdate.RemoveListener(token_);
    token_ = 0;
}

void Rotate::Step() {
    // Scaling by the frame time keeps the speed independent of the frame rate: 360 degrees per
    // second over a 0.02 s frame is 7.2 degrees.
    float deg = rotationSpeed * eng::Time::DeltaTime();
    switch (axis) {
        case Axis::X: transform().Rotate({deg, 0, 0}); break;
        case Axis::Y: transform().Rotate({0, deg, 0}); break;
        default: transform().Rotate({0, 0, deg}); break;
    }
}

// The image keeps the picture it has whenever the profile is missing, the index is out of range or
// a currency has no sprite.
void SpriteChanger::Apply() {
    auto* image = GetComponent<eng::Image>();
    auto profile = CharacterManager::GameProfile();
    if (!image || !profile) return;
    switch (spriteType) {
        case SpriteType::Character:
            // An entry of the list can itself be null, so it is tested after the range and before
            // it is read.
            if (index >= 0 && index < static_cast<int>(profile->characterProfiles.size()) &&
                profile->characterProfiles[static_cast<size_t>(index)])
                image->sprite = profile->characterProfiles[static_cast<size_t>(index)]->fullBodyPortrait;
            break;
        case SpriteType::Currency: {
            std::string s = profile->GetCurrencySprite(rewardType, index);
            if (!s.empty()) image->sprite = s;
            break;
        }
        case SpriteType::ShoppingItem:
            if (index >= 0 && index < static_cast<int>(profile->shoppingSprites.size()))
                image->sprite = profile->shoppingSprites[static_cast<size_t>(index)];
            break;
    }
}

}  // namespace Vantrel::GameEngine

bool ScaleIfBelowScreenRatio::Apply() {
    int w = eng::Screen::Width(), h = eng::Screen::Height();
    if (w <= 0) return false;
    // The casts matter, as integer division would cut the ratio to a whole number. A screen 1536
    // wide and 2048 high has 1.33, so a minRatio of 1.5 rescales the object. Nothing restores the
    // earlier scale when the ratio is large enough.
    if (minRatio > static_cast<float>(h) / static_cast<float>(w)) {
        transform().SetLocalScale({XScale, yScale, zScale});
        return true;
    }
    return false;
}

void ScrollTexture::Update() {
    eng::MeshRenderer* r = meshRenderer ? meshRenderer : GetComponent<eng::MeshRenderer>();
    // fmod keeps the fraction, so 0.9 plus a step of 0.25 becomes 0.15. It also keeps the sign:
    // with a negative speed the offset runs between 0 and -1. The offset advances even while there
    // is no renderer.
    offset = std::fmod(offset + eng::Time::DeltaTime() * scrollSpeed, 1.0f);
    if (!r) return;
    if (auto m = r->material()) m->SetTextureOffset("_MainTex", {0, offset});
}

void BillboardPlane::Start() {
    m_Transform = &transform();
    // The main camera is looked up once; a camera that becomes the main one later is not followed.
    if (auto* cam = eng::Camera::Main()) {
        cameraObject_ = cam->gameObject();
        CameraTransform = &cam->transform();
    }
}

void BillboardPlane::Face() {
    // CameraTransform is a raw pointer and cannot tell whether its camera still exists, so the
    // reference to the camera's object is tested instead.
    if (!cameraObject_ || !m_Transform) return;
    // LookAt sets the orientation afresh each frame, so the quarter turn after it does not add up.
    m_Transform->LookAt(CameraTransform->Position());
    if (rotated)
        m_Transform->Rotate({90, 0, 0});
    else
        m_Transform->Rotate({0, 0, 90});
}

void MeshFilterTest::Update() {
    m_Timer += eng::Time::DeltaTime();
    if (m_Timer < 1.0f) return;
    // Time beyond the second is dropped, so a frame of three seconds still moves on by one mesh.
    m_Timer = 0;
    if (m_MeshArray.empty()) return;
    // Brings the index back to the start when the list has become shorter than it.
    if (m_MeshArrayIndex < 0 || m_MeshArrayIndex >= static_cast<int>(m_MeshArray.size())) m_MeshArrayIndex = 0;
    if (auto* base = m_baseGameObject.Get())
        if (auto* filter = base->GetComponent<eng::MeshFilter>())
            filter->sharedMesh = m_MeshArray[static_cast<size_t>(m_MeshArrayIndex)];
    // The index moves on even if the target object or its mesh filter is missing. The earlier test
    // for an empty list keeps this from dividing by zero.
    m_MeshArrayIndex = (m_MeshArrayIndex + 1) % static_cast<int>(m_MeshArray.size());
}

void MeshFloat::Start() {
    m_MeshTransform = &transform();
    // The world height at the start is the middle of the bobbing; the parent's height is not used
    // later.
    yOffset = m_MeshTransform->Position().y;
}

void MeshFloat::Update() {
    m_ActiveTime += eng::Time::DeltaTime();
    if (m_ActiveTime <= 2.0f || !m_MeshTransform) return;
    // without a parent it bobs where it stands
    eng::Transform* parent = m_MeshTransform->Parent();
    eng::Vector3 over = parent ? parent->Position() : m_MeshTransform->Position();
    // Only x and z come from the parent. With a speed of 5 one swing takes 2π / 5, about 1.26
    // seconds, and reaches 0.02 units up and down.
    m_MeshTransform->SetPosition({over.x, yOffset + std::sin(m_ActiveTime * Speed) * Height, over.z});
}

void GridFit::Fit() {
    eng::GridLayoutGroup* g = grid ? grid : GetComponent<eng::GridLayoutGroup>();
    eng::RectTransform* rect = rectTransform ? rectTransform : eng::RectTransform::Of(gameObject());
    if (!g || !rect) return;
    // The cells are the grid's active children: counting the grid itself or what lies inside a
    // cell would add rows that are never filled.
    const int n = g->ActiveCellCount();
    const eng::Vector2 now = rect->sizeDelta;
    const float dx = now.x - size.x, dy = now.y - size.y;
    // Compares the squared distance, so size changes below about 0.00001 count as none. A change
    // of spacing or constraint alone does not trigger a new fit.
    if (dx * dx + dy * dy < 1e-10f && gridActiveChildren == n) return;
    gridActiveChildren = n;
    size = now;
    const float W = now.x, H = now.y, sx = g->spacing.x, sy = g->spacing.y;
    const int k = g->constraintCount;
    // Nothing to fit without cells or a count; the cell size stays as it was.
    if (n == 0 || k <= 0) return;
    if (g->constraint == eng::GridLayoutGroup::Constraint::FixedColumnCount) {
        // Rounds up so that a partly filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
        // rows.
        const int rows = (n + k - 1) / k;
        float y = (H - sy * static_cast<float>(rows - 1)) / static_cast<float>(rows);
        // k columns have k - 1 gaps between them
        float x = (W - sx * static_cast<float>(k - 1)) / static_cast<float>(k);
        // Cells may be wider than high but never higher than wide. With width 320, spacing 10 and
        // 3 columns x is 100; a y of 160 is cut to 100, while a y of 60 stays.
        if (y > x) y = x;
        cellSize = {x, y};
        g->cellSize = cellSize;
    } else if (g->constraint == eng::GridLayoutGroup::Constraint::FixedRowCount) {
        const int columns = (gridActiveChildren + k - 1) / k;
        eng::Log::Info(eng::Format("row size: {0}", columns));
        float x = (W - static_cast<float>(columns - 1) * sx) / static_cast<float>(columns);
        float y = (H - sy * static_cast<float>(k - 1)) / static_cast<float>(k);
        // With fixed rows the cells are square, and the smaller side makes them fit in both
        // directions.
        float side = std::min(x, y);
        cellSize = {side, side};
        g->cellSize = cellSize;
    }
}

void LayoutElementCorrection::Correct() {
    eng::Image* img = image ? image : GetComponent<eng::Image>();
    if (!img) return;
    if (!sizeKnown_ || img->sprite != spritePath_) {
        spritePath_ = img->sprite;
        auto s = eng::PictureSize(spritePath_);
        spriteSize_ = s ? *s : eng::Vector2{0, 0};
        // Set even when no size was found, so an unreadable picture is not looked up again every
        // frame.
        sizeKnown_ = true;
    }
    const float sw = spriteSize_.x, sh = spriteSize_.y;
    // no picture, or one without size: no shape to keep
    if (sw <= 0 || sh <= 0) return;
    const eng::Vector2 wh = eng::RectTransform::Of(img->gameObject())->sizeDelta;
    const float w = wh.x, h = wh.y;
    // The side that fits is the other side times the picture's own ratio of the two: the width
    // that shows the whole picture at height h is h * sw / sh.
    if (matchWidth) {
        aspectRatio = sw / sh;
        // The one unit of slack keeps rounding from triggering a correction. A 200 by 100 picture
        // has ratio 2: in a rectangle 300 wide and 100 high, 300 / 2 = 150 exceeds 101, so the
        // preferred width becomes 200. At that width 100 no longer exceeds 101 and the value
        // stays.
        if (w / aspectRatio > h + 1) preferredWidth = h * aspectRatio;
    } else {
        aspectRatio = sh / sw;
        if (h / aspectRatio > w + 1) preferredHeight = w * aspectRatio;
    }
}
