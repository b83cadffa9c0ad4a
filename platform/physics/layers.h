#pragma once
// The project's physics layers and tags, and layer masks over them.
//
// Layer numbers are fixed: authored models and the runner's masks are written against them, so
// a number never changes meaning. Names are what model files may use instead of numbers.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace eng {

namespace layers {
inline constexpr int Default = 0;
inline constexpr int UI = 9;
inline constexpr int SlideStart = 11;
inline constexpr int Breakable = 13;
inline constexpr int Walkable = 14;
inline constexpr int Slidable = 15;
inline constexpr int Spring = 16;
inline constexpr int Ramp = 17;
inline constexpr int GrindSide = 18;
inline constexpr int Grind = 19;
inline constexpr int Coin = 22;
inline constexpr int RampStart = 23;
inline constexpr int kCount = 32;

// "Walkable" -> 14; -1 for a name no layer has.
int FromName(std::string_view name);
// 14 -> "Walkable"; empty for an unnamed or out-of-range layer.
std::string_view Name(int layer);
}  // namespace layers

// The tags models and scene objects use. Tags are free text on objects; this list lets loaders
// catch a misspelt tag, which would otherwise silently disable a track object.
std::span<const std::string_view> KnownTags();
bool IsKnownTag(std::string_view tag);

// A set of layers, one bit per layer.
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}

    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask Only(std::initializer_list<int> ls) {
        uint32_t b = 0;
        for (int l : ls)
            if (l >= 0 && l < layers::kCount) b |= 1u << l;
        return LayerMask(b);
    }
    static constexpr LayerMask AllExcept(std::initializer_list<int> ls) { return LayerMask(~Only(ls).bits); }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < layers::kCount && ((bits >> layer) & 1u) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace eng
