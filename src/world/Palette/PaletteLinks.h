#pragma once
// Small bindings between the palette and its neighbours in the gameplay scene: the world
// paints what the palette selects, and the HUD's brush readings reach the palette's
// selection analytics.
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/IPaletteHud.h"
#include "world/Services/IWorldHud.h"

namespace Tessark::UI {

// Subscribes the world's element choice to the palette's selection; returns the id.
int ConnectPaletteToWorld(ElementOptionPanel& panel, PixelWorld& world);

// The palette's view of a HUD that already reports brush size and intensity to the world.
class WorldHudPaletteLink final : public IPaletteHud {
public:
    explicit WorldHudPaletteLink(const IWorldHud& hud) : _hud(&hud) {}
    int BrushSize() const override { return _hud->BrushSize(); }
    float BrushIntensity() const override { return _hud->BrushIntensity(); }

private:
    const IWorldHud* _hud;
};

}  // namespace Tessark::UI
