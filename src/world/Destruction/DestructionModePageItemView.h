#pragma once
// One map tile: the icon, the owned and locked groups (the locked one with either the ads
// or the buy group) and the price, bound to its view model's properties; its three buttons
// run the view model's commands. Rebinding drops the earlier subscriptions.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "world/Destruction/DestructionModeItemViewModel.h"

namespace Tessark {

class DestructionModePageItemView : public Engine::Cloneable<DestructionModePageItemView> {
public:
    Engine::UI::Image* _iconImage = nullptr;
    Engine::GameObject* _ownedGroup = nullptr;
    Engine::GameObject* _lockedGroup = nullptr;
    Engine::GameObject* _adsGroup = nullptr;
    Engine::GameObject* _buyGroup = nullptr;
    Engine::UI::Text* _priceText = nullptr;
    Engine::UI::Button* mainBtn = nullptr;
    Engine::UI::Button* adBtn = nullptr;
    Engine::UI::Button* buyBtn = nullptr;

    DestructionModePageItemView() = default;
    // A copy finds its own parts again (ResolveParts); bindings are never copied.
    DestructionModePageItemView(const DestructionModePageItemView& other) : Cloneable(other) {}

    // Finds the parts by their child names, as the template made by CreateTemplate has them.
    void ResolveParts();
    void Binding(DestructionModeItemViewModel& vm);
    void ShowOwnedGroup();
    void ShowLockedGroup();
    void ShowAdsGroup();
    void ShowBuyGroup();

    // An inactive tile template under parent.
    static Engine::GameObject& CreateTemplate(Engine::GameObject& parent);

protected:
    void OnDestroy() override {
        m_bindings.Clear();
        _listeners.clear();
    }

private:
    void Listen(Engine::UI::Button* button, std::function<void()> action);
    Engine::CompositeDisposable m_bindings;
    // Button listeners are removed only on a rebind, while the buttons surely exist; a tile
    // being destroyed takes its buttons with it.
    std::vector<std::pair<Engine::UI::Button*, int>> _listeners;
};

}  // namespace Tessark
