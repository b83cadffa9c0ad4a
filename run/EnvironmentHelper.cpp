/*
 * Passes each request for a track model to the catalogue of the current theme. The four lookups
 * share one shape: a switch on TempData::CurrentTheme returns the catalogue's answer as it is, and
 * a theme matching no case is logged and gives a null template. The sub-area is not a parameter;
 * the catalogues read it from TempData, so both values must be set before a call. The theme must
 * also have been loaded through EnvironmentManager, because nothing here loads a model.
 */
#include "run/EnvironmentHelper.h"

#include "foundation/TempData.h"
#include "platform/log/log.h"
#include "run/EnvironmentSet.h"

namespace Vantrel::GameEngine {

namespace {
int ThemeValue() { return static_cast<int>(TempData::CurrentTheme); }
}  // namespace

eng::TemplatePtr EnvironmentHelper::GetStartTile() {
    switch (TempData::CurrentTheme) {
        case CellTheme::NewYork: return EnvironmentSet::NewYork::GetStartTile();
        case CellTheme::RainbowRoad: return EnvironmentSet::RainbowRoad::GetStartTile();
    }
    // Reached only when the theme value matches no case; a new theme needs a case in all four
    // lookups.
    eng::Log::ErrorF("Error: The '{0}' theme could not be found. The start tile has not been loaded.", ThemeValue());
    return nullptr;
}

eng::TemplatePtr EnvironmentHelper::GetRandomStraightTile() {
    switch (TempData::CurrentTheme) {
        case CellTheme::NewYork: return EnvironmentSet::NewYork::GetRandomStraightTile();
        case CellTheme::RainbowRoad: return EnvironmentSet::RainbowRoad::GetRandomStraightTile();
    }
    eng::Log::ErrorF("Error: The '{0}' theme could not be found. A random straight tile has not been loaded.",
                     ThemeValue());
    return nullptr;
}

eng::TemplatePtr EnvironmentHelper::GetRandomCrossroadTile() {
    switch (TempData::CurrentTheme) {
        case CellTheme::NewYork: return EnvironmentSet::NewYork::GetRandomCrossroadTile();
        case CellTheme::RainbowRoad: return EnvironmentSet::RainbowRoad::GetRandomCrossroadTile();
    }
    eng::Log::ErrorF("Error: The '{0}' theme could not be found. A random crossroad tile has not been loaded.",
                     ThemeValue());
    return nullptr;
}

eng::TemplatePtr EnvironmentHelper::GetTransition(CellSubTheme newSubTheme) {
    switch (TempData::CurrentTheme) {
        case CellTheme::NewYork: return EnvironmentSet::NewYork::GetTransition(newSubTheme);
        case CellTheme::RainbowRoad: return EnvironmentSet::RainbowRoad::GetTransition(newSubTheme);
    }
    // Only an unknown theme is logged here. A null from a catalogue that has no such transition is
    // returned above in silence.
    eng::Log::ErrorF("Error: The '{0}' theme could not be found. A transitional tile has not been loaded.",
                     ThemeValue());
    return nullptr;
}

}  // namespace Vantrel::GameEngine
