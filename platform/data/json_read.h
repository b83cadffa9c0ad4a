#pragma once
// The one way text from outside the program (files, packaged content, web replies and
// requests) becomes a JSON tree.
//
// - Nesting deeper than a limit is refused while reading, before a tree exists, so nothing
//   later (a copy, a dump, a walk) can run out of stack on hostile input.
// - Objects keep their members in text order where the tree type does (ordered_json), and the
//   read stays linear in the input however many members an object has: nlohmann's own parse
//   of an ordered tree looks every new key up by a linear scan.
// - A key that appears twice keeps its first position and takes the last value, as
//   nlohmann's parse does.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// Deep enough for any file the game writes (level files nest four levels), far below what
// the stack can take.
inline constexpr int kJsonMaxDepth = 256;

// The tree of text, member order kept; none when the text is not one JSON value or nests
// deeper than maxDepth (the reason then goes to *error).
std::optional<nlohmann::ordered_json> ReadJson(std::string_view text, std::string* error = nullptr,
                                               int maxDepth = kJsonMaxDepth);

// The same read into a tree whose objects are sorted by key.
std::optional<nlohmann::json> ReadJsonSorted(std::string_view text, std::string* error = nullptr,
                                             int maxDepth = kJsonMaxDepth);

}  // namespace eng
