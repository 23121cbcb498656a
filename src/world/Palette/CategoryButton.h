#pragma once
// A tab of the palette's category bar: its category, its page index and a frame that
// shows the active or the inactive sprite.
#include <memory>

#include "engine/ui/UI.h"
#include "world/Palette/Category.h"

namespace Tessark::UI {

class CategoryButton : public Engine::Component {
public:
    UI::Category Category = UI::Category::All;
    Engine::GameObject* _rectTransform = nullptr;
    Engine::UI::Image* _frameImage = nullptr;
    std::shared_ptr<Engine::Sprite> _activeFrameSprite;
    std::shared_ptr<Engine::Sprite> _inactiveFrameSprite;
    Engine::UI::Button* mainBtn = nullptr;
    int index = 0;

    void SetActive(bool on) {
        if (_frameImage) _frameImage->sprite = on ? _activeFrameSprite : _inactiveFrameSprite;
    }
    Engine::RectTransform& RectTransform() const {
        return _rectTransform ? _rectTransform->rectTransform() : gameObject().rectTransform();
    }
    // Width and height of its rectangle in canvas units.
    Engine::Vector2 GetRectSize() const {
        return Engine::UI::CanvasRect(_rectTransform ? *_rectTransform : gameObject()).size();
    }
};

}  // namespace Tessark::UI
