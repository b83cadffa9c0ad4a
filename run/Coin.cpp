/*
 * Moves a coin between a parked spot and the track. Activate fixes its offset and twist,
 * UpdateCoin applies a spin passed in and follows the object it rides on, and Deactivate parks it
 * again.
 */
#include "run/Coin.h"

#include "platform/core/gameobject.h"
#include "platform/core/transform.h"

namespace Vantrel::GameEngine {

void Coin::Awake() { m_ObjectTransform = &transform(); }

void Coin::Activate(eng::Vector3 position, eng::GameObject* parent, int rotationIndex) {
    parentObject = parent;
    Position = position;
    startPos = position;
    IsActive = true;
    // Index 3 gives 60 degrees at the default multiplier, combined with the spin in UpdateCoin.
    rotationOffset = rotationOffsetMult * static_cast<float>(rotationIndex);
    rotationOffsetQuaternion = eng::Quaternion::AngleAxis(rotationOffset, eng::Vector3::Up());
    if (eng::GameObject* p = parentObject.Get()) Position = p->transform().Position() + startPos;
    if (m_ObjectTransform) m_ObjectTransform->SetPosition(Position);
}

void Coin::UpdateCoin(float, eng::Quaternion spin, float) {
    if (!m_ObjectTransform) return;
    m_ObjectTransform->SetRotation(spin * rotationOffsetQuaternion);
    if (eng::GameObject* p = parentObject.Get()) Position = p->transform().Position() + startPos;
    m_ObjectTransform->SetPosition(Position);
}

void Coin::Deactivate() {
    IsActive = false;
    Position = kParkedPosition;
    if (m_ObjectTransform) m_ObjectTransform->SetPosition(kParkedPosition);
    CurrentCell = nullptr;
    // Without this, an UpdateCoin on a parked coin would pull it back to the object.
    parentObject = nullptr;
}

}  // namespace Vantrel::GameEngine
