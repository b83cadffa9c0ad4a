#pragma once
namespace Vantrel::GameEngine {
// The script commands of the missions ("mission show", "mission report TYPE AMOUNT"), the run's
// "collect coins N", and the dump's "missions" section.
void RegisterMissionCommands();
}  // namespace Vantrel::GameEngine
