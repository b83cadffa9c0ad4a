#pragma once
// Headless-script commands for the advertising and purchase stand-ins (see README, "Adverts and
// purchases in scripts").
namespace Vantrel::GameEngine {

// Safe to call more than once.
void RegisterServicesCommands();

}  // namespace Vantrel::GameEngine
