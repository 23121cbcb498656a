#pragma once
// What the palette needs of the element unlock popup: open it for a locked item, and
// hear back once money or a rewarded ad has unlocked that item (the popup adds it to the
// owned items itself; the palette then selects it and closes).
#include "sdk/Core/Event.h"
#include "world/Palette/PaletteContent.h"

namespace Tessark::UI {

class IElementSellingPopup {
public:
    virtual ~IElementSellingPopup() = default;
    // Fill and show the popup for a locked item.
    virtual void InitView(const Data::ElementItemPtr& item) = 0;
    // Raised by the popup with the item it unlocked.
    CorvaneSDK::Ads::Core::Event<const Data::ElementItemPtr&> onFinishBuyingItem;
};

}  // namespace Tessark::UI
