/*
 * Turns numbers, texts, bools, characters and dates into text for composite formats such as
 * "{0,-8:N2}". FormatListTo walks the format string, copies literal runs and, for each item, has
 * FormatArg::AppendTo write the argument into a scratch string that is then padded to the item's
 * width. Numbers of every type first become a Number, a decimal digit string with a scale, so
 * rounding and layout work on decimal digits rather than on binary values. AppendNumber then
 * chooses between a standard specifier and a custom picture. The output helpers append to the
 * caller's string, and a malformed format throws std::invalid_argument.
 */
#include "platform/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/text/datetime_text.h"

namespace eng {

namespace {

[[noreturn]] void BadFormat(const char* why) { throw std::invalid_argument(std::string("bad format: ") + why); }

// A number as decimal digits: value = 0.d1d2d3... * 10^scale. Digits carry no leading
// or trailing zeros, so zero is the empty string.
struct Number {
    bool negative = false;
    // Set for float and double. It keeps the sign of a zero, so -0.0 prints "-0", and it decides
    // which specifiers are accepted: D and X refuse it, R requires it.
    bool floating = false;
    int roundTripDigits = 17;  // the most digits a float (9) or double (17) needs to read back
    std::string digits;
    // Position of the decimal point relative to the digits: 123.45 is "12345" with scale 3, 1200
    // is "12" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
};

// Restores the invariant after digits change. Zero must end up with scale 0, because AppendInteger
// writes one digit per unit of scale. An integer zero also loses its sign, while a floating one
// keeps it.
void TrimTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
        if (!n.floating) n.negative = false;
    }
}

Number FromUnsigned(uint64_t value, bool negative) {
    Number n;
    n.negative = negative;
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof(buf), value);
    n.digits.assign(buf, res.ptr);
    // The scale is taken before trimming, so 1200 keeps scale 4 when its digits shrink to "12".
    n.scale = static_cast<int>(n.digits.size());
    if (value == 0) n.digits.clear();
    TrimTrailingZeros(n);
    return n;
}

// Needs a finite value, since the parsing below relies on an exponent being present;
// AppendFloating filters out NaN and infinity first. Being a template keeps a float a float, so
// to_chars finds the shortest text for that type.
template <class F>
Number FromFloating(F value) {
    Number n;
    n.floating = true;
    if constexpr (std::is_same_v<F, float>) n.roundTripDigits = 9;
    n.negative = std::signbit(value);
    if (value == 0) return n;
    char buf[64];
    // The shortest scientific text, e.g. "1.2345e+02".
    auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') n.digits += c;
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so only '+' is stepped over.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    // Scientific text has one digit before the point while Number has none, hence the extra one:
    // "1.2345e+02" gives digits "12345" and scale 3.
    n.scale = exponent + 1;
    TrimTrailingZeros(n);
    return n;
}

// Keeps the first pos digits, rounding half away from zero.
void Round(Number& n, int pos) {
    // The cut lies at least one place above the first digit, so the value is under half a unit and
    // becomes zero: 0.004 to one decimal has scale -2 and pos -1.
    if (pos < 0) {
        n.digits.clear();
    } else if (pos < static_cast<int>(n.digits.size())) {
        const bool up = n.digits[static_cast<size_t>(pos)] >= '5';
        n.digits.resize(static_cast<size_t>(pos));
        // The carry drops trailing nines instead of turning them into zeros, since DigitAt
        // supplies missing zeros: "1296" cut at 3 becomes "129", then "12", then "13".
        if (up) {
            while (!n.digits.empty() && n.digits.back() == '9') n.digits.pop_back();
            // Either all kept digits were nines or none were kept, so the carry creates a new
            // leading digit. 0.996 at two decimals becomes "1" with scale 1, and 0.5 at none
            // becomes 1 the same way.
            if (n.digits.empty()) {
                n.digits = "1";
                n.scale += 1;
            } else {
                n.digits.back() = static_cast<char>(n.digits.back() + 1);
            }
        }
    }
    TrimTrailingZeros(n);
}

