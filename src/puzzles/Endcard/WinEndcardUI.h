#pragma once
// The widgets of the win card: its root, the group that fades it in and blocks touches
// while coins fly, the reward fly-in it pays through, and its three buttons (next level,
// bonus after a rewarded ad, home) with the text of the bonus amount.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "shared/Rewards/MoneyParticleHandler.h"

namespace Tessark::UI {

class MoneyBonusIndicator;

class WinEndcardUI : public Engine::Component {
public:
    static constexpr float FadeSeconds = 0.3f;

    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    Util::MoneyParticleHandler* moneyParticleHandler = nullptr;
    Engine::UI::Button* nextLevelBtn = nullptr;
    Engine::UI::Button* rewardBtn = nullptr;
    Engine::UI::Text* rewardText = nullptr;
    Engine::UI::Button* returnHomeBtn = nullptr;

    // Alpha to 0, root on or off, then a fade of the alpha to 1 (also when hiding).
    void Display(bool isDisplay);
    bool IsDisplay() const { return _contentHolder && _contentHolder->activeSelf(); }

    // A hidden card with its widgets and a bonus bar with its needle under parent; the
    // needle component is returned through bonusIndicator.
    static WinEndcardUI& Create(Engine::GameObject& parent, Util::MoneyParticleHandler* handler,
                                MoneyBonusIndicator** bonusIndicator, std::string name = "WinEndCard");
};

}  // namespace Tessark::UI
