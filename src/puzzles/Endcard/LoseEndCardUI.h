#pragma once
// The widgets of the lose card: its root, the group that fades it in, and the replay and
// home buttons.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class LoseEndCardUI : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.3f;

    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    Engine::UI::Button* replayBtn = nullptr;
    Engine::UI::Button* homeBtn = nullptr;

    // Alpha to 0, root on or off, then a fade of the alpha to 1 (also when hiding).
    void Display(bool isDisplay);
    bool IsDisplay() const { return _contentHolder && _contentHolder->activeSelf(); }

    // A hidden card with its widgets under parent.
    static LoseEndCardUI& Create(Engine::GameObject& parent, std::string name = "LoseEndCard");
};

}  // namespace Tessark::UI
