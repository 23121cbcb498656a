#pragma once
// What the palette reads from the in-game HUD for its selection analytics: the brush
// size and the brush intensity. The HUD's current-element icon and name are plain scene
// objects handed to the palette directly.
namespace Tessark::UI {

class IPaletteHud {
public:
    virtual ~IPaletteHud() = default;
    // Brush radius in cells.
    virtual int BrushSize() const = 0;
    // The intensity selector's current value.
    virtual float BrushIntensity() const = 0;
};

}  // namespace Tessark::UI
