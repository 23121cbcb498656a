/*
 * Connects the palette and the popup in both directions. On the way in, an item is remembered
 * under its name and passed to the popup as a plain value copy; on the way back, the name in the
 * finish event finds the remembered pointer, which is raised in the link's own event.
 */
#include "world/Unlock/ElementSellingPopupLink.h"

#include "engine/Log.h"

namespace Tessark::UI {

ElementSellingPopupLink::ElementSellingPopupLink(ElementSellingPopupUI& popup)
    : _popup(popup), _popupLifetime(popup.Lifetime()) {
    // The handler captures this, so the destructor has to remove it while the popup still exists.
    _subscription = _popup.onFinishBuyingItem.Subscribe([this](const ElementSellingItem& sold) {
        auto it = _shown.find(sold.name);
        if (it == _shown.end()) {
            Engine::Log::Error("Unlock popup reported an item it was never given: " + sold.name);
            return;
        }
        // The pointer is copied because a listener may call InitView, which can overwrite this
        // very map entry during the event.
        const Data::ElementItemPtr item = it->second;
        onFinishBuyingItem.Invoke(item);
    });
}

// The popup may already be gone when its scene is unloaded; its events went with it.
ElementSellingPopupLink::~ElementSellingPopupLink() {
    if (!_popupLifetime.expired()) _popup.onFinishBuyingItem.Unsubscribe(_subscription);
}

ElementSellingItem ElementSellingPopupLink::ToSellingItem(const Data::ElementShopItemSO& item) {
    ElementSellingItem s;
    s.name = item.name;
    s.icon = item.icon;
    s.elementCreateId = item.elementCreateId;
    s.spoutSpawnId = item.spoutSpawnId;
    s.languageKey = item.languageKey;
    s.price = item.price;
    return s;
}

void ElementSellingPopupLink::InitView(const Data::ElementItemPtr& item) {
    if (!item) {
        Engine::Log::Error("Unlock popup asked to show no item");
        return;
    }
    // The item is recorded before the popup shows it, so a finish event can find it. A later item
    // with the same name replaces the earlier one.
    _shown[item->name] = item;
    _popup.InitView(ToSellingItem(*item));
}

}  // namespace Tessark::UI
