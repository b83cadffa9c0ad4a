#pragma once
namespace Vantrel::GameEngine {

// The runner's life: Dead between runs and after a crash; SuperBoost while the HUD's boost runs.
enum class PlayerState { Dead = 0, Running = 1, SuperBoost = 2 };

}  // namespace Vantrel::GameEngine
