#pragma once
// What the game flow needs of the win card: opening it for a level and its two requests.
#include "sdk/Core/Event.h"

namespace Tessark {

class IWinEndCardController {
public:
    virtual ~IWinEndCardController() = default;
    virtual void InitEndCard(int levelIndex) = 0;
    virtual CorvaneSDK::Ads::Core::Event<>& onNextLevelRequest() = 0;
    virtual CorvaneSDK::Ads::Core::Event<>& onReturnHomeRequest() = 0;
};

}  // namespace Tessark
