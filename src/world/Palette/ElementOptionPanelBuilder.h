#pragma once
// Builds the palette's scene objects in code from its content: the panel's root and
// holder, a search header with the close button, the All page, one scrolling grid page
// per category and the search-results page, the category bar with one tab and one dot
// per page, and the button template. The HUD's own objects are handed in.
#include <memory>

#include "engine/core/GameObject.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/PaletteContent.h"

namespace Tessark::UI {

// The HUD objects the palette drives; any may stay null.
struct PaletteHudParts {
    Engine::UI::Button* openBtn = nullptr;
    Engine::UI::Image* createElementIconImage = nullptr;
    Engine::UI::Text* createElementNameText = nullptr;
    Engine::GameObject* eraseBtnActiveFrame = nullptr;
    LockableButton* gyroGravityBtn = nullptr;
    Engine::UI::Image* gyroGravityIconImage = nullptr;
    std::shared_ptr<Engine::Sprite> gyroGravityOnSprite;
    std::shared_ptr<Engine::Sprite> gyroGravityOffSprite;
    std::shared_ptr<Engine::Sprite> eraseIconSprite;
    LockableButton* clearAllBtn = nullptr;
    LockableButton* eraseBtn = nullptr;
};

class ElementOptionPanelBuilder {
public:
    static constexpr float HeaderHeight = 160;
    static constexpr Engine::Vector2 ButtonSize{200, 240};

    // The palette's own HUD controls on the toolbar: the open button showing the current
    // element's icon and name, and the erase, clear-all and tilt-gravity buttons with
    // their lock overlays. For scenes whose HUD does not bring its own.
    static PaletteHudParts BuildHudParts(Engine::GameObject& toolbar);

    // The panel on a new child of parent, hidden, not yet constructed: the caller injects
    // the services, sets the popup and calls Construct.
    static ElementOptionPanel& Build(Engine::GameObject& parent, const Data::PaletteContent& content,
                                     const PaletteHudParts& hud = {});
};

}  // namespace Tessark::UI
