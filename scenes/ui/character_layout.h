#pragma once
// What the character screen's and the attachment screen's layouts share: the bottom of the
// screen (the shaded strip of pictures and the bar of ways out).

class UIPopup;
namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace scenes::characters {

struct BottomArea {
    UIPopup* stripSlide = nullptr;     // the band holding the strip
    UIPopup* barSlide = nullptr;       // the bar of ways out below it
    eng::GameObject* strip = nullptr;  // the scroll area the screen fills
    eng::Transform* bar = nullptr;     // where the bar's buttons go
};

// The band and the bar under `panel`, both shown at first; the strip is `stripWidth` wide and
// drawn at `stripScale`, as a full row is wider than the canvas.
BottomArea BuildBottomArea(eng::Transform* panel, float stripWidth, float stripScale);

}  // namespace scenes::characters
