#pragma once
// The text of one world chunk file: a compact JSON object {"chunks": [...]} whose array
// holds the cells of 32 columns row by row from the bottom row up, each cell an object of
// the 29 cell fields by name in declaration order. Parsing checks every field's kind and
// range, so a damaged file is refused as a whole instead of putting bad cells in a world.
#include <cstdint>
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

// Rows a chunk may hold (the tallest world); a chunk file is refused unread past the size
// of that many rows of the widest cells.
inline constexpr int MaxChunkRows = 4096;
inline constexpr uintmax_t MaxChunkFileBytes = static_cast<uintmax_t>(MaxChunkRows) * ChunkWidth * 640;

// The cells of a chunk file in file order; the error names what is wrong. The cell count
// must be a whole number of 32-cell rows, at most MaxChunkRows of them.
std::expected<std::vector<Simulator::Pixel>, std::string> ParseChunk(std::string_view text);

// Brings every field of a loaded cell into the range the simulation can hold: counters
// not negative, a spout, egg, seed or cloner material a known one (or a height below
// that), a tornado no stronger than merging makes one, finite and bounded floats, 0/1
// flags, never a border cell inside the grid. Cells the game wrote stay as they were.
void ClampToSimulation(Simulator::Pixel& cell, int materialCount);
inline constexpr int MaxTornadoStrength = 90;
inline constexpr float MinTemperature = -1000.0f;
inline constexpr float MaxTemperature = 1.0e6f;
inline constexpr float MaxCharge = 1.0e6f;

}  // namespace Tessark::WorldSaves
