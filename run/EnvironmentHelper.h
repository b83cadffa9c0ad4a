#pragma once
// The lookups by which the run controller picks a cell's model: from the catalogue of the
// current theme (TempData::CurrentTheme), for the current sub-area.
#include "platform/core/template.h"
#include "run/CellTheme.h"

namespace Vantrel::GameEngine {

class EnvironmentHelper {
public:
    static eng::TemplatePtr GetStartTile();
    static eng::TemplatePtr GetRandomStraightTile();
    static eng::TemplatePtr GetRandomCrossroadTile();
    static eng::TemplatePtr GetTransition(CellSubTheme newSubTheme);
};

}  // namespace Vantrel::GameEngine
