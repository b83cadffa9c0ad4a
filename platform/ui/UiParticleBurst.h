#pragma once
// A burst of interface particles (the sparkle where a reward lands): placed, scaled, emitted
// once, and switched off after its lifetime.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class UiParticleBurst : public Component {
    ENG_CLASS("eng.UiParticleBurst")

    int particleCount = 12;
    float lifetime = 2;

    // Activates the object, emits once, and deactivates it after `lifetime` seconds of game time.
    void EmitOnce();
    bool IsPlaying() const { return playing_; }
    int EmittedCount() const { return emitted_; }  // since creation

    std::string DumpText() const override { return playing_ ? "playing" : std::string(); }

protected:
    void OnDisable() override { playing_ = false; }

private:
    Routine Run(float seconds);
    bool playing_ = false;
    int emitted_ = 0;
};

}  // namespace eng
