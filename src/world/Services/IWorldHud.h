#pragma once
// What the world reads from and tells the in-game HUD: brush size and intensity, the
// toolbar and banner heights that size and place the world, whether the pointer is over
// the interface, and the pause, thermal-view and clear-all controls. The stand-in is a
// HUD of fixed values with no toolbar and no banner.
#include "engine/input/Input.h"

namespace Tessark {

class IWorldHud {
public:
    virtual ~IWorldHud() = default;
    // Brush radius in cells (6, 4, 3, 2, 1 or 0).
    virtual int BrushSize() const = 0;
    // Share of the disc kept per frame (1.0, 0.6, 0.4, 0.3, 0.2 or 0.1).
    virtual float BrushIntensity() const = 0;
    // The bottom toolbar and the top banner, in cells of the world.
    virtual int GetBottomGroupHeight() const = 0;
    virtual int GetBannerTopHeight() const = 0;
    // The top of the toolbar in screen pixels, and the safe-area height minus the banner.
    virtual float GetBottomGroupHeightSP() const = 0;
    virtual float GetSafeHeightSP() const = 0;
    virtual bool IsPointerOverUIElement() const = 0;
    // Paused shows the play view of the pause button, running its pause view.
    virtual void SetPauseButtonView(bool paused) = 0;
    virtual void SetThermalViewButtonActive(bool active) = 0;
    virtual void ShowClearAllConfirmPopup() = 0;
};

class FixedWorldHud final : public IWorldHud {
public:
    int brushSize = 2;
    float brushIntensity = 1.0f;
    int bottomCells = 0, topCells = 0;
    bool pointerOverUI = false;
    bool pauseView = false, thermalButton = false;
    int confirmPopups = 0;

    int BrushSize() const override { return brushSize; }
    float BrushIntensity() const override { return brushIntensity; }
    int GetBottomGroupHeight() const override { return bottomCells; }
    int GetBannerTopHeight() const override { return topCells; }
    float GetBottomGroupHeightSP() const override {
        return static_cast<float>(bottomCells) * static_cast<float>(Engine::Screen::width()) / 192.0f;
    }
    float GetSafeHeightSP() const override {
        const Engine::Rect safe = Engine::Screen::safeArea();
        return safe.height - static_cast<float>(topCells) * static_cast<float>(Engine::Screen::width()) / 192.0f;
    }
    bool IsPointerOverUIElement() const override { return pointerOverUI; }
    void SetPauseButtonView(bool paused) override { pauseView = paused; }
    void SetThermalViewButtonActive(bool active) override { thermalButton = active; }
    void ShowClearAllConfirmPopup() override { ++confirmPopups; }
};

}  // namespace Tessark