// Positions outside the stored digits read as '0', on both sides. This lets the writers ignore
// trimmed zeros and the zeros between the point and the first digit.
char DigitAt(const Number& n, int index) {
    return index >= 0 && index < static_cast<int>(n.digits.size()) ? n.digits[static_cast<size_t>(index)] : '0';
}

void AppendInteger(std::string& out, const Number& n, bool group) {
    if (n.scale <= 0) {
        out += '0';
        return;
    }
    // Runs to the scale, not to the digit count, so trimmed zeros return: "12" with scale 4 gives
    // "1200", or "1,200" when grouped, as three digits remain after the '1'.
    for (int i = 0; i < n.scale; ++i) {
        out += DigitAt(n, i);
        const int remaining = n.scale - 1 - i;
        if (group && remaining > 0 && remaining % 3 == 0) out += ',';
    }
}

void AppendFraction(std::string& out, const Number& n, int decimals) {
    if (decimals <= 0) return;
    out += '.';
    // Fraction digits start at index scale, which may be negative: 0.05 has scale -1, so two
    // decimals read indexes -1 and 0 and give ".05".
    for (int j = 0; j < decimals; ++j) out += DigitAt(n, n.scale + j);
}

void AppendExponent(std::string& out, char symbol, int exponent, int minDigits, bool plusSign) {
    out += symbol;
    if (exponent < 0) out += '-';
    else if (plusSign) out += '+';
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    out += digits;
}

// ---------------------------------------------------------------- standard specifiers

struct Standard {
    char symbol = 0;
    // -1 means that no precision was given, which lets each specifier apply its own default; an
    // explicit 0 is a different request for F, N, P, C and E.
    int precision = -1;
};

