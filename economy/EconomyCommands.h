#pragma once
// Headless-script commands that open the store screens and report the shop's state (see
// README, "The shop and the store, headless").
namespace Vantrel::GameEngine {

// Safe to call more than once.
void RegisterEconomyCommands();
// The character screens and the video offer (README, "Characters, headless").
void RegisterCharacterCommands();

}  // namespace Vantrel::GameEngine
