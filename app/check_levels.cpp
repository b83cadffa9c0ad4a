/*
 * Runs a folder's tiles file and segments file through the game's own loaders and turns the
 * outcome into printed lines and an exit code. ReadFile supplies a file's text or a reason for
 * refusing it; CheckLevels passes the text to a loader, which adds its findings to one shared
 * report. A log listener copies log lines to the output stream, so findings are logged rather than
 * written directly. Tiles go first, because the segments file is tried only when the tiles file
 * was not refused as a whole.
 */
#include "app/check_levels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>

#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "run/MWSegmentLoader.h"
#include "run/TileLoader.h"
#include "run/ZKSegmentManager.h"

namespace app {

namespace {

using Vantrel::GameEngine::LevelCheckReport;
using Vantrel::GameEngine::LevelLoadError;
using Vantrel::GameEngine::LevelLoadErrorKind;

// The text of a level file, up to kMaxLevelFileBytes: a larger file (or an endless one, such
// as a link to a device) is refused after reading one byte past the limit.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "the file cannot be read";
        return std::nullopt;
    }
    std::string text;
    char buf[64 * 1024];
    while (in) {
        // The last read usually comes up short and fails the stream, yet gcount still tells how
        // many bytes arrived, so they are appended before the loop tests the stream again.
        in.read(buf, sizeof buf);
        text.append(buf, static_cast<size_t>(in.gcount()));
        // The test is strict: a file of exactly 16777216 bytes fills 256 blocks, the next read
        // adds nothing, and the text is accepted.
        if (text.size() > kMaxLevelFileBytes) {
            reason = "the file is larger than " + std::to_string(kMaxLevelFileBytes) + " bytes";
            return std::nullopt;
        }
    }
    // Both end of file and an I/O error end the loop; only the error sets bad, so a partly read
    // file is not passed on as complete.
    if (in.bad()) {
        reason = "the file cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace

int CheckLevels(const std::string& dir, std::ostream& out) {
    using namespace Vantrel::GameEngine;
    // An empty path joined with a file name would mean the working directory, so it is turned away
    // before the engine or the tables are touched.
    if (dir.empty()) {
        out << "Level check: no folder given\n";
        return 2;
    }

    // Run inside the caller's engine when there is one (tests), else in a headless one of our own.
    const bool ownEngine = !eng::Engine::Exists();
    if (ownEngine) {
        eng::Log::SetEchoToStderr(false);
        eng::Engine::Init(eng::EngineConfig{});
    }
    // The listener holds a reference to out, so it must be removed before this function returns.
    int listener = eng::Log::AddListener([&out](eng::LogLevel level, const std::string& text) {
        out << eng::Log::Prefix(level) << text << '\n';
    });

    // The loaders fill process-wide tables; start from empty ones and leave them empty.
    ZKSegmentManager::EditorReset();
    eng::GameObject* go = eng::Engine::Get().CreateGameObject("LevelCheck");
    TileLoader* tiles = go->AddComponent<TileLoader>();
    MWSegmentLoader* segments = go->AddComponent<MWSegmentLoader>();

    LevelCheckReport report;
    const std::filesystem::path folder(dir);
    // Counts the rejections already printed, so each appears once although show runs after both
    // files: if tiles leave 2 and segments add 1, the second call prints only index 2.
    size_t shown = 0;
    // Prints what the last load added to the report.
    auto show = [&] {
        for (; shown < report.Rejections.size(); ++shown)
            eng::Log::Error("Level file rejected: " + report.Rejections[shown].ToString());
    };
    size_t warningsShown = 0;
    auto showWarnings = [&] {
        for (; warningsShown < report.Warnings.size(); ++warningsShown)
            eng::Log::Warning("Level file warning: " + report.Warnings[warningsShown].ToString());
    };

    bool tilesReadable = false;
    struct File {
        const char* name;
        bool isTiles;
    };
    for (const File file : {File{"ServerData_tiles.json", true}, File{"ServerData_segments.json", false}}) {
        const std::filesystem::path path = folder / file.name;
        const std::string source = path.string();
        // Skipping adds no rejection of its own, but the tiles failure is already in the report,
        // so the result is still 1.
        if (!file.isTiles && !tilesReadable) {
            eng::Log::Error("Level file not checked: " + source + ": the tiles file was refused as a whole");
            break;
        }
        std::string reason;
        if (std::optional<std::string> text = ReadFile(path, reason)) {
            const size_t before = report.Rejections.size();
            if (file.isTiles) tiles->LoadText(*text, source, &report);
            else segments->LoadText(*text, source, &report);
            // Only errors added by this load count. A negative Entry marks a refusal of the whole
            // file; errors on single entries leave the flag true, so the segments are still
            // checked.
            if (file.isTiles)
                tilesReadable = std::none_of(report.Rejections.begin() + static_cast<long>(before), report.Rejections.end(),
                                             [](const LevelLoadError& e) { return e.Entry < 0; });
        } else {
            LevelLoadError e;
            e.Kind = LevelLoadErrorKind::MissingFile;
            e.File = source;
            e.Reason = reason;
            report.Rejections.push_back(std::move(e));
        }
        showWarnings();
        show();
        if (file.isTiles) eng::Log::Info("Tiles loaded: " + std::to_string(tiles->dict.size()));
    }

    // every segment once, though an Anywhere one is filed in every list
    std::set<const void*> distinct;
    for (auto& [loc, list] : ZKSegmentManager::Segments)
        for (auto& segment : list) distinct.insert(segment.get());
    // The counts are read here because the steps below destroy the tile loader and empty the
    // segment lists.
    out << "Level check: " << tiles->dict.size() << " tiles, " << distinct.size() << " segments, "
        << report.Warnings.size() << " warnings, " << report.Rejections.size() << " rejected\n";

    eng::Destroy(go);
    ZKSegmentManager::EditorReset();
    eng::Log::RemoveListener(listener);
    if (ownEngine) eng::Engine::Shutdown();
    out.flush();
    // Warnings do not affect the result; only rejections do.
    return report.Rejections.empty() ? 0 : 1;
}

}  // namespace app
