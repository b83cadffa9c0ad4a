#pragma once
#include "app/host_options.h"

namespace app {

// SDL reports a wheel notch as 1; the game reads the wheel in finer units (the editor's camera
// zooms by 0.00003 of its distance per unit), so one notch is fed as this many units: a notch
// brings the editor's camera 6 % nearer (or takes it 6 % further).
inline constexpr float kWheelUnitsPerNotch = 2000;

// Runs the game in an SDL2 window with OpenGL drawing; returns the exit code.
int RunWindowed(const HostOptions& o);

}  // namespace app
