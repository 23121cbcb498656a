#pragma once
// A yes/no question of the HUD (return home, clear all, replay). Yes and no hide the popup
// and then raise onConfirm with the answer; the close button, where the popup has one,
// only hides it and answers nothing.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"

namespace Tessark::UI {

class ConfirmPopup : public Engine::Component {
public:
    // Scene references; the close button may be absent.
    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::Button* _yesBtn = nullptr;
    Engine::UI::Button* _noBtn = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;

    CorvaneSDK::Ads::Core::Event<bool> onConfirm;

    void Display(bool isDisplay);
    bool IsDisplayed() const { return _contentHolder && _contentHolder->activeSelf(); }
    // Hides the popup, then raises onConfirm(isConfirm).
    void DoConfirm(bool isConfirm);

    // A hidden popup with a dimmer, the question (a word key) and yes, no and close
    // buttons under parent.
    static ConfirmPopup& Create(Engine::GameObject& parent, std::string name, std::string questionKey);

protected:
    void Awake() override;

private:
    bool _wired = false;
};

}  // namespace Tessark::UI
