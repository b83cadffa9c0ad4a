#pragma once
// Composite formatting for the game's "en-GB" culture: "{0}", "{1,-8}", "{0:N0}",
// "{0:0.00}" and so on, with the same results on every machine whatever its locale.
//
// Numbers: D, N, F, P, C, E, G, R, X and custom pictures ("0.00", "#,##0", "00",
// "0.#;(0.#);zero", "0%", quoted literals, backslash escapes). A double or float
// without a specifier prints the shortest text that reads back as the same value
// (0.1f -> "0.1", 2.0 -> "2", 1e20 -> "1E+20"). Rounding is half away from zero and
// works on that shortest text, so 2.675 with F2 gives "2.68" as a reader expects.
// Texts and bools ignore the specifier; bools print "True" / "False".
// DateTime arguments take date pictures ("dd/MM/yyyy", "HH:mm", "d", "T", ...).
//
// A malformed format (bad index, unbalanced brace, unknown specifier) throws
// std::invalid_argument.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/time/datetime.h"

namespace eng {

class FormatArg {
public:
    enum class Type { Signed, Unsigned, Float, Double, Bool, Char, Text, Date, Owned };

    template <class T>
    FormatArg(const T& value) {  // NOLINT: implicit on purpose, built from Format's arguments
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            type_ = Type::Bool;
            b_ = value;
        } else if constexpr (std::is_same_v<U, char>) {
            type_ = Type::Char;
            c_ = value;
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            type_ = Type::Signed;
            i_ = static_cast<int64_t>(value);
            bits_ = static_cast<int>(sizeof(U) * 8);
        } else if constexpr (std::is_integral_v<U>) {
            type_ = Type::Unsigned;
            u_ = static_cast<uint64_t>(value);
            bits_ = static_cast<int>(sizeof(U) * 8);
        } else if constexpr (std::is_same_v<U, float>) {
            type_ = Type::Float;
            f_ = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            type_ = Type::Double;
            d_ = static_cast<double>(value);
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            type_ = Type::Text;
            text_ = value ? std::string_view(value) : std::string_view();
        } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
            type_ = Type::Text;
            text_ = std::string_view(value);
        } else if constexpr (std::is_same_v<U, DateTime>) {
            type_ = Type::Date;
            date_ = value;
        } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
            type_ = Type::Owned;
            owned_ = value.ToString();
        } else {
            static_assert(sizeof(U) == 0, "this type cannot be passed to eng::Format; convert it to text first");
        }
    }

    Type type() const { return type_; }
    // Appends this argument's text for one format item's specifier.
    void AppendTo(std::string& out, std::string_view specifier) const;

private:
    Type type_ = Type::Text;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        double d_;
        float f_;
        bool b_;
        char c_;
    };
    int bits_ = 64;
    std::string_view text_;
    DateTime date_;
    std::string owned_;
};

namespace detail {
std::string FormatList(std::string_view fmt, const FormatArg* args, int count);
// Appends the text to out, reusing out's storage.
void FormatListTo(std::string& out, std::string_view fmt, const FormatArg* args, int count);
}

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
    return detail::FormatList(fmt, list, static_cast<int>(sizeof...(Args)));
}

// The text a double or float shows without a specifier.
std::string ToStringInvariant(double value);
std::string ToStringInvariant(float value);

// ASCII letters only; other bytes (including UTF-8 sequences) pass through.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);

}  // namespace eng
