#pragma once
// The look of the track: the theme (ordinary or rainbow road) and, within it, the sub-area.
namespace Vantrel::GameEngine {

enum class CellTheme { NewYork = 0, RainbowRoad = 1 };

enum class CellSubTheme {
    Default = 0,
    City1 = 1,
    Park1 = 2,
    City2 = 3,
    Park2 = 4,
    Tutorial = 5,
    ShoppingTutorial = 6,
    OldTutorial = 7,
};

}  // namespace Vantrel::GameEngine
