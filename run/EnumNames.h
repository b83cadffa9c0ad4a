#pragma once
// Name tables for the enumerations the level files store by member name. A name matches only
// when it is spelled exactly as the member (letter case counts), so a designer's typo is caught
// rather than read as some other member.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace Vantrel::GameEngine {

template <class E, size_t N>
struct EnumNames {
    std::array<std::pair<E, std::string_view>, N> entries;

    constexpr std::string_view NameOf(E value) const {
        for (const auto& [v, name] : entries)
            if (v == value) return name;
        return {};
    }
    constexpr bool TryParse(std::string_view name, E& out) const {
        for (const auto& [v, n] : entries)
            if (n == name) {
                out = v;
                return true;
            }
        return false;
    }
    constexpr size_t size() const { return N; }
};

}  // namespace Vantrel::GameEngine
