/*
 * Writes bytes to a file, making its folder first and, unless overwriting is allowed, choosing a
 * name that is free. The choice is made on a local copy of the path, so the caller learns only
 * success or failure, not the name finally used. File system failures are logged and returned as
 * false.
 */
#include "foundation/studio/IOUtilities.h"

#include <climits>
#include <filesystem>
#include <fstream>

#include "foundation/studio/EditorDebug.h"

namespace MWUtils {

namespace fs = std::filesystem;

bool IOUtilities::GenerateOverwritePath(std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) return true;
    const fs::path original(path);
    const fs::path folder = original.parent_path();
    const std::string stem = original.stem().string();
    const std::string ext = original.extension().string();
    for (int counter = 0;; ++counter) {
        if (counter == INT_MAX) {
            EditorDebug::LogError("Overflow error on files copied");
            return false;
        }
        // With "a.txt" taken, the first try is "a - Copy (0).txt", then "a - Copy (1).txt".
        fs::path candidate = folder / (stem + " - Copy (" + std::to_string(counter) + ")" + ext);
        if (!fs::exists(candidate, ec)) {
            path = candidate.string();
            return true;
        }
    }
}

bool IOUtilities::CreateDataAtPath(std::string_view pathText, std::span<const uint8_t> bytes, bool overwrite) {
    std::string path(pathText);
    std::error_code ec;
    // A path that exists already has its folder, so only a new one needs this.
    if (!fs::exists(fs::path(path), ec)) {
        fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) {
            EditorDebug::LogError("IOUtilities.CreateDataAtPath: cannot create the folder of " + path + ": " +
                                  ec.message());
            return false;
        }
    }
    if (!overwrite && !GenerateOverwritePath(path)) {
        EditorDebug::LogError("FAILED - CreateDataAtPath\nfailed to create an overwrite path");
        return false;
    }
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write that fails only then is still caught by the
    // test below.
    out.close();
    if (!out) {
        EditorDebug::LogError("IOUtilities.CreateDataAtPath: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace MWUtils
