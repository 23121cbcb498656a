#pragma once
// The animated on/off switches of the settings panel. A click slides the knob and the fill
// to the other side over 0.25 s of real time (they move while the game is paused) and only
// then flips the stored setting; a click during the slide is ignored, and a switch closed
// mid-slide keeps its old setting. Each switch reads and writes one setting of the record.
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "shared/Models/UserData.h"

class ToggleBase : public Tessark::Engine::Component {
public:
    static constexpr float AnimationSeconds = 0.25f;

    // Editor data.
    float _rectWidth = 100;
    Tessark::Engine::GameObject* _rectHandle = nullptr;
    Tessark::Engine::UI::Image* _imgToggleFill = nullptr;
    Tessark::Engine::UI::Button* _btn = nullptr;
    Tessark::Engine::UI::Image* _handleImage = nullptr;
    std::shared_ptr<Tessark::Engine::Sprite> _handleOnSprite;
    std::shared_ptr<Tessark::Engine::Sprite> _handleOffSprite;

    // The knob's x for off and on, set when the switch wakes.
    float leftBorder = 0;
    float rightBorder = 0;

    void OnToggleClick();
    virtual bool IsOn() const = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    bool IsAnimating() const { return _isAnimating; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillTweens();
    bool _isAnimating = false;
};

// Base of the three switches: each works on the injected player record.
class UserDataToggle : public ToggleBase, public Tessark::Engine::IInjectable {
public:
    void Construct(Tessark::Models::UserData& userData) { _userData = &userData; }
    void InjectFrom(Tessark::Engine::DiContainer& container) override;

protected:
    Tessark::Models::UserData* _userData = nullptr;
};

class SoundToggle : public UserDataToggle {
public:
    bool IsOn() const override { return _userData && _userData->Sound() > 0; }
    void TurnOn() override;
    void TurnOff() override;
};

namespace Project::Scripts::Setting {

class ToggleMusic : public UserDataToggle {
public:
    bool IsOn() const override { return _userData && _userData->Music() > 0; }
    void TurnOn() override;
    void TurnOff() override;
};

class ToggleVibrate : public UserDataToggle {
public:
    bool IsOn() const override { return _userData && _userData->Vibrate() > 0; }
    void TurnOn() override;
    void TurnOff() override;
};

}  // namespace Project::Scripts::Setting