// "N2" -> {'N', 2}; anything that is not a letter followed by digits is a custom picture.
bool ParseStandard(std::string_view specifier, Standard& out) {
    if (specifier.empty()) {
        out = {'G', -1};
        return true;
    }
    const char c = specifier[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    int precision = -1;
    if (specifier.size() > 1) {
        precision = 0;
        for (char d : specifier.substr(1)) {
            // A non-digit after the letter makes the whole specifier a custom picture. A lone
            // letter is still a standard specifier, so an unknown one ends in an exception.
            if (d < '0' || d > '9') return false;
            precision = precision * 10 + (d - '0');
            // Checked after each digit, so the int cannot overflow however long the digit run is.
            if (precision > 999) BadFormat("precision is too large");
        }
    }
    out = {c, precision};
    return true;
}

// Takes a copy of the number because it may round it. A precision of 0 or below counts as none
// given, and the caller passes -1 for R.
void AppendGeneral(std::string& out, Number n, int precision, char expSymbol) {
    int maxDigits;
    if (precision > 0) {
        Round(n, precision);
        maxDigits = precision;
    } else if (n.floating) {
        maxDigits = std::max(static_cast<int>(n.digits.size()), n.roundTripDigits);
    } else {
        // Without a precision the limit equals an integer's own length, so integers never switch
        // to exponent form here. With one they can: 12345 with G2 rounds to "12", scale 5, and
        // prints "1.2E+04".
        maxDigits = std::max(n.scale, 1);
    }
    if (n.negative) out += '-';
    if (n.digits.empty()) {
        out += '0';
        return;
    }
    const int size = static_cast<int>(n.digits.size());
    // Exponent form is used when the integer part needs more than maxDigits digits or when more
    // than three zeros follow the point: 0.0001 has scale -3 and stays plain, 0.00001 has scale -4
    // and prints "1E-05".
    if (n.scale > maxDigits || n.scale < -3) {
        out += n.digits[0];
        if (size > 1) {
            out += '.';
            out.append(n.digits, 1);
        }
        AppendExponent(out, expSymbol, n.scale - 1, 2, true);
        return;
    }
    AppendInteger(out, n, false);
    // Digits are left for the fraction only when there are more of them than integer places. A
    // negative scale first writes the zeros after the point, so 0.05 becomes "0." + "0" + "5".
    if (size > n.scale) {
        out += '.';
        for (int j = n.scale; j < 0; ++j) out += '0';
        out.append(n.digits, static_cast<size_t>(std::max(n.scale, 0)));
    }
}

// Only X reads bits and rawBits; the other specifiers work from the decimal digits. Where a
// precision is missing, F, N, P and C use 2 decimals and E uses 6.
void AppendStandard(std::string& out, Number n, Standard s, int bits, uint64_t rawBits) {
    const bool integer = !n.floating;
    switch (s.symbol) {
        case 'D':
        case 'd': {
            if (!integer) BadFormat("D needs an integer");
            if (n.negative) out += '-';
            std::string text;
            AppendInteger(text, n, false);
            // The precision counts digits without the sign, which is already written: -5 with D3
            // gives "-005".
            if (static_cast<int>(text.size()) < s.precision) out.append(static_cast<size_t>(s.precision) - text.size(), '0');
            out += text;
            return;
        }
        case 'X':
        case 'x': {
            if (!integer) BadFormat("X needs an integer");
            // Cuts a sign-extended value back to its own width, so a 32-bit -1 prints FFFFFFFF
            // rather than sixteen digits. The 64-bit case is separate because shifting by the full
            // width is undefined.
            const uint64_t mask = bits >= 64 ? ~0ull : ((1ull << bits) - 1);
            const uint64_t v = rawBits & mask;
            char buf[24];
            auto res = std::to_chars(buf, buf + sizeof(buf), v, 16);
            std::string text(buf, res.ptr);
            if (s.symbol == 'X')
                for (char& c : text)
                    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
            if (static_cast<int>(text.size()) < s.precision) out.append(static_cast<size_t>(s.precision) - text.size(), '0');
            out += text;
            return;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            // Integer places plus decimals is the number of digits to keep: 1234.567 with two
            // decimals keeps 4 + 2 and becomes 1234.57. Rounding comes before any output because a
            // carry can change the scale, and a zero result can drop an integer's sign.
            Round(n, n.scale + decimals);
            if (n.negative) out += '-';
            AppendInteger(out, n, s.symbol == 'N' || s.symbol == 'n');
            AppendFraction(out, n, decimals);
            return;
        }
        case 'P':
        case 'p': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            // Moving the point two places multiplies by 100. It precedes rounding so that the
            // decimals count on the percentage: 0.12345 with P1 gives "12.3%". Zero must keep
            // scale 0, or two integer zeros would be written.
            if (!n.digits.empty()) n.scale += 2;
            Round(n, n.scale + decimals);
            if (n.negative) out += '-';
            AppendInteger(out, n, true);
            AppendFraction(out, n, decimals);
            out += '%';
            return;
        }
        case 'C':
        case 'c': {
            const int decimals = s.precision < 0 ? 2 : s.precision;
            Round(n, n.scale + decimals);
            if (n.negative) out += '-';
            out += "\xC2\xA3";  // pound sign
            AppendInteger(out, n, true);
            AppendFraction(out, n, decimals);
            return;
        }
        case 'E':
        case 'e': {
            const int decimals = s.precision < 0 ? 6 : s.precision;
            Round(n, decimals + 1);
            if (n.negative) out += '-';
            out += DigitAt(n, 0);
            if (decimals > 0) {
                out += '.';
                for (int j = 1; j <= decimals; ++j) out += DigitAt(n, j);
            }
            // Zero has scale 0, which would otherwise give an exponent of -1.
            AppendExponent(out, s.symbol, n.digits.empty() ? 0 : n.scale - 1, 3, true);
            return;
        }
        case 'G':
        case 'g':
            AppendGeneral(out, std::move(n), s.precision, s.symbol == 'g' ? 'e' : 'E');
            return;
        case 'R':
        case 'r':
            if (integer) BadFormat("R needs a floating-point number");
            AppendGeneral(out, std::move(n), -1, s.symbol == 'r' ? 'e' : 'E');
            return;
        default:
            BadFormat("unknown numeric specifier");
    }
}

