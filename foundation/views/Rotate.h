#pragma once
// Spins its object about one of its own axes. It turns on the screen router's per-frame list,
// so it stands still where there is no router to run that list.
#include "menus/MenuManager.h"
#include "platform/core/component.h"

namespace Vantrel::GameEngine {

class Rotate : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.Rotate")

    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis axis = Axis::Z;
    float rotationSpeed = 360;  // degrees per second

    void Step();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::UiEvent<>::Token token_ = 0;
};

}  // namespace Vantrel::GameEngine
