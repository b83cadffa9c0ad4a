/*
 * Converts between attachment types and their names through one table, indexed by the enum's
 * value, so its order must follow the enum.
 */
#include "foundation/AttachmentType.h"

namespace Vantrel::GameEngine {

namespace {
constexpr std::array<std::string_view, kAttachmentTypeCount> kNames{"Tail", "Saddle", "Mane"};
}

std::string_view AttachmentTypeName(AttachmentType type) {
    auto i = static_cast<size_t>(type);
    // A value outside the table, negative ones included after the unsigned cast, gives an empty
    // name.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<AttachmentType> AttachmentTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AttachmentType>(i);
    return std::nullopt;
}

}  // namespace Vantrel::GameEngine