// ---------------------------------------------------------------- custom pictures

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Splits at ';' outside quotes and escapes; at most three sections are meaningful.
struct Sections {
    // Views into the caller's format string, which must outlive this object.
    std::string_view part[3];
    size_t count = 0;
    void push_back(std::string_view s) {
        if (count < 3) part[count++] = s;
    }
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return part[i]; }
};

Sections SplitSections(std::string_view format) {
    Sections sections;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const size_t close = format.find(c, i + 1);
            // An unclosed quote swallows the rest of the format, so any later ';' is part of the
            // literal.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last section is pushed even when it is empty, so there is always at least one and index
    // 0 is valid.
    sections.push_back(format.substr(start));
    return sections;
}

// Is there an exponent at i ("E0", "E+00", "e-0")? Sets the digit count and sign style.
bool ExponentAt(std::string_view s, size_t i, size_t& end, int& minDigits, bool& plusSign) {
    size_t j = i + 1;
    plusSign = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
        plusSign = s[j] == '+';
        ++j;
    }
    if (j >= s.size() || s[j] != '0') return false;
    minDigits = 0;
    while (j < s.size() && s[j] == '0') {
        ++j;
        ++minDigits;
    }
    end = j;
    return true;
}

// The layout facts of one section, gathered before any output because digit alignment depends on
// the whole picture. Positions count placeholders, not characters: "#,##0.00" has digitCount 6,
// decimalPos 4, firstZero 3 and lastZero 6.
struct Picture {
    int digitCount = 0;    // '0' and '#' placeholders
    int decimalPos = -1;   // placeholders before the decimal point
    int firstZero = -1;    // index of the first '0' placeholder
    int lastZero = 0;      // one past the last '0' placeholder
    bool grouping = false;
    int scaleAdjust = 0;   // powers of ten from '%', per mille and scaling commas
    bool scientific = false;
};

// Must step over quotes, escapes and exponents exactly as AppendCustom's output loop does;
// otherwise the placeholder counts and the digits written would no longer match.
Picture Analyse(std::string_view s) {
    Picture p;
    int commaPos = -1, commaRun = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '#': ++p.digitCount; break;
            case '0':
                if (p.firstZero < 0) p.firstZero = p.digitCount;
                ++p.digitCount;
                p.lastZero = p.digitCount;
                break;
            case '.':
                if (p.decimalPos < 0) p.decimalPos = p.digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect.
                if (p.digitCount > 0 && p.decimalPos < 0) {
                    if (commaPos == p.digitCount) {
                        ++commaRun;
                    } else {
                        // A second comma at a later position proves that the earlier one stood
                        // between digits, so it means grouping. "#,##0," therefore both groups and
                        // divides by a thousand, turning 12345678 into "12,346".
                        if (commaPos >= 0) p.grouping = true;
                        commaPos = p.digitCount;
                        commaRun = 1;
                    }
                }
                break;
            case '%': p.scaleAdjust += 2; break;
            case '\'':
            case '"': {
                const size_t close = s.find(c, i + 1);
                i = close == std::string_view::npos ? s.size() : close;
                break;
            }
            case '\\': ++i; break;
            case 'E':
            case 'e': {
                size_t end;
                int minDigits;
                bool plus;
                if (!p.scientific && ExponentAt(s, i, end, minDigits, plus)) {
                    p.scientific = true;
                    // Jumps to the last exponent zero, so that these zeros are not counted as
                    // digit placeholders.
                    i = end - 1;
                }
                break;
            }
            default:
                if (s.substr(i, kPerMille.size()) == kPerMille) {
                    p.scaleAdjust += 3;
                    i += kPerMille.size() - 1;
                }
                break;
        }
    }
    if (p.decimalPos < 0) p.decimalPos = p.digitCount;
    if (commaPos >= 0) {
        // Commas right before the decimal point divide by a thousand each.
        if (commaPos == p.decimalPos) p.scaleAdjust -= 3 * commaRun;
        else p.grouping = true;
    }
    return p;
}

