#pragma once
// What the game flow needs of the level page: building its tiles, its selection event,
// showing it and marking levels completed or active.
#include "sdk/Core/Event.h"

namespace Tessark {

class ILevelOptionPage {
public:
    virtual ~ILevelOptionPage() = default;
    virtual void PopulateViews(int levelCount, int unlockedLevel) = 0;
    // Raised with the chosen level index, after the page's own interstitial.
    virtual CorvaneSDK::Ads::Core::Event<int>& onLevelSelect() = 0;
    virtual void Display(bool isDisplay) = 0;
    virtual void SetCompleteLevel(int index) = 0;
    virtual void SetActiveLevel(int index) = 0;
};

}  // namespace Tessark
