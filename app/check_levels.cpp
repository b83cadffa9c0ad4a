#include "app/check_levels.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "run/MWSegmentLoader.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"

namespace app {

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int CheckLevels(const std::string& dir, std::ostream& out) {
    using namespace Vantrel::GameEngine;

    // Run inside the caller's engine when there is one (tests), else in a headless one of our own.
    const bool ownEngine = !eng::Engine::Exists();
    if (ownEngine) {
        eng::Log::SetEchoToStderr(false);
        eng::Engine::Init(eng::EngineConfig{});
    }
    int listener = eng::Log::AddListener([&out](eng::LogLevel level, const std::string& text) {
        out << eng::Log::Prefix(level) << text << '\n';
    });

    // The loaders fill process-wide tables; start from empty ones and leave them empty.
    ZKSegmentManager::EditorReset();
    eng::GameObject* go = eng::Engine::Get().CreateGameObject("LevelCheck");
    TileLoader* tiles = go->AddComponent<TileLoader>();
    MWSegmentLoader* segments = go->AddComponent<MWSegmentLoader>();

    int status = 0;
    const std::filesystem::path folder(dir);
    struct File {
        const char* name;
        bool isTiles;
    };
    for (const File file : {File{"ServerData_tiles.json", true}, File{"ServerData_segments.json", false}}) {
        const std::filesystem::path path = folder / file.name;
        const std::string source = path.string();
        LevelLoadResult result;
        if (std::optional<std::string> text = ReadFile(path)) {
            result = file.isTiles ? tiles->LoadText(*text, source) : segments->LoadText(*text, source);
        } else {
            LevelLoadError e;
            e.Kind = LevelLoadErrorKind::MissingFile;
            e.File = source;
            e.Reason = "the file cannot be read";
            result.Error = std::move(e);
        }
        if (!result) {
            eng::Log::Error("Level file rejected: " + result.Error->ToString());
            status = 1;
            break;
        }
        if (file.isTiles) eng::Log::Info("Tiles loaded: " + std::to_string(tiles->dict.size()));
    }

    eng::Destroy(go);
    ZKSegmentManager::EditorReset();
    eng::Log::RemoveListener(listener);
    if (ownEngine) eng::Engine::Shutdown();
    out.flush();
    return status;
}

}  // namespace app
