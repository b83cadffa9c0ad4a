#pragma once
// The level editor's scene: a camera and the editor object.
namespace eng {
class Scene;
}

namespace scenes {

inline constexpr const char* kEditorScene = "editor";

void BuildEditorScene(eng::Scene& scene);

}  // namespace scenes
