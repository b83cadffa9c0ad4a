#pragma once
// Text files that live only in memory for as long as the application runs. The level editor
// saves its working pair of level files here before it starts a test run, and the run's level
// loaders read that pair back in test mode; nothing touches the device's storage.
#include <string>
#include <string_view>

namespace Morrowick::IO {

class MWFile {
public:
    static constexpr std::string_view kQualifiedName = "Morrowick.IO.MWFile";

    // Stores the text under the path, replacing what was there. Paths are compared exactly.
    static void WriteAllText(std::string_view path, std::string_view contents);
    // The text stored under the path; throws std::out_of_range (not found) when nothing is.
    static std::string ReadAllText(std::string_view path);
    static bool Exists(std::string_view path);
};

}  // namespace Morrowick::IO
