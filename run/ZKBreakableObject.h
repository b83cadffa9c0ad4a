#pragma once
// A prop on a cell model that can break off and fly away: it keeps its authored pose from the
// first time its cell puts it back, and every later reset restores that pose, so a model that
// comes back from the pool carries its props where they belong however they were knocked about.
//
// Nothing in a run breaks a prop today; the cells reset theirs each time they get a model.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/routines/routine.h"

namespace Vantrel::GameEngine {

class ZKBreakableObject : public eng::Component {
    ENG_CLASS("Vantrel.GameEngine.ZKBreakableObject")

    // The runner's gravity, which a broken prop falls under too.
    static constexpr float kGravity = -7.38f;

    // true while intact; false while breaking
    bool IsActive = true;

    // Captures the local pose on the first call; every call puts it back and makes the prop whole.
    void ResetPosition();
    // Breaks the prop off: it flies at the velocity (world units a second), turning at the
    // rotation velocity (Euler degrees a second about its own axes), and falls until the next reset.
    void BreakWithVelocity(eng::Vector3 velocity) { BreakWithVelocity(velocity, eng::Vector3::Zero()); }
    void BreakWithVelocity(eng::Vector3 velocity, eng::Vector3 rotationVelocity);
    // Where the prop stands in the world.
    eng::Vector3 Position() const { return transform().Position(); }

    // Lets the cells find the props of their models and reset them (stCell::Hooks).
    static void InstallCellHooks();
    // Model catalogue component "ZKBreakableObject" (no fields).
    static void RegisterCatalogueComponent();

private:
    eng::Routine Breaking(eng::Vector3 velocity, eng::Vector3 rotationVelocity);

    eng::Vector3 m_InitialPosition;
    eng::Vector3 m_InitialRotation;
    eng::Transform* m_CachedTransform = nullptr;
};

}  // namespace Vantrel::GameEngine
