#pragma once
// The brush-intensity selector: six buttons that choose the share of brush cells that
// receive material, a toggle that opens and closes their group, and the HUD icon that
// shows the choice. Its group and the HUD's size group are never open together.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "world/GameMode.h"

namespace Tessark::UI {

class GameUI;

class BrushIntensityHandler : public Engine::Component {
public:
    static constexpr std::array<float, 6> DefaultIntensities{1.0f, 0.6f, 0.4f, 0.3f, 0.2f, 0.1f};

    // Scene references: button i chooses entry i; its child 0 is the highlight, its
    // child 1 the icon image the HUD icon copies.
    Engine::UI::Button* _toggleBtn = nullptr;
    std::vector<Engine::UI::Button*> _intensityButtonBuffer;
    Engine::GameObject* _buttonGroup = nullptr;
    Engine::UI::Image* _brushIntensityIconImage = nullptr;
    GameUI* _gameUI = nullptr;

    std::array<float, 6> _intensityArray = DefaultIntensities;
    // The mode the analytics events name; set by the game flow.
    Tessark::GameMode GameMode = Tessark::GameMode::Sandbox;

    float Intensity() const;
    int CurrentIndex() const { return _currentIndex; }
    bool IsDisplay() const { return _isDisplay; }

    // Chooses intensity button index and closes the group.
    void OnBrushSizeClick(int index);
    void DisplayGroup(bool isDisplay);
    void DoToggle();

protected:
    void Awake() override;

private:
    static void SetHighlight(Engine::UI::Button* button, bool isActive);
    int _currentIndex = 0;
    bool _isDisplay = false;
};

}  // namespace Tessark::UI
