#pragma once
// Headless-script commands for the foundation's outside services and the player data:
//
//   @1 remote set Max_Speed 0.9       publish a remote value (remote unset KEY takes it back)
//   @1 remote fetch throttled         how the next fetches end: success|failure|throttled|cancelled
//   @1 deps unavailable               the dependency check's answer: available|unavailable
//   @1 online no                      device reachability: yes (local network)|carrier|no
//   @1 savedata show                  log the balances as the player data reads them
//   @1 savedata coins 120             set coins|gems|shield through the player data
namespace Vantrel::GameEngine {

// Safe to call more than once.
void RegisterFoundationCommands();

}  // namespace Vantrel::GameEngine
