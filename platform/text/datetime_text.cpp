/*
 * Writes dates from format patterns and reads day-first dates back. Formatting resolves a
 * one-letter pattern to a full one, then walks it run by run, where the length of a letter's run
 * selects the padding or the name form. Parsing does not use patterns: it follows one fixed
 * grammar that also accepts the output of the default format, without its milliseconds. Names are
 * English whatever the locale. A bad pattern throws std::invalid_argument, while bad input text
 * makes the parser return false.
 */
#include "platform/text/datetime_text.h"

#include <stdexcept>

namespace eng {

namespace {

// Indexed by DayOfWeek(), so Sunday has to stay at 0. The short names are the first three letters
// of these entries, as with the months below.
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// The width is a minimum and does not count the sign: 5 at width 2 gives 05, 12 at width 1 gives
// 12, and -5 at width 2 gives -05.
void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < width) out.append(static_cast<size_t>(width) - digits.size(), '0');
    out += digits;
}

// Counts how often the character at i repeats from there: in "dddd, d" it gives 4 at index 0 and 1
// at index 6.
int RunLength(std::string_view s, size_t i) {
    size_t j = i;
    while (j < s.size() && s[j] == s[i]) ++j;
    return static_cast<int>(j - i);
}

std::string_view ExpandStandard(char c) {
    switch (c) {
        case 'd': return "dd/MM/yyyy";
        case 'D': return "dddd, d MMMM yyyy";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'g': return "dd/MM/yyyy HH:mm";
        case 'G': return "dd/MM/yyyy HH:mm:ss";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK";
        case 'f': return "dddd, d MMMM yyyy HH:mm";
        case 'F': return "dddd, d MMMM yyyy HH:mm:ss";
        case 'M':
        case 'm': return "d MMMM";
        case 'Y':
        case 'y': return "MMMM yyyy";
        default: throw std::invalid_argument("unknown date format specifier");
    }
}

}  // namespace

std::string DateTimeToString(const DateTime& value) { return DateTimeToString(value, "G"); }

std::string DateTimeToString(const DateTime& value, std::string_view format) {
    if (format.empty()) format = "G";
    // A single character is taken as a standard pattern name, so "d" gives the whole date while
    // "%d" gives only the day number. A lone "H" throws, because no standard pattern has that
    // name.
    if (format.size() == 1) format = ExpandStandard(format[0]);
    // A lone custom letter is written "%d" so it is not taken for a standard pattern.
    if (format.size() == 2 && format[0] == '%') format.remove_prefix(1);

    const int year = value.Year(), month = value.Month(), day = value.Day();
    const int hour = value.Hour(), minute = value.Minute(), second = value.Second(), ms = value.Millisecond();
    std::string out;
    // Letter runs fall out of the switch and advance by n at the bottom. Quotes, escapes, percent
    // signs and literals move i themselves and continue, or they would be skipped twice.
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        const int n = RunLength(format, i);
        switch (c) {
            case 'd':
                if (n <= 2) AppendPadded(out, day, n);
                else if (n == 3) out.append(kDayNames[value.DayOfWeek()], 3);
                else out += kDayNames[value.DayOfWeek()];
                break;
            case 'M':
                if (n <= 2) AppendPadded(out, month, n);
                else if (n == 3) out.append(kMonthNames[month - 1], 3);
                else out += kMonthNames[month - 1];
                break;
            case 'y':
                // For 2005, "y" gives 5, "yy" gives 05 and "yyyy" gives 2005.
                if (n <= 2) AppendPadded(out, year % 100, n);
                else AppendPadded(out, year, n);
                break;
            case 'H': AppendPadded(out, hour, n > 2 ? 2 : n); break;
            // Twelve-hour clock: 0 and 12 both show as 12, and 13 shows as 1. Runs longer than two
            // are treated as two.
            case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, n > 2 ? 2 : n); break;
            case 'm': AppendPadded(out, minute, n > 2 ? 2 : n); break;
            case 's': AppendPadded(out, second, n > 2 ? 2 : n); break;
            case 'f':
            case 'F': {
                if (n > 7) throw std::invalid_argument("too many fraction digits in a date format");
                std::string frac;
                AppendPadded(frac, ms, 3);
                // Cuts or extends without rounding. For 45 ms the padded text is 045, so "f" gives
                // 0, "ff" gives 04 and "fffff" gives 04500.
                frac.resize(static_cast<size_t>(n), '0');
                if (c == 'F') {
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                    // "F" drops trailing zeros, so 120 ms gives 12. When nothing is left, a dot
                    // written just before goes too, and "ss.FFF" at 0 ms ends with the seconds.
                    if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += frac;
                break;
            }
            case 't': {
                const char* marker = hour < 12 ? "am" : "pm";
                out.append(marker, n == 1 ? 1 : 2);
                break;
            }
            case 'K':
                // Other kinds of date write nothing here.
                if (value.Kind() == DateTimeKind::Utc) out += 'Z';
                break;
            case '\'':
            case '"': {
                // Searches for the same quote character that opened the text, so the other kind
                // may appear inside. Backslashes between the quotes are copied as they are.
                const size_t close = format.find(c, i + 1);
                if (close == std::string_view::npos) throw std::invalid_argument("unclosed quote in a date format");
                out.append(format.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size()) throw std::invalid_argument("dangling escape in a date format");
                out += format[i + 1];
                i += 2;
                continue;
            case '%':
                i += 1;
                continue;
            default:
                out += c;
                i += 1;
                continue;
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

namespace {

// A fixed ASCII set, so the result does not depend on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads minDigits..maxDigits ASCII digits.
bool ReadNumber(std::string_view s, size_t& i, int minDigits, int maxDigits, int& value) {
    int count = 0;
    value = 0;
    while (i < s.size() && count < maxDigits && s[i] >= '0' && s[i] <= '9') {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++count;
    }
    // Fails when another digit follows the maximum, so "123/" read as a day of at most two digits
    // is rejected and not split into 12 and 3.
    return count >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
}

bool Expect(std::string_view s, size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

}  // namespace

// Accepts day/month/four-digit year, optionally followed by blanks and hour:minute with optional
// seconds: "5/3/2024 7:05" is 5 March at 07:05:00. out is written only on success, and kind is
// attached without converting the time.
bool TryParseDateTime(std::string_view text, DateTime& out, DateTimeKind kind) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    size_t i = 0;
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!ReadNumber(text, i, 1, 2, day) || !Expect(text, i, '/') || !ReadNumber(text, i, 1, 2, month) ||
        !Expect(text, i, '/') || !ReadNumber(text, i, 4, 4, year))
        return false;
    // Trailing blanks are already trimmed, so whatever follows the year has to be a blank and then
    // a full time.
    if (i < text.size()) {
        if (!IsBlank(text[i])) return false;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (!ReadNumber(text, i, 1, 2, hour) || !Expect(text, i, ':') || !ReadNumber(text, i, 1, 2, minute))
            return false;
        if (i < text.size() && (!Expect(text, i, ':') || !ReadNumber(text, i, 1, 2, second))) return false;
        if (i != text.size()) return false;
    }
    // The month is checked before DaysInMonth is asked about it. This rejects year 0000 and
    // 29/02/2023, both of which pass the digit checks.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return false;
    if (hour > 23 || minute > 59 || second > 59) return false;
    out = DateTime(year, month, day, hour, minute, second, kind);
    return true;
}

}  // namespace eng
