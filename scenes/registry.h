#pragma once
// The game's scenes: each is a builder that lays out its objects when the scene activates.
#include <string>

namespace eng {
class SceneManager;
}

namespace scenes {

void RegisterAll(eng::SceneManager& manager);
// The game's script commands (RegisterAll includes them); a script is checked against them
// before the engine starts.
void RegisterCommands();
// The scene the game starts in; empty while the game has none.
std::string FirstScene();

}  // namespace scenes
