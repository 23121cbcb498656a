#pragma once
// What the game flow needs of a yes/no popup: showing it and its answer, raised after it
// hides. Its close button hides it without an answer.
#include "sdk/Core/Event.h"

namespace Tessark {

class IConfirmPopup {
public:
    virtual ~IConfirmPopup() = default;
    virtual void Display(bool isDisplay) = 0;
    virtual CorvaneSDK::Ads::Core::Event<bool>& onConfirm() = 0;
};

}  // namespace Tessark
