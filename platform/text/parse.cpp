/*
 * Converts text to integers and floating-point numbers, checking the grammar by hand and leaving
 * the digits to std::from_chars. ParseInteger and ParseFloating take the same path: trim blanks,
 * split off the sign, check the characters, convert the magnitude, then put the sign back. The
 * result reaches out in one assignment just before returning true, so every early return leaves it
 * alone.
 */
#include "platform/text/parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace eng {

namespace {

// std::isspace would consult the C locale and has undefined behaviour for a negative char, so the
// blanks are compared directly.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off a sign; from_chars takes '-' but not '+', so the sign is handled here.
bool SplitSign(std::string_view& s, bool& negative) {
    negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    return !s.empty();
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
    std::string_view s = Trim(text);
    bool negative;
    // Takes one sign at most: "+-5" leaves "-5", which fails the digit check below, and a lone "+"
    // fails here.
    if (!SplitSign(s, negative)) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    // Parse the magnitude as unsigned so the most negative value is reachable.
    using U = std::make_unsigned_t<I>;
    U magnitude = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    // For int, "-2147483648" has magnitude 2147483648, one above the positive maximum yet within
    // this limit; without the minus it is refused. Negating in the unsigned type avoids signed
    // overflow.
    const U limit = negative ? static_cast<U>(std::numeric_limits<I>::max()) + 1 : std::numeric_limits<I>::max();
    if (magnitude > limit) return false;
    out = negative ? static_cast<I>(0 - magnitude) : static_cast<I>(magnitude);
    return true;
}

// Checks the decimal grammar: digits [. digits] [e [sign] digits], at least one mantissa
// digit. Also tells whether the value's magnitude is at least one, for range errors.
bool CheckDecimal(std::string_view s, bool& large) {
    size_t i = 0;
    int mantissaDigits = 0;
    bool seenSignificant = false;
    int64_t position = 0;         // digits before the point minus leading zeros after it
    while (i < s.size() && IsDigit(s[i])) {
        if (s[i] != '0' && !seenSignificant) seenSignificant = true;
        if (seenSignificant) ++position;
        ++mantissaDigits;
        ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            if (!seenSignificant) {
                if (s[i] != '0') seenSignificant = true;
                else --position;
            }
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0) return false;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        const size_t first = i;
        while (i < s.size() && IsDigit(s[i])) {
            // Stops growing short of a billion, so a long run of exponent digits cannot overflow;
            // the digits are still consumed.
            if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == first) return false;
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    // "12.3e-2" gives position 2 and exponent -2, sum 0, so 0.123 is below one; "0.001e3" gives -2
    // + 3 = 1, so it is at least one.
    large = position + exponent > 0;
    return true;
}

template <class F>
bool ParseFloating(std::string_view text, F& out) {
    std::string_view s = Trim(text);
    bool negative;
    if (!SplitSign(s, negative)) return false;
    bool large = false;
    // Must come before from_chars, which would accept "inf" and "nan".
    if (!CheckDecimal(s, large)) return false;
    F value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars reports the same error for too large and too small: "1e400" is refused, while
    // "1e-400" becomes zero.
    if (res.ec == std::errc::result_out_of_range) {
        if (large) return false;
        value = 0;
    } else if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value)) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

}  // namespace eng
