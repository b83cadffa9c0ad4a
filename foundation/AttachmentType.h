#pragma once
// The three kinds of part a character can wear. The names enter the stored selection keys
// ("...: Current Tail"), so they never change.
#include <array>
#include <optional>
#include <string_view>

namespace Vantrel::GameEngine {

enum class AttachmentType { Tail = 0, Saddle = 1, Mane = 2 };

inline constexpr int kAttachmentTypeCount = 3;
inline constexpr std::array<AttachmentType, kAttachmentTypeCount> kAttachmentTypes{
    AttachmentType::Tail, AttachmentType::Saddle, AttachmentType::Mane};

std::string_view AttachmentTypeName(AttachmentType type);
std::optional<AttachmentType> AttachmentTypeFromName(std::string_view name);

}  // namespace Vantrel::GameEngine
