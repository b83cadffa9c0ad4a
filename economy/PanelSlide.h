#pragma once
// The store screens' panel slide: the screen's busy flag set, its panel's slide toggled, the
// slide's duration waited, the flag cleared, then the finish action. A slide out plays
// "Menu Back" first. `animating` belongs to the screen that runs the routine, so it lives as
// long as the routine does.
#include <functional>

#include "platform/core/object.h"
#include "platform/routines/routine.h"

class UIPopup;

namespace Vantrel::GameEngine {

eng::Routine SlidePanel(eng::Ref<UIPopup> slide, bool* animating, bool out, std::function<void()> finish);

}  // namespace Vantrel::GameEngine
