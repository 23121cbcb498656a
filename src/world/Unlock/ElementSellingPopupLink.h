#pragma once
// Lets the palette open the unlock popup: it turns a palette item into what the popup
// shows and, when the popup reports an unlock, hands the palette its own item back,
// found again by asset name. The link must not outlive the popup it is given.
#include <map>
#include <string>

#include "world/Palette/IElementSellingPopup.h"
#include "world/Unlock/ElementSellingPopupUI.h"

namespace Tessark::UI {

class ElementSellingPopupLink final : public IElementSellingPopup {
public:
    explicit ElementSellingPopupLink(ElementSellingPopupUI& popup);
    ~ElementSellingPopupLink() override;
    ElementSellingPopupLink(const ElementSellingPopupLink&) = delete;
    ElementSellingPopupLink& operator=(const ElementSellingPopupLink&) = delete;

    void InitView(const Data::ElementItemPtr& item) override;

    static ElementSellingItem ToSellingItem(const Data::ElementShopItemSO& item);

private:
    ElementSellingPopupUI& _popup;
    int _subscription = 0;
    std::weak_ptr<int> _popupLifetime;
    // Every item shown, so that a reward arriving after another item was opened still
    // reports the item it was asked for.
    std::map<std::string, Data::ElementItemPtr, std::less<>> _shown;
};

}  // namespace Tessark::UI
