#pragma once
// Scenes are registered builders: code that lays out a scene's objects when it is activated.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/routines/routine.h"

namespace eng {

class GameObject;

class Scene {
public:
    Scene(std::string name, int id) : name_(std::move(name)), id_(id) {}
    const std::string& Name() const { return name_; }
    int Id() const { return id_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }
    bool IsLoaded() const { return loaded_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;
    std::string name_;
    int id_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

// A background scene load. Progress climbs to 0.9 and stays there while activation is held
// back; once allowed, the scene activates at the end of that frame and progress reads 1.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string scene) : scene_(std::move(scene)) {}
    bool IsDone() const override { return done_; }
    float Progress() const override { return progress_; }
    bool allowSceneActivation = true;
    int priority = 0;  // kept for callers; loads are not queued against each other
    const std::string& SceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
public:
    static constexpr float kHeldProgress = 0.9f;
    static constexpr int kLoadFrames = 3;  // frames a background load takes before it can activate

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    std::vector<std::string> SceneNames() const;

    Scene* ActiveScene() const { return active_.get(); }
    Scene* PersistentScene() const { return persistent_.get(); }
    // Loaded scenes in order: the active scene, then the one holding objects kept across loads.
    std::vector<Scene*> LoadedScenes() const;

    // Both take effect at the end of the current frame. Unknown names are logged and ignored.
    bool LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

private:
    friend class Engine;
    void Reset();
    void EnsureScenes();
    // True for a registered scene; logs the refusal otherwise.
    bool Known(const std::string& name) const;
    // End-of-frame step: advances background loads and performs a pending switch.
    void ProcessEndOfFrame();
    void Activate(const std::string& name);

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingLoad_;
    std::vector<std::pair<std::shared_ptr<SceneLoadOperation>, int>> loads_;
    int nextId_ = 1;
};

}  // namespace eng
