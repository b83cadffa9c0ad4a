/*
 * Keeps a prop at a remembered local pose and flies it away when it is broken. The two sides meet
 * in IsActive: a break lowers it and starts a routine that moves the prop frame by frame, and a
 * reset restores the pose and raises it, which ends the routine's loop. Cells work through two
 * hooks, one gathering a model's props and one resetting a prop.
 */
#include "run/ZKBreakableObject.h"

#include "platform/core/engine.h"
#include "platform/core/gameobject.h"
#include "platform/render/model_catalogue.h"
#include "run/stCell.h"

namespace Vantrel::GameEngine {

void ZKBreakableObject::ResetPosition() {
    if (!m_CachedTransform) {
        // The pose is taken as it stands at the first reset, so that reset has to come before the
        // first break.
        m_CachedTransform = &transform();
        m_InitialPosition = m_CachedTransform->LocalPosition();
        m_InitialRotation = m_CachedTransform->LocalEulerAngles();
    }
    m_CachedTransform->SetLocalPosition(m_InitialPosition);
    m_CachedTransform->SetLocalEulerAngles(m_InitialRotation);
    IsActive = true;
}

void ZKBreakableObject::BreakWithVelocity(eng::Vector3 velocity, eng::Vector3 rotationVelocity) {
    IsActive = false;
    StartCoroutine(Breaking(velocity, rotationVelocity));
}

eng::Routine ZKBreakableObject::Breaking(eng::Vector3 velocity, eng::Vector3 rotationVelocity) {
    while (!IsActive) {
        const float dt = eng::Time::DeltaTime();
        eng::Transform& t = transform();
        t.SetPosition(t.Position() + velocity * dt);
        t.Rotate(rotationVelocity * dt);
        // Gravity acts after the move: with y velocity 2 and dt 0.1 the prop rises 0.2, then y
        // drops to 1.262.
        velocity.y += kGravity * dt;
        auto next = eng::NextFrame();
        co_await next;
    }
}

namespace {
// The props of the active part of a model, into the cell's own list: a cell gets a model each
// time one is laid, so this must not make a list of its own.
void CollectBreakables(eng::GameObject& go, std::vector<ZKBreakableObject*>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components())
        if (auto* b = dynamic_cast<ZKBreakableObject*>(c.get())) out.push_back(b);
    for (eng::Transform* child : go.transform().Children()) CollectBreakables(*child->gameObject(), out);
}
}  // namespace

void ZKBreakableObject::InstallCellHooks() {
    stCell::Hooks.FindBreakables = CollectBreakables;
    stCell::Hooks.ResetBreakable = [](ZKBreakableObject& b) { b.ResetPosition(); };
}

void ZKBreakableObject::RegisterCatalogueComponent() {
    eng::ModelCatalogue::RegisterComponent(
        "ZKBreakableObject", [](eng::GameObject& go, const nlohmann::ordered_json&) { go.AddComponent<ZKBreakableObject>(); });
}

}  // namespace Vantrel::GameEngine
