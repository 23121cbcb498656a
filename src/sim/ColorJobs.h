#pragma once
// The colour pass: every cell becomes its visible colour and its heat-glow colour, or in
// the thermal view a false colour on a logarithmic temperature scale. The scheduler's group
// shows a charged cell in its material's conduct colour; the intro world's group keeps the
// cell's own colour for such materials and blends yellow over all others.
#include <cstdint>
#include <vector>

#include "sim/Pixel.h"
#include "sim/PixelFactory.h"

namespace Tessark::Simulator {

// The glow of a cell that is not hot: white, fully transparent.
inline constexpr Color32 NoGlow{255, 255, 255, 0};

struct WriteColorJob {
    const Pixel* Buffer = nullptr;
    Color32* TextureBuffer = nullptr;
    Color32* HeatGlowTextureBuffer = nullptr;
    PixelFactory pixelFactory;
    // The intro world's rule for charged cells.
    bool introWorld = false;
    // Optional, per material id: the melting point above which the material glows, or 0
    // when it never glows (GlowLimits); without it the table is consulted per cell.
    const float* glowLimits = nullptr;

    void Execute(int index) const;
    // The glow limits of every material of a table.
    static std::vector<float> GlowLimits(const PixelFactory& pixelFactory);
    // color2 laid over color1, in single precision, channels truncated.
    static Color32 BlendColors(Color32 color1, Color32 color2);
};

struct WriteThermalColorJob {
    const Pixel* Buffer = nullptr;
    Color32* TextureBuffer = nullptr;
    Color32* HeatGlowTextureBuffer = nullptr;
    PixelFactory pixelFactory;

    void Execute(int index) const;
    // The hue 0 .. 225 (degrees) that the thermal view gives a temperature.
    static int ThermalHue(float temperature);
};

}  // namespace Tessark::Simulator
