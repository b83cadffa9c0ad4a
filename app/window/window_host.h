#pragma once
#include "app/host_options.h"

namespace app {

// Runs the game in an SDL2 window with OpenGL drawing; returns the exit code.
int RunWindowed(const HostOptions& o);

}  // namespace app
