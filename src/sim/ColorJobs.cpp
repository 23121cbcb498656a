/*
 * Two jobs turn simulation cells into picture data: each Execute reads one cell of Buffer and
 * writes the same index of the colour and the glow texture. WriteColorJob shows the cell's own
 * colour, altered by electric charge, with a glow that depends on heat. WriteThermalColorJob
 * replaces the colour by a temperature scale and writes no glow.
 */
#include "sim/ColorJobs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessark::Simulator {

namespace {

// A result of 0 means that the material does not glow. The temperature must lie above 400, so
// exactly 400 still gives 0.
float GlowLimitOf(const PixelFactory& f, const PixelMaterial& m) {
    const bool glows = (m.state == PixelState::Solid || m.state == PixelState::Powder) &&
                       !f.HotStateResults(m.id).empty() && m.upperAggregateTemperature > 400.0f;
    return glows ? m.upperAggregateTemperature : 0.0f;
}

}  // namespace

float WriteColorJob::GlowLimit(const PixelFactory& f, int materialId) { return GlowLimitOf(f, f.Material(materialId)); }

// The limits follow the order of MaterialMap, but Execute looks them up by material id, so that
// order must match the ids. An invalid factory gives an empty list.
std::vector<float> WriteColorJob::GlowLimits(const PixelFactory& pixelFactory) {
    std::vector<float> limits;
    if (!pixelFactory.IsValid()) return limits;
    for (const PixelMaterial& m : pixelFactory.MaterialMap()) limits.push_back(GlowLimitOf(pixelFactory, m));
    return limits;
}

// Callers pass ratios above 0.2, which keeps v positive. A ratio of 0.7 gives v = 0.5, hence hue
// 30 degrees and alpha 0.5; from 1.05 on the alpha stays at 0.85 while the hue still rises.
Color32 WriteColorJob::Glow(float ratio) {
    const float v = ratio - 0.2f;
    return PixelFactory::HSLToColor32(v * 60.0f / 360.0f, 1.0f, 0.5f, std::min(v, 0.85f));
}

// A material without a conducting colour gets a half-transparent yellow laid over it. One that has
// such a colour takes it, except in the intro world, where it keeps its own.
Color32 WriteColorJob::ChargedColour(Color32 colour, int materialId) const {
    const Color32* conduct = PixelFactory::ColorOnConductElectric(materialId);
    if (conduct == nullptr) return BlendColors(colour, {255, 255, 0, 127});
    return introWorld ? colour : *conduct;
}

CellPicture WriteColorJob::GlowingOrChargedPicture(const Pixel& c, int id, float glowLimit) const {
    CellPicture picture{c.GetColor(), NoGlow};
    if (glowLimit > 0.0f) {
        const float ratio = c.temperature / glowLimit;
        if (ratio > 0.2f) picture.glow = Glow(ratio);
    }
    if (c.electricCharge > 0.0f) picture.colour = ChargedColour(picture.colour, id);
    return picture;
}

void WriteColorJob::Execute(int index) const {
    const Pixel& c = Buffer[index];
    // An id out of range is drawn as the nearest valid one. The factory must hold at least one
    // element, since clamp needs an upper bound not below the lower.
    const int id = std::clamp(c.materialId, 0, pixelFactory.TotalElement() - 1);
    const CellPicture picture =
        Picture(c, id, glowLimits != nullptr ? glowLimits[id] : GlowLimit(pixelFactory, id));
    TextureBuffer[index] = picture.colour;
    HeatGlowTextureBuffer[index] = picture.glow;
}

// Lays color2 over color1, weighting the channels by color2's alpha alone. Yellow {255, 255, 0,
// 127} over an opaque grey of 100 gives 127 + 50.2 = 177 for red and green, 50 for blue, and alpha
// 255.
Color32 WriteColorJob::BlendColors(Color32 color1, Color32 color2) {
    const float a2 = static_cast<float>(color2.a) / 255.0f;
    const float a1 = static_cast<float>(color1.a) / 255.0f;
    auto ch = [a2](uint8_t over, uint8_t under) {
        const float v = static_cast<float>(over) * a2 + static_cast<float>(under) * (1.0f - a2);
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    const float alpha = (a1 + a2 * (1.0f - a1)) * 255.0f;
    return {ch(color2.r, color1.r), ch(color2.g, color1.g), ch(color2.b, color1.b),
            static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f))};
}

int WriteThermalColorJob::ThermalHue(float temperature) {
    // A temperature that is not a number reads as the hottest, as the integer rounding of
    // the engine would take it; everything else follows the scale.
    if (std::isnan(temperature)) return 0;
    const float t = std::clamp(temperature, -50.0f, 6000.0f) + 50.0f;
    if (t == 0.0f) return 225;
    // The hue falls with the logarithm of t: 225 at t = 1, 75 at t = 100 and 0 at t = 1000, which
    // are temperatures of -49, 50 and 950. Values beyond either end are clamped.
    const float hue = std::log(t) / -6.9077554f * 225.0f + 225.0f;
    const float rounded = std::nearbyint(std::clamp(hue, 0.0f, 225.0f));
    return static_cast<int>(rounded);
}

void WriteThermalColorJob::Execute(int index) const {
    // The scale has 226 hues; their colours are made once.
    static const std::array<Color32, 226> scale = [] {
        std::array<Color32, 226> colors{};
        for (int hue = 0; hue < 226; ++hue)
            colors[static_cast<size_t>(hue)] = PixelFactory::HSLToColor32(static_cast<float>(hue) / 360.0f, 1.0f, 0.5f, 1.0f);
        return colors;
    }();
    const Pixel& c = Buffer[index];
    Color32 color = c.GetColor();
    // ThermalHue stays within 0 to 225 even for NaN, so the index always fits the table. Cells
    // without a value keep their own colour.
    if (c.hasValue != 0) color = scale[static_cast<size_t>(ThermalHue(c.temperature))];
    TextureBuffer[index] = color;
    // Written for each cell, so that no glow from the other job remains in the texture.
    HeatGlowTextureBuffer[index] = NoGlow;
}

}  // namespace Tessark::Simulator
