#pragma once
// Strict number parsing for data files and player input, independent of the machine's
// locale. Accepted: optional surrounding ASCII blanks, an optional '+' or '-', digits,
// and for floating point a '.' decimal point and an exponent ("1.5e3"). Rejected:
// empty text, thousands separators ("1,000"), a ',' decimal point, "nan", "inf",
// hexadecimal, and values the type cannot hold. A floating-point value too small to
// represent reads as zero. On failure the output is left untouched.
#include <cstdint>
#include <string_view>

namespace eng {

bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, int64_t& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

}  // namespace eng
