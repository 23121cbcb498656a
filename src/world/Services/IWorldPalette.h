#pragma once
// What the world's eraser and clear-all answers need of the element palette: its mode,
// marking the eraser and closing. The stand-in is a sandbox palette that is never shown.
#include "world/GameMode.h"

namespace Tessark {

class IWorldPalette {
public:
    virtual ~IWorldPalette() = default;
    virtual GameMode Mode() const = 0;
    virtual void SetEraseElement() = 0;
    virtual void Display(bool isDisplay) = 0;
};

class HiddenWorldPalette final : public IWorldPalette {
public:
    GameMode mode = GameMode::Sandbox;
    bool eraserMarked = false;
    int closes = 0;
    GameMode Mode() const override { return mode; }
    void SetEraseElement() override { eraserMarked = true; }
    void Display(bool isDisplay) override {
        if (!isDisplay) ++closes;
    }
};

}  // namespace Tessark
