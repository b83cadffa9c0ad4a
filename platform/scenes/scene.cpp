/*
 * Switches between scenes at the end of a frame. LoadScene and LoadSceneAsync just record a
 * request; ProcessEndOfFrame picks at most one scene to switch to, and Activate swaps it in, tears
 * down the old one and runs the registered builder. The persistent scene is untouched by a switch.
 */
#include "platform/scenes/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace eng {

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : builders_) out.push_back(k);
    return out;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

// Registered builders and the id counter are kept, so the fresh scenes do not reuse earlier ids.
void SceneManager::Reset() {
    active_.reset();
    persistent_.reset();
    pendingLoad_.clear();
    loads_.clear();
    EnsureScenes();
}

void SceneManager::EnsureScenes() {
    if (!active_) active_ = std::make_unique<Scene>("empty", nextId_++);
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", nextId_++);
}

bool SceneManager::Known(const std::string& name) const {
    if (HasScene(name)) return true;
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Known(name)) return false;
    // A second call in the same frame replaces the first, so the last name wins.
    pendingLoad_ = name;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Known(name)) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>(name);
    loads_.emplace_back(op, 0);
    return op;
}

void SceneManager::ProcessEndOfFrame() {
    // Copied and cleared before activation, so a LoadScene made by the builder is kept for the
    // next end of frame.
    std::string activate = pendingLoad_;
    pendingLoad_.clear();
    std::shared_ptr<SceneLoadOperation> finished;
    for (auto& [op, frames] : loads_) {
        ++frames;
        op->progress_ = std::min(kHeldProgress, kHeldProgress * static_cast<float>(frames) / kLoadFrames);
        // A pending LoadScene goes first, then the earliest load that is ready and allowed; other
        // ready loads stay listed for later frames.
        if (!finished && activate.empty() && op->progress_ >= kHeldProgress && op->allowSceneActivation) finished = op;
    }
    if (finished) {
        // Removed before Activate, whose builder may add to loads_.
        loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [&](auto& p) { return p.first == finished; }),
                     loads_.end());
        activate = finished->scene_;
    }
    if (!activate.empty()) Activate(activate);
    // Marked done after the builder has run, so a routine waiting on the load resumes with the
    // scene laid out.
    if (finished) {
        finished->progress_ = 1.0f;
        finished->done_ = true;
    }
}

void SceneManager::Activate(const std::string& name) {
    Engine& e = Engine::Get();
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::make_unique<Scene>(name, nextId_++);
    if (old) {
        // old objects must not see the new scene as theirs while they are torn down
        e.UnloadScene(old.get());
        old->loaded_ = false;
    }
    e.MarkOrderDirty();
    auto it = builders_.find(name);
    // A name without a usable builder leaves the new scene empty.
    if (it == builders_.end() || !it->second) return;
    // a builder that throws leaves what it made so far; the game goes on
    try {
        it->second(*active_);
    } catch (const std::exception& e) {
        Log::Error("Scene \"" + name + "\": exception while building: " + e.what());
    } catch (...) {
        Log::Error("Scene \"" + name + "\": unknown exception while building");
    }
}

}  // namespace eng
