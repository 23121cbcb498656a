#pragma once
// The areas that the tornado, earthquake and tsunami sweep in one step: which columns a row
// of the tornado's funnel and shaking covers, the earthquake's ellipse and the tsunami's
// block. Kept apart from the kernels so the shapes can be checked on their own.
#include <cmath>

namespace Tessark::Simulator::DisasterShapes {

// Funnel row i of a tornado core at column x has 2i + 2 positions, a = -i - 0.5 .. i + 0.5;
// position m (0-based) lies in column round(x + a / 2). Quarter values only, so the rounding
// never meets a half.
inline int TornadoFunnelColumn(int x, int i, int m) {
    const double a = -static_cast<double>(i) - 0.5 + static_cast<double>(m);
    return static_cast<int>(std::nearbyint(static_cast<double>(x) + a / 2.0));
}

// Shaking position k (-h .. h) lies in column round(x + k / 2), halves away from zero.
inline int TornadoShakeColumn(int x, int k) {
    return static_cast<int>(std::round(static_cast<float>(x) + static_cast<float>(k) / 2.0f));
}

// Whether offset (j, i) lies inside the earthquake's ellipse of half-width g and half-height
// b. With b = 0 the row term is 0 / 0, which is not a number, and the row is let through.
inline bool EarthquakeCovers(int i, int j, int b, int g) {
    const float rowTerm = static_cast<float>(i * i) / static_cast<float>(b * b);
    const float columnTerm = static_cast<float>(j * j) / static_cast<float>(g * g);
    return !(rowTerm + columnTerm > 1.0f);
}

// The tsunami's block at radius g: g OR 1 columns from x - floor(g / 2).
inline int TsunamiFirstColumn(int x, int g) { return x - g / 2; }
inline int TsunamiWidth(int g) { return g | 1; }

}  // namespace Tessark::Simulator::DisasterShapes
