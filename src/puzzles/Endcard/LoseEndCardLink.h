#pragma once
// The game flow's view of the lose card: opening it and lending it the card's two requests.
#include "puzzles/Endcard/LoseEndCardController.h"
#include "world/Flow/ILoseEndCardController.h"

namespace Tessark::Endcard {

class LoseEndCardLink final : public ILoseEndCardController {
public:
    explicit LoseEndCardLink(LoseEndCardController& card) : _card(&card) {}
    void InitEndCard(int levelIndex) override { _card->InitEndCard(levelIndex); }
    CorvaneSDK::Ads::Core::Event<>& onRestartLevelRequest() override { return _card->onRestartLevelRequest; }
    CorvaneSDK::Ads::Core::Event<>& onReturnHomeRequest() override { return _card->onReturnHomeRequest; }

private:
    LoseEndCardController* _card;
};

}  // namespace Tessark::Endcard
