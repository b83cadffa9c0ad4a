#include "foundation/studio/MWFile.h"

#include <map>
#include <stdexcept>

namespace Morrowick::IO {

namespace {
// One table for the process, never cleared: the editor's saves must outlive its scene.
std::map<std::string, std::string, std::less<>>& Table() {
    static std::map<std::string, std::string, std::less<>> table;
    return table;
}
}  // namespace

void MWFile::WriteAllText(std::string_view path, std::string_view contents) {
    Table()[std::string(path)] = std::string(contents);
}

std::string MWFile::ReadAllText(std::string_view path) {
    auto& table = Table();
    auto it = table.find(path);
    if (it == table.end()) throw std::out_of_range("Could not find file '" + std::string(path) + "'.");
    return it->second;
}

bool MWFile::Exists(std::string_view path) {
    auto& table = Table();
    return table.find(path) != table.end();
}

}  // namespace Morrowick::IO
