#pragma once
// The game flow's view of the win card: opening it and lending it the card's two requests.
#include "puzzles/Endcard/WinEndCardController.h"
#include "world/Flow/IWinEndCardController.h"

namespace Tessark::Endcard {

class WinEndCardLink final : public IWinEndCardController {
public:
    explicit WinEndCardLink(WinEndCardController& card) : _card(&card) {}
    void InitEndCard(int levelIndex) override { _card->InitEndCard(levelIndex); }
    CorvaneSDK::Ads::Core::Event<>& onNextLevelRequest() override { return _card->onNextLevelRequest; }
    CorvaneSDK::Ads::Core::Event<>& onReturnHomeRequest() override { return _card->onReturnHomeRequest; }

private:
    WinEndCardController* _card;
};

}  // namespace Tessark::Endcard
