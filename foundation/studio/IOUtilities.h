#pragma once
// Writing downloaded or generated files to the device's storage.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace MWUtils {

class IOUtilities {
public:
    static constexpr std::string_view kQualifiedName = "MWUtils.IOUtilities";

    // Writes the bytes to the path, creating its folder when needed. Without overwrite, an
    // existing file is kept and the bytes go to a free "name - Copy (n).ext" beside it. False
    // when no free name exists or the file system refuses.
    static bool CreateDataAtPath(std::string_view path, std::span<const uint8_t> bytes, bool overwrite);
    static bool CreateDataAtPath(std::string_view path, std::string_view bytes, bool overwrite) {
        return CreateDataAtPath(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, overwrite);
    }
    // Leaves a free path unchanged; otherwise changes it to the first free
    // "<folder>/<name> - Copy (<n>)<ext>" for n = 0, 1, ... False when the counter runs out.
    static bool GenerateOverwritePath(std::string& path);
};

}  // namespace MWUtils
