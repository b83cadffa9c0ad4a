#pragma once
#include "app/host_options.h"

namespace app {

// Starts the engine with the game's scenes and the requested start scene.
bool Boot(const HostOptions& o, bool headless, std::string& error);
// Runs the frame loop without a window; returns the process exit code.
int RunHeadless(const HostOptions& o);
// Writes the dump named in the options (if any) and shuts the engine down.
int Finish(const HostOptions& o, int code);

}  // namespace app
