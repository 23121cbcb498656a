/*
 * Holds the logic of one map tile. The constructor derives the starting state from the player
 * record and connects the three commands to Play, BuyCash and BuyAds. Both purchases end in
 * UnlockMap followed by Play.
 */
#include "world/Destruction/DestructionModeItemViewModel.h"

#include <charconv>

#include "shared/UI/FadeInAndOutUI.h"
#include "world/Destruction/DestructionModeView.h"

namespace Tessark {

// _ads and _analytics may point at this object's own members, which is valid because the class
// can't be copied or moved.
DestructionModeItemViewModel::DestructionModeItemViewModel(DestructionModeItemDataPtr data, Models::UserData& userData,
                                                           Mediator& mediator, DestructionModeView* view,
                                                           DestructionServices services)
    : m_data(std::move(data)),
      m_userData(&userData),
      m_mediator(&mediator),
      m_view(view),
      _ads(services.ads ? services.ads : &_sdkAds),
      _analytics(services.analytics ? services.analytics : &_sdkAnalytics) {
    if (m_userData->HasOwnedDestructionMap(Key(), m_data->IsFreeByDefault())) {
        state.SetValue(State::Owned);
    } else {
        state.SetValue(State::Locked);
        // isLock wins over the price. For an owned map lockState keeps its initial value and means
        // nothing.
        lockState.SetValue(m_data->isLock ? LockState::LockAds : LockState::LockMoney);
    }
    price.SetValue(PriceText(m_data->price));
    artSprite.SetValue(m_data->iconSpr);
    _commands.Add(playCmd.Subscribe([this](const Engine::Unit&) { Play(); }));
    _commands.Add(buyCashCmd.Subscribe([this](const Engine::Unit&) { BuyCash(); }));
    _commands.Add(buyAdsCmd.Subscribe([this](const Engine::Unit&) { BuyAds(); }));
}

std::string DestructionModeItemViewModel::PriceText(float price) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is cut at result.ptr; 2.5 gives "2.5".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, price);
    return std::string(buffer, result.ptr);
}

void DestructionModeItemViewModel::Play() {
    PlayDestructionMapEvent event;
    event.MapTexture = m_data->mapTexture;
    m_mediator->SendEvent(event);
    // The maps panel gives the screen to the map it started.
    if (m_view) m_view->Display(false);
    // The type comes from the map's data, not from how it was obtained: an owned map priced 50
    // still reports "coins".
    const char* type = m_data->isLock ? "ads" : (m_data->price > 0 ? "coins" : "free");
    _analytics->LogEvent("destruction_select_item", {{"name", Key()}, {"type", type}});
}

void DestructionModeItemViewModel::BuyCash() {
    const double cost = m_data->price;
    // Having exactly the price is enough. Otherwise nothing changes apart from the optional
    // notice.
    if (m_userData->money >= cost) {
        m_userData->AddMoney(-cost, true);
        UnlockMap();
        Play();
        return;
    }
    if (m_view && m_view->notEnoughMoneyScaleIn) m_view->notEnoughMoneyScaleIn->Play(0.25f, 1.f);
}

void DestructionModeItemViewModel::BuyAds() {
    // The callback captures this, so the view model must still exist when it runs; until then the
    // map stays locked.
    _ads->ShowReward("DestructionUnlock", Key(), [this] {
        UnlockMap();
        Play();
    });
}

void DestructionModeItemViewModel::UnlockMap() {
    // The record is updated before the state, so observers of the state already find the map
    // owned.
    m_userData->SetDestructionMapUnlock(Key());
    state.SetValue(State::Owned);
}

}  // namespace Tessark
