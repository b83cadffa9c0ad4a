#pragma once
// What the headless dump tells of the menus (see README, "Title, HUD and missions").
namespace Vantrel::GameEngine {

// Safe to call more than once.
void RegisterMenuCommands();

}  // namespace Vantrel::GameEngine
