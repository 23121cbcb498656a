#pragma once
// The state of one map tile: owned or locked (and then by money or by a rewarded ad), its
// price text and icon, and the three commands of its buttons. Playing sends the map's
// picture over the mode's bus; buying by money or by ad unlocks the map in the player
// record and plays it.
#include <memory>
#include <string>

#include "engine/di/DiContainer.h"
#include "engine/graphics/Texture.h"
#include "engine/util/Reactive.h"
#include "shared/Core/IMediator.h"
#include "world/Destruction/DestructionModeEvent.h"
#include "world/Destruction/DestructionModeItemData.h"
#include "world/Flow/IFlowAds.h"
#include "world/Flow/IFlowAnalytics.h"
#include "shared/Models/UserData.h"

namespace Tessark {

class DestructionModeView;

// The outside services of the tiles; null ones are the ad manager and analytics.
struct DestructionServices {
    IFlowAds* ads = nullptr;
    IFlowAnalytics* analytics = nullptr;
};

class DestructionModeItemViewModel {
public:
    enum class State { Owned = 0, Locked = 1 };
    enum class LockState { LockMoney = 0, LockAds = 1 };
    using Mediator = Core::IMediator<DestructionModeEvent>;
    using Factory = Engine::PlaceholderFactory<DestructionModeItemViewModel, DestructionModeItemDataPtr>;

    // A free map is recorded as owned the first time.
    DestructionModeItemViewModel(DestructionModeItemDataPtr data, Models::UserData& userData, Mediator& mediator,
                                 DestructionModeView* view, DestructionServices services = {});
    DestructionModeItemViewModel(const DestructionModeItemViewModel&) = delete;
    DestructionModeItemViewModel& operator=(const DestructionModeItemViewModel&) = delete;

    Engine::ReactiveCommand<> playCmd;
    Engine::ReactiveCommand<> buyCashCmd;
    Engine::ReactiveCommand<> buyAdsCmd;
    Engine::ReactiveProperty<State> state{State::Locked};
    Engine::ReactiveProperty<LockState> lockState{LockState::LockMoney};
    Engine::ReactiveProperty<std::string> price;
    Engine::ReactiveProperty<std::shared_ptr<Engine::Sprite>> artSprite;

    // Plays whatever the state; the tiles decide which buttons can be pressed.
    void Play();
    void BuyCash();
    void BuyAds();
    void UnlockMap();

    const std::string& Key() const { return m_data->name; }
    const DestructionModeItemData& Data() const { return *m_data; }

    // The price as the shortest decimal text that reads back as the same number.
    static std::string PriceText(float price);

private:
    DestructionModeItemDataPtr m_data;
    Models::UserData* m_userData;
    Mediator* m_mediator;
    DestructionModeView* m_view;
    SdkFlowAds _sdkAds;
    SdkFlowAnalytics _sdkAnalytics;
    IFlowAds* _ads;
    IFlowAnalytics* _analytics;
    Engine::CompositeDisposable _commands;
};

using DestructionModeItemViewModelPtr = std::unique_ptr<DestructionModeItemViewModel>;

}  // namespace Tessark
