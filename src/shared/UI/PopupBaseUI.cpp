/*
 * Display carries out both directions: it drops running tweens, calls the hook, and then animates
 * or sets the end state directly. Scale belongs to the main panel, while alpha and activity belong
 * to the canvas group's object.
 */
#include "shared/UI/PopupBaseUI.h"

#include "engine/Log.h"

namespace Game::Core::Internals {

using namespace Tessark::Engine;

void PopupBaseUI::Display(bool isDisplay, bool isAnimating) {
    if (isDisplay == _isDisplay) return;
    _isDisplay = isDisplay;
    if (!_canvasGroup || !_mainPanel) {
        Log::Error("PopupBaseUI on " + gameObject().name() + " has no canvas group or main panel");
        return;
    }
    UI::CanvasGroup* group = _canvasGroup;
    GameObject* groupObject = &group->gameObject();
    RectTransform& panel = _mainPanel->rectTransform();
    // Without this, a hide still fading would complete during a new show and deactivate the popup.
    Tweens::Kill(group);
    Tweens::Kill(&panel);

    if (isDisplay) {
        // Cleared before activation, so the popup does not appear at full size first.
        group->alpha = 0;
        panel.localScale = {0, 0, 0};
        groupObject->SetActive(true);
        OnShow();
        if (isAnimating) {
            Tweens::DOScale(*_mainPanel, 1.f, AnimationDuration)->SetEase(_displayEase).SetUpdate(true);
            UI::DOFade(*group, 1.f, AnimationDuration)->SetUpdate(true);
        } else {
            panel.localScale = {1, 1, 1};
            group->alpha = 1;
        }
        return;
    }

    // Runs while the group's object has not yet been deactivated by this hide, with or without
    // animation.
    OnHide();
    if (isAnimating) {
        Tweens::DOScale(*_mainPanel, 0.f, AnimationDuration)->SetEase(_hideEase).SetUpdate(true);
        UI::DOFade(*group, 0.f, AnimationDuration)->SetUpdate(true).OnComplete([groupObject] {
            groupObject->SetActive(false);
        });
    } else {
        panel.localScale = {0, 0, 0};
        group->alpha = 0;
        groupObject->SetActive(false);
    }
}

}  // namespace Game::Core::Internals
