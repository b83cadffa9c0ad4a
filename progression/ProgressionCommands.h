#pragma once
namespace Vantrel::GameEngine {
// Script commands and dump section of the daily word and the shopping list.
void RegisterProgressionCommands();
}  // namespace Vantrel::GameEngine
