#pragma once
// Wiring of the run's kinds into the engine and the cells, done once.
namespace Vantrel::GameEngine {

// Lets the cells drive the obstacles, coin rings, coins, clouds and props that stand on them.
void InstallRunHooks();
// The model catalogue's components of the track's models: ObstacleOverride, SmashObstacle,
// NoJumpZone, ZKBreakableObject.
void RegisterRunCatalogueComponents();
// The script commands of the run ("run start", "run end") and the dump's "run" section.
void RegisterRunCommands();

}  // namespace Vantrel::GameEngine
