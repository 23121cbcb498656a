#pragma once
// A page dot under the category bar: large with the active sprite for the shown page,
// small with the inactive sprite for the others.
#include <memory>

#include "engine/ui/UI.h"

namespace Tessark::UI {

class CategoryPageIndicator : public Engine::Component {
public:
    static constexpr float ActiveSize = 33;
    static constexpr float InactiveSize = 20;

    Engine::GameObject* _mainRect = nullptr;
    Engine::UI::Image* _frameImage = nullptr;
    std::shared_ptr<Engine::Sprite> _activeFrame;
    std::shared_ptr<Engine::Sprite> _inactiveFrame;

    void SetActive(bool on) {
        Engine::GameObject& rect = _mainRect ? *_mainRect : gameObject();
        const float size = on ? ActiveSize : InactiveSize;
        rect.rectTransform().sizeDelta = {size, size};
        if (_frameImage) _frameImage->sprite = on ? _activeFrame : _inactiveFrame;
    }
};

}  // namespace Tessark::UI
