#pragma once
// The start-up scene: the loading screen, and the managers that live from here to the end of the
// process (the character manager, the crash reporter).
namespace eng {
class Scene;
}

namespace scenes {

inline constexpr const char* kLoadingScene = "loading";

void BuildLoadingScene(eng::Scene& scene);

}  // namespace scenes
