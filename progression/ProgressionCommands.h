#pragma once
namespace Vantrel::GameEngine {
// Script commands and dump section of the daily word and the shopping list.
void RegisterProgressionCommands();
// The star and weekly challenges' commands (challenges ..., weekly ...) and dump sections.
void RegisterChallengeCommands();
}  // namespace Vantrel::GameEngine
