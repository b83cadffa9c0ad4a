/*
 * Counts a burst's particles and times its end with a coroutine; a new burst first stops the
 * earlier one's timer.
 */
#include "platform/ui/UiParticleBurst.h"

namespace eng {

void UiParticleBurst::EmitOnce() {
    gameObject()->SetActive(true);
    StopAllCoroutines();
    playing_ = true;
    emitted_ += particleCount;
    StartCoroutine(Run(lifetime));
}

Routine UiParticleBurst::Run(float seconds) {
    co_await WaitForSeconds(seconds);
    playing_ = false;
    gameObject()->SetActive(false);
}

}  // namespace eng