void AppendCustom(std::string& out, Number n, std::string_view format) {
    const Sections sections = SplitSections(format);
    // Falls back to the first section when the wanted one is absent or empty.
    auto pick = [&](int wanted) -> int {
        return wanted < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(wanted)].empty() ? wanted
                                                                                                              : 0;
    };
    int section = n.digits.empty() ? pick(2) : (n.negative ? pick(1) : 0);
    Picture p = Analyse(sections[static_cast<size_t>(section)]);
    if (!n.digits.empty()) {
        n.scale += p.scaleAdjust;
        // For a plain picture this keeps the integer places plus one digit per fraction
        // placeholder; for a scientific one, as many digits as there are placeholders in total.
        Round(n, p.scientific ? p.digitCount : n.scale + p.digitCount - p.decimalPos);
        // A nonzero value may round to zero and then uses the zero section: 0.004 with
        // "0.00;-0.00;zero" prints "zero".
        if (n.digits.empty()) {
            const int zeroSection = pick(2);
            if (zeroSection != section) {
                section = zeroSection;
                p = Analyse(sections[static_cast<size_t>(section)]);
            }
        }
    }
    const std::string_view s = sections[static_cast<size_t>(section)];

    // Integer and fraction digits as they will appear.
    std::string intDigits, fracDigits;
    const int intCount = p.scientific ? (n.digits.empty() ? 0 : p.decimalPos) : std::max(n.scale, 0);
    for (int i = 0; i < intCount; ++i) intDigits += DigitAt(n, i);
    // Counts the places from the first '0' to the point, so "#00" demands two integer digits and 7
    // prints "07". A '#' after the first '0' counts as well.
    const int minInt = p.firstZero >= 0 && p.firstZero < p.decimalPos ? p.decimalPos - p.firstZero : 0;
    if (static_cast<int>(intDigits.size()) < minInt) intDigits.insert(0, static_cast<size_t>(minInt) - intDigits.size(), '0');
    const int maxFrac = p.digitCount - p.decimalPos;
    // Fraction digits up to the last '0' placeholder stay, and zeros beyond it are trimmed: "0.0#"
    // prints 2 as "2.0" and 1.25 as "1.25".
    const int minFrac = std::max(p.lastZero - p.decimalPos, 0);
    const int fracStart = p.scientific ? p.decimalPos : n.scale;
    for (int j = 0; j < maxFrac; ++j) fracDigits += DigitAt(n, fracStart + j);
    while (static_cast<int>(fracDigits.size()) > minFrac && fracDigits.back() == '0') fracDigits.pop_back();
    // The placeholders before the point take that many digits, and the exponent covers the rest:
    // 12345 with "0.00E+00" has scale 5 and decimalPos 1, giving "1.23E+04". It is read after
    // rounding, which may have raised the scale.
    const int exponent = n.digits.empty() ? 0 : n.scale - p.decimalPos;

    std::string body;
    const int intSize = static_cast<int>(intDigits.size());
    int intPlaceholder = 0, fracPlaceholder = 0;
    bool afterPoint = false, exponentWritten = false;
    auto emitIntDigit = [&](int index) {
        body += intDigits[static_cast<size_t>(index)];
        const int remaining = intSize - 1 - index;
        if (p.grouping && remaining > 0 && remaining % 3 == 0) body += ',';
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        switch (c) {
            case '#':
            case '0':
                if (!afterPoint) {
                    // Aligns integer digits with the placeholders from the right. For 12345 in
                    // "#,##0" the first index is 5 - 4 = 1, so the surplus '1' goes out first. For
                    // 7 in "###" the indexes are -2, -1 and 0, and the negative ones print
                    // nothing.
                    const int index = intPlaceholder + intSize - p.decimalPos;
                    if (intPlaceholder == 0)
                        for (int k = 0; k < index; ++k) emitIntDigit(k);
                    if (index >= 0) emitIntDigit(index);
                    ++intPlaceholder;
                } else {
                    if (fracPlaceholder < static_cast<int>(fracDigits.size()))
                        body += fracDigits[static_cast<size_t>(fracPlaceholder)];
                    ++fracPlaceholder;
                }
                break;
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    // No placeholder before the point: the integer digits still go out here.
                    if (p.decimalPos == 0)
                        for (int k = 0; k < intSize; ++k) emitIntDigit(k);
                    // The point appears only when fraction digits follow, so "0.##" prints 3 as
                    // "3".
                    if (!fracDigits.empty()) body += '.';
                }
                break;
            case ',': break;
            case '\'':
            case '"': {
                const size_t close = s.find(c, i + 1);
                const size_t end = close == std::string_view::npos ? s.size() : close;
                body.append(s.substr(i + 1, end - i - 1));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 < s.size()) body += s[++i];
                break;
            case 'E':
            case 'e': {
                size_t end;
                int minDigits;
                bool plus;
                // Only the first exponent is expanded, matching Analyse, which skips only the
                // first one's zeros.
                if (p.scientific && !exponentWritten && ExponentAt(s, i, end, minDigits, plus)) {
                    AppendExponent(body, c, exponent, minDigits, plus);
                    exponentWritten = true;
                    i = end - 1;
                } else {
                    body += c;
                }
                break;
            }
            default:
                body += c;
                break;
        }
    }
    // The second section supplies its own sign or brackets, so -5 with "0;(0)" prints "(5)". The
    // minus is added only when the first section is used and has produced some text.
    if (n.negative && section == 0 && !body.empty()) out += '-';
    out += body;
}

