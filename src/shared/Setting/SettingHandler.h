#pragma once
// The settings panel of the gameplay scene: an open and a close button, a root that is
// active while the panel is shown, and the game's time scale held at 0 meanwhile. It raises
// onDisplay on every show and hide so the game flow can pause the world behind it.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"

namespace Tessark::Models {
class UserData;
}

namespace Project::Scripts::Setting {

class SettingHandler : public Tessark::Engine::Component, public Tessark::Engine::IInjectable {
public:
    // Editor data.
    Tessark::Engine::GameObject* _holder = nullptr;
    Tessark::Engine::UI::Button* openBtn = nullptr;
    Tessark::Engine::UI::Button* closeBtn = nullptr;

    CorvaneSDK::Ads::Core::Event<bool> onDisplay;

    void InjectFrom(Tessark::Engine::DiContainer&) override { Construct(); }
    // The panel under parent: an open button, and hidden behind it the close button, the
    // sound, music and vibration switches and the language drop-down. The buttons are
    // wired; the switches read userData, or the record injected later when it is null.
    static SettingHandler& Create(Tessark::Engine::GameObject& parent, Tessark::Models::UserData* userData = nullptr);

    // Wires the open and close buttons.
    void Construct();

    // Shows or hides without checking the current state: hiding twice runs the hide hooks
    // twice and sets the time scale to 1 both times.
    void Display(bool isDisplay);

    void RegisterAction(std::function<void()> action) { _action = std::move(action); }
    void RegisterOnDisplayAction(std::function<void()> action) { _onDisplayAction = std::move(action); }
    void RegisterOnHideAction(std::function<void()> action) { _onHideAction = std::move(action); }
    void ClearAllRegister() {
        _onDisplayAction = nullptr;
        _onHideAction = nullptr;
    }
    void ClearAction() { _action = nullptr; }

private:
    std::function<void()> _action;
    std::function<void()> _onDisplayAction;
    std::function<void()> _onHideAction;
    bool _wired = false;
};

}  // namespace Project::Scripts::Setting
