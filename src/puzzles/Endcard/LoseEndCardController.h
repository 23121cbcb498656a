#pragma once
// The lose card of a puzzle level: it offers a replay or the way home and hands either
// choice to the game flow as a request; it loads nothing itself.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "puzzles/Endcard/LoseEndCardUI.h"
#include "sdk/Core/Event.h"
#include "shared/Models/UserData.h"

namespace Tessark::Endcard {

class LoseEndCardController : public Engine::Component, public Engine::IInjectable {
public:
    // Editor data.
    UI::LoseEndCardUI* _ui = nullptr;

    CorvaneSDK::Ads::Core::Event<> onRestartLevelRequest;
    CorvaneSDK::Ads::Core::Event<> onReturnHomeRequest;

    void InjectFrom(Engine::DiContainer& container) override;
    // Keeps the record and attaches the card's buttons (once).
    void Construct(Models::UserData& userData);
    void InitEndCard(int currentLevel);
    void OnRestartClick();
    void OnReturnHomeClick();

    int CurrentLevelIndex() const { return _currentLevelIndex; }

private:
    Models::UserData* _userData = nullptr;
    int32_t _currentLevelIndex = 0;
    bool _buttonsWired = false;
};

}  // namespace Tessark::Endcard