void AppendNumber(std::string& out, Number n, std::string_view specifier, int bits, uint64_t rawBits) {
    Standard standard;
    if (ParseStandard(specifier, standard)) AppendStandard(out, std::move(n), standard, bits, rawBits);
    else AppendCustom(out, std::move(n), specifier);
}

template <class F>
void AppendFloating(std::string& out, F value, std::string_view specifier) {
    // NaN and the infinities print fixed words whatever the specifier, and an invalid specifier
    // goes unnoticed for them.
    if (std::isnan(value)) {
        out += "NaN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
    } else {
        Number n = FromFloating(value);
        AppendNumber(out, std::move(n), specifier, 64, 0);
    }
}

// Counts UTF-8 characters by skipping continuation bytes, so the two-byte pound sign takes one
// column of an item's width.
size_t CodePoints(std::string_view text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipSpaces(std::string_view fmt, size_t& i) {
    while (i < fmt.size() && fmt[i] == ' ') ++i;
}

int ReadInt(std::string_view fmt, size_t& i, const char* what) {
    if (i >= fmt.size() || !IsDigit(fmt[i])) BadFormat(what);
    int value = 0;
    while (i < fmt.size() && IsDigit(fmt[i])) {
        value = value * 10 + (fmt[i] - '0');
        // The limit applies to indexes and widths alike. Testing after each digit prevents int
        // overflow, and it also bounds the padding one item can add.
        if (value >= 1000000) BadFormat(what);
        ++i;
    }
    return value;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view specifier) const {
    switch (type_) {
        case Type::Signed: {
            // Negates in unsigned arithmetic because the smallest int64_t has no positive
            // counterpart. The original bit pattern is passed separately for X.
            const uint64_t magnitude = i_ < 0 ? 0 - static_cast<uint64_t>(i_) : static_cast<uint64_t>(i_);
            AppendNumber(out, FromUnsigned(magnitude, i_ < 0), specifier, bits_, static_cast<uint64_t>(i_));
            break;
        }
        case Type::Unsigned: AppendNumber(out, FromUnsigned(u_, false), specifier, bits_, u_); break;
        case Type::Float: AppendFloating(out, f_, specifier); break;
        case Type::Double: AppendFloating(out, d_, specifier); break;
        case Type::Bool: out += b_ ? "True" : "False"; break;
        case Type::Char: out += c_; break;
        case Type::Text: out.append(text_); break;
        case Type::Date: out += specifier.empty() ? DateTimeToString(date_) : DateTimeToString(date_, specifier); break;
        // This text was produced when the FormatArg was constructed, so the specifier has no
        // effect on it.
        case Type::Owned: out += owned_; break;
    }
}

namespace detail {

std::string FormatList(std::string_view fmt, const FormatArg* args, int count) {
    std::string out;
    out.reserve(fmt.size() + 16);
    FormatListTo(out, fmt, args, count);
    return out;
}

// Text already appended to out stays there if a later item throws, as items are checked only when
// they are reached.
void FormatListTo(std::string& out, std::string_view fmt, const FormatArg* args, int count) {
    // one item's text; kept per thread so formatting into reused storage allocates nothing
    thread_local std::string t_item;
    thread_local int t_depth = 0;  // an argument's ToString may itself format
    std::string local;
    // Chosen before Depth raises the counter, so the outermost call gets the shared string and a
    // nested call on the same thread gets its own, leaving the outer item's text intact. Depth's
    // destructor lowers the counter on exceptions too.
    std::string& item = t_depth == 0 ? t_item : local;
    struct Depth {
        Depth() { ++t_depth; }
        ~Depth() { --t_depth; }
    } depth;
    // There is no increment here: every branch that continues must advance i itself.
    for (size_t i = 0; i < fmt.size();) {
        const char c = fmt[i];
        if (c == '}') {
            if (i + 1 < fmt.size() && fmt[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat("unexpected '}'");
        }
        if (c != '{') {
            const size_t next = fmt.find_first_of("{}", i);
            const size_t end = next == std::string_view::npos ? fmt.size() : next;
            out.append(fmt.substr(i, end - i));
            i = end;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // Spaces are accepted after the index but not before it, so "{ 0}" throws.
        const int index = ReadInt(fmt, i, "format item needs an index");
        SkipSpaces(fmt, i);
        int width = 0;
        if (i < fmt.size() && fmt[i] == ',') {
            ++i;
            SkipSpaces(fmt, i);
            bool left = false;
            if (i < fmt.size() && fmt[i] == '-') {
                left = true;
                ++i;
            }
            width = ReadInt(fmt, i, "alignment needs a number");
            if (left) width = -width;
            SkipSpaces(fmt, i);
        }
        std::string_view specifier;
        if (i < fmt.size() && fmt[i] == ':') {
            const size_t start = ++i;
            // The specifier ends at the first '}', even one inside a quoted literal of the
            // picture.
            while (i < fmt.size() && fmt[i] != '}') {
                if (fmt[i] == '{') BadFormat("'{' inside a format specifier");
                ++i;
            }
            specifier = fmt.substr(start, i - start);
        }
        if (i >= fmt.size() || fmt[i] != '}') BadFormat("format item is not closed");
        ++i;
        // Format passes a count that leaves out the extra empty argument at the end of its array,
        // so that entry cannot be addressed.
        if (index >= count) BadFormat("index is past the argument list");

        item.clear();
        args[index].AppendTo(item, specifier);
        const size_t length = CodePoints(item);
        const size_t pad = static_cast<size_t>(width < 0 ? -width : width);
        // Width is a minimum: longer text is written whole. A positive width pads on the left and
        // a negative one on the right.
        if (length < pad && width > 0) out.append(pad - length, ' ');
        out += item;
        if (length < pad && width < 0) out.append(pad - length, ' ');
    }
}

}  // namespace detail

std::string ToStringInvariant(double value) {
    std::string out;
    AppendFloating(out, value, "");
    return out;
}

// Separate from the double version because widening changes the shortest text: 0.1f prints "0.1"
// here, but as a double it would print "0.10000000149011612".
std::string ToStringInvariant(float value) {
    std::string out;
    AppendFloating(out, value, "");
    return out;
}

// Working byte by byte is sound for UTF-8, since the bytes of multi-byte characters all lie
// outside the ASCII letter ranges.
std::string ToUpperInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLowerInvariant(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace eng
