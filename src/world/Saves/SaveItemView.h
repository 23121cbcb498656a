#pragma once
// One tile of the save-slot panel: the slot's thumbnail, its name and the save, load and
// delete buttons, of which the tile's state shows either the save button or the other two.
// The tile owns the thumbnail texture it shows.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class SaveItemView : public Engine::Component {
public:
    enum class State { LoadState = 0, SaveState = 1 };

    // Tinted over a tile that has no thumbnail.
    static constexpr Engine::Color PlaceholderColor{0.14509805f, 0.1764706f, 0.21568628f, 1};

    Engine::UI::Button* saveBtn = nullptr;
    Engine::UI::Button* loadBtn = nullptr;
    Engine::UI::Button* deleteBtn = nullptr;
    Engine::UI::Image* iconImage = nullptr;
    Engine::UI::Text* nameText = nullptr;

    void SwitchState(State state);
    // Drops the texture held before; none shows the placeholder colour.
    void SetIconTexture(std::shared_ptr<Engine::Texture2D> texture);
    const std::shared_ptr<Engine::Texture2D>& ArtTexture() const { return _iconTexture; }
    State CurrentState() const { return _state; }

    // A tile with its widgets under parent.
    static SaveItemView& Create(Engine::GameObject& parent, std::string name);

private:
    std::shared_ptr<Engine::Texture2D> _iconTexture;
    State _state = State::SaveState;
};

// A component holding one thumbnail image, with no behaviour.
class LoadItemView : public Engine::Component {
public:
    Engine::UI::Image* iconImg = nullptr;
};

}  // namespace Tessark::UI
