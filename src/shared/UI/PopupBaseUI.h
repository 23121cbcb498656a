#pragma once
// The base of the animated popups: showing scales the panel up from nothing and fades the
// group in, hiding does the reverse and deactivates the group's object at the end. Both
// run in real time so that popups still move while the game's time scale is 0. Derived
// popups hook OnShow and OnHide.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace Game::Core::Internals {

class PopupBaseUI : public Tessark::Engine::Component {
public:
    static constexpr float AnimationDuration = 0.2f;

    // Editor data.
    Tessark::Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    Tessark::Engine::GameObject* _mainPanel = nullptr;
    Tessark::Engine::Ease _displayEase = Tessark::Engine::Ease::OutElastic;
    Tessark::Engine::Ease _hideEase = Tessark::Engine::Ease::InBack;

    // A request for the state the popup is already in does nothing at all.
    virtual void Display(bool isDisplay, bool isAnimating);
    virtual void OnShow() {}
    virtual void OnHide() {}

    bool IsDisplay() const { return _isDisplay; }
    void Show(bool animating) { Display(true, animating); }
    void Hide(bool animating) { Display(false, animating); }

protected:
    bool _isDisplay = false;
};

}  // namespace Game::Core::Internals
