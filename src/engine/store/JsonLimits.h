#pragma once
// Limits on JSON read from outside files. nlohmann parses nesting of any depth, but writing
// such a value back out recurses once per level and its indentation grows with the square
// of the depth, so text nested deeper than any file of the game needs is refused first.
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tessark::Engine {

inline constexpr int MaxJsonDepth = 64;

// True when arrays and objects in the text nest deeper than maxDepth (strings skipped).
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = MaxJsonDepth);
// json::parse(text, nullptr, false), but a discarded value for text that nests too deep.
nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth = MaxJsonDepth);

}  // namespace Tessark::Engine
