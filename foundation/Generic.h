#pragma once
// The values of an enumeration. C++ cannot list an enum's members by itself, so an enumeration
// that is iterated declares them once next to its definition:
//
//   template <> struct EnumValueList<NotificationType> {
//       static constexpr NotificationType values[] = {NotificationType::Daily, ...};
//   };
#include <algorithm>
#include <type_traits>
#include <vector>

namespace Vantrel::GameEngine {

template <class T>
struct EnumValueList;

class Generic {
public:
    // A new list of every value of T, in ascending order of value.
    template <class T>
    static std::vector<T> GetEnumValues() {
        static_assert(std::is_enum_v<T>);
        std::vector<T> out(std::begin(EnumValueList<T>::values), std::end(EnumValueList<T>::values));
        std::sort(out.begin(), out.end(), [](T a, T b) {
            using U = std::underlying_type_t<T>;
            return static_cast<U>(a) < static_cast<U>(b);
        });
        return out;
    }
};

}  // namespace Vantrel::GameEngine
