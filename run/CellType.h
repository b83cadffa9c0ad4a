#pragma once
// The kind of cell a tile makes; decides the cell's model.
#include "run/EnumNames.h"

namespace Vantrel::GameEngine {

enum class CellType { StartTile = 0, Run = 1, CrossRoad = 2, AreaTransition = 3, CoinBurst = 4 };

inline constexpr EnumNames<CellType, 5> kCellTypeNames{{{
    {CellType::StartTile, "StartTile"},
    {CellType::Run, "Run"},
    {CellType::CrossRoad, "CrossRoad"},
    {CellType::AreaTransition, "AreaTransition"},
    {CellType::CoinBurst, "CoinBurst"},
}}};

constexpr std::string_view NameOf(CellType v) { return kCellTypeNames.NameOf(v); }
constexpr bool TryParseName(std::string_view name, CellType& out) { return kCellTypeNames.TryParse(name, out); }

}  // namespace Vantrel::GameEngine
