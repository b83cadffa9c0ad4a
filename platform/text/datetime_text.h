#pragma once
// Dates as text in the game's "en-GB" culture: day first, 24-hour clock.
#include <string>
#include <string_view>

#include "platform/time/datetime.h"

namespace eng {

// "dd/MM/yyyy HH:mm:ss", the culture's default.
std::string DateTimeToString(const DateTime& value);

// Standard patterns: "d" dd/MM/yyyy, "D" dddd, d MMMM yyyy, "t" HH:mm, "T" HH:mm:ss,
// "g", "G", "s" (sortable yyyy-MM-ddTHH:mm:ss), "o" (round trip with milliseconds).
// Custom pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy, H HH h hh, m mm, s ss,
// f ff fff (F... drops trailing zeros), t tt, K, ':' '/' and quoted or escaped literals.
// Throws std::invalid_argument on an unknown single-letter pattern.
std::string DateTimeToString(const DateTime& value, std::string_view format);

// Accepts "d/M/yyyy" optionally followed by " H:mm" or " H:mm:ss" (leading zeros
// optional), with surrounding blanks. Rejects impossible dates and anything else.
bool TryParseDateTime(std::string_view text, DateTime& out, DateTimeKind kind = DateTimeKind::Unspecified);

}  // namespace eng
