#pragma once
// Facts about picture resources that code needs without drawing them.
#include <optional>
#include <string_view>

#include "platform/core/math.h"

namespace eng {

// Width and height in pixels of the PNG picture at a resource path, read from its header; none
// when there is no such resource or it is not a PNG.
std::optional<Vector2> PictureSize(std::string_view path);

}  // namespace eng
