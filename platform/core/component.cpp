/*
 * Forwards enabled changes and coroutine requests to the engine, which runs the callbacks and
 * holds the routines.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (Engine::Exists()) Engine::Get().OnComponentEnabledChanged(this, e);
}

Coroutine Component::StartCoroutine(Routine r) {
    // The component's own enabled flag is not checked, so a disabled component on an active object
    // can still start a routine.
    if (!gameObject_->ActiveInHierarchy() || gameObject_->IsDestroying() || destroying_) {
        Log::Error(ToString() + ": Coroutine couldn't be started because the game object is inactive");
        return {};
    }
    return Engine::Get().Routines().Start(this, std::move(r));
}

void Component::StopCoroutine(const Coroutine& c) { Engine::Get().Routines().Stop(c); }

void Component::StopAllCoroutines() { Engine::Get().Routines().StopAll(this); }

}  // namespace eng
