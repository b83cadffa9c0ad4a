#pragma once
// UTF-8 checks for text that goes out in JSON or comes in from a peer.
#include <string>
#include <string_view>

namespace eng {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

// text with every byte that does not start a well-formed sequence replaced by U+FFFD; valid
// text comes back unchanged.
std::string ToValidUtf8(std::string_view text);

}  // namespace eng
