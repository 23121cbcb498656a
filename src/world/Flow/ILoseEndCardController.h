#pragma once
// What the game flow needs of the lose card: opening it for a level and its two requests.
#include "sdk/Core/Event.h"

namespace Tessark {

class ILoseEndCardController {
public:
    virtual ~ILoseEndCardController() = default;
    virtual void InitEndCard(int levelIndex) = 0;
    virtual CorvaneSDK::Ads::Core::Event<>& onRestartLevelRequest() = 0;
    virtual CorvaneSDK::Ads::Core::Event<>& onReturnHomeRequest() = 0;
};

}  // namespace Tessark
