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

// A cell's two colours: the visible one and its heat glow.
struct CellPicture {
    Color32 colour;
    Color32 glow;
};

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
    // The visible colour and the heat glow of a cell whose material id, clamped into the
    // table, is `id` and whose material glows above `glowLimit` (0: never): what Execute
    // writes for it.
    [[gnu::always_inline]] inline CellPicture Picture(const Pixel& c, int id, float glowLimit) const;
    // Whether that picture is the cell's own colour and no glow: it neither glows nor is
    // charged, as most cells.
    [[gnu::always_inline]] static inline bool Plain(const Pixel& c, float glowLimit) {
        return !(glowLimit > 0.0f && c.temperature / glowLimit > 0.2f) && !(c.electricCharge > 0.0f);
    }
    // The same for a cell that is not plain.
    CellPicture GlowingOrChargedPicture(const Pixel& c, int id, float glowLimit) const;
    // The glow limits of every material of a table.
    static std::vector<float> GlowLimits(const PixelFactory& pixelFactory);
    // The melting point above which a material glows, or 0 when it never glows.
    static float GlowLimit(const PixelFactory& pixelFactory, int materialId);
    // The glow of a cell at `ratio` of its material's glow limit, above 0.2.
    static Color32 Glow(float ratio);
    // The colour of a charged cell whose own colour is `colour`.
    Color32 ChargedColour(Color32 colour, int materialId) const;
    // color2 laid over color1, in single precision, channels truncated.
    static Color32 BlendColors(Color32 color1, Color32 color2);
};

CellPicture WriteColorJob::Picture(const Pixel& c, int id, float glowLimit) const {
    if (Plain(c, glowLimit)) [[likely]]
        return {c.GetColor(), NoGlow};
    return GlowingOrChargedPicture(c, id, glowLimit);
}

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
