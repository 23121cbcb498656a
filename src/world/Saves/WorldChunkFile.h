#pragma once
// The text of one world chunk file: a compact JSON object {"chunks": [...]} whose array
// holds the cells of 32 columns row by row from the bottom row up, each cell an object of
// the 29 cell fields by name in declaration order. Parsing checks every field's kind and
// range, so a damaged file is refused as a whole instead of putting bad cells in a world.
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Pixel.h"

namespace Tessark::WorldSaves {

inline constexpr int ChunkWidth = 32;

// The file text of cells already in file order (row by row, 32 per row).
std::string SerializeChunk(std::span<const Simulator::Pixel> cells);

// The cells of a chunk file in file order; the error names what is wrong. The cell count
// must be a whole number of 32-cell rows.
std::expected<std::vector<Simulator::Pixel>, std::string> ParseChunk(std::string_view text);

}  // namespace Tessark::WorldSaves
