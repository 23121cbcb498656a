#pragma once
// A button the banner layout keeps in the scenes; its click does nothing.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Project::Scripts::GameUtil {

class CollapDetectButton : public Tessark::Engine::Component {
public:
    Tessark::Engine::UI::Button* _button = nullptr;
    void DetectBannerSize() {}

protected:
    void Awake() override {
        if (_button) _button->onClick.AddListener([this] { DetectBannerSize(); });
    }
};

}  // namespace Project::Scripts::GameUtil
