#pragma once
#include <string>
#include <vector>

#include "app/host_options.h"

namespace eng {
class HostScript;
}

namespace app {

// Starts the engine with the game's scenes and the requested start scene.
bool Boot(const HostOptions& o, bool headless, std::string& error);
// The names of the game's scenes, for help and refusals.
std::vector<std::string> GameSceneNames();
// Reads --script (if any); prints why and returns false when it cannot be used.
bool LoadScript(const HostOptions& o, eng::HostScript& script);
// False (with a message) when a script line is timed after the last frame of the run.
bool CheckScriptFitsRun(const eng::HostScript& script, long long frames, double lastFrameStart);
// Prints and logs what script commands reported while running; true when there was anything.
bool ReportScriptErrors(eng::HostScript& script);
// Runs the frame loop without a window; returns the process exit code.
int RunHeadless(const HostOptions& o);
// Writes the dump named in the options (if any) and shuts the engine down.
int Finish(const HostOptions& o, int code);

}  // namespace app
