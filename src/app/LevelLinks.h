/*
 * Adapts the element panel and the game UI to the interfaces the puzzle levels call. Calls pass
 * straight through; what is added here is null checks, conversion of element records to the
 * panel's own type and an optional around item views. Lockable buttons are copied out of the
 * component when a link is constructed, so the scene must have assigned them by then, while other
 * members are read afresh on each call. Pointers returned for lockable buttons point into the link
 * itself and die with it.
 */
#pragma once
// The puzzle levels' views of the palette and the HUD: thin links from the levels'
// interfaces to the scene's real components, which must outlive them.
#include <vector>

#include "puzzles/Levels/ILevelHud.h"
#include "puzzles/Levels/ILevelPalette.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/LockableButton.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPanel.h"

namespace Tessark::App {

class LockableButtonLink final : public Puzzles::ILockableButton {
public:
    // A null button is accepted: SetLock then does nothing and button() returns null.
    explicit LockableButtonLink(UI::LockableButton* button) : _button(button) {}
    void SetLock(bool isLock) override {
        if (_button) _button->SetLock(isLock);
    }
    Engine::UI::Button* button() override { return _button ? _button->button : nullptr; }

private:
    UI::LockableButton* _button;
};

class LevelPaletteLink final : public Puzzles::ILevelPalette {
public:
    explicit LevelPaletteLink(UI::ElementOptionPanel& panel)
        : _panel(&panel), _clearAll(panel.clearAllBtn), _erase(panel.eraseBtn), _gyro(panel.gyroGravityBtn) {}

    Puzzles::ILockableButton* clearAllBtn() override { return &_clearAll; }
    Puzzles::ILockableButton* eraseBtn() override { return &_erase; }
    Puzzles::ILockableButton* gyroGravityBtn() override { return &_gyro; }
    Engine::UI::Button* openBtn() override { return _panel->openBtn; }
    void ShowAllOnly() override { _panel->ShowAllOnly(); }
    void UpdateElementsView() override { _panel->UpdateElementsView(); }
    void ShowOnlyElements(const std::set<int>& materialIds) override { _panel->ShowOnlyElements(materialIds); }
    void ShowOnlyElements(std::span<const ElementData> elements) override {
        // The two record types are distinct, so each entry is rebuilt by position: icon, create
        // id, spout id. The vector is freed on return, so the panel may use the span only during
        // the call.
        std::vector<UI::ElementOptionPanel::ElementData> data;
        data.reserve(elements.size());
        for (const auto& e : elements) data.push_back({e.icon, e.elementCreateId, e.spoutSpawnId});
        _panel->ShowOnlyElements(std::span<const UI::ElementOptionPanel::ElementData>(data));
    }
    void ShowOnlyElements(std::span<const Simulator::PixelMaterialId> materialIds) override {
        _panel->ShowOnlyElements(materialIds);
    }
    void ShowAllElements() override { _panel->ShowAllElements(); }
    void SetCreateMaterial(Simulator::PixelMaterialId id) override { _panel->SetCreateMaterial(id); }
    void SetCreateMaterial(Simulator::PixelMaterialId id, Simulator::PixelMaterialId spoutElement) override {
        _panel->SetCreateMaterial(id, spoutElement);
    }
    Engine::UI::ScrollRect* CurrentScrollView() override { return _panel->CurrentScrollView(); }
    std::optional<Puzzles::LevelElementView> GetElementView(Simulator::PixelMaterialId id) override {
        return View(_panel->GetElementView(id));
    }
    std::optional<Puzzles::LevelElementView> GetSpoutElementView(Simulator::PixelMaterialId spoutId) override {
        return View(_panel->GetSpoutElementView(spoutId));
    }

private:
    // Turns a null item view into nullopt, which callers must test for; a found view gives the
    // address of its game object, valid only while that object lives.
    static std::optional<Puzzles::LevelElementView> View(UI::ElementItemView* view) {
        if (!view) return std::nullopt;
        return Puzzles::LevelElementView{&view->gameObject(), view->mainBtn};
    }
    UI::ElementOptionPanel* _panel;
    LockableButtonLink _clearAll, _erase, _gyro;
};

class LevelHudLink final : public Puzzles::ILevelHud {
public:
    explicit LevelHudLink(UI::GameUI& gameUI) : _ui(&gameUI), _pause(gameUI.pauseBtn) {}
    Puzzles::ILockableButton* pauseBtn() override { return &_pause; }
    Engine::UI::Text* puzzleText() override { return _ui->puzzleText; }
    Util::ScaleInOutDuration* puzzleTextScaleInOut() override { return _ui->puzzleTextScaleInOut; }
    // gameObject() cannot be called through a null pointer, so a missing button is passed on as
    // null.
    Engine::GameObject* skipLevelPuzzle2Btn() override {
        return _ui->skipLevelPuzzle2Btn ? &_ui->skipLevelPuzzle2Btn->gameObject() : nullptr;
    }
    // Either the canvas or its camera may be absent; both cases reach the caller as null.
    const Engine::Camera* canvasWorldCamera() const override { return _ui->canvas ? _ui->canvas->worldCamera : nullptr; }

private:
    UI::GameUI* _ui;
    LockableButtonLink _pause;
};

}  // namespace Tessark::App
