#pragma once
// The five-star rating popup. While shown it stops game time and pauses the world (unless
// the world was paused already). Four or five stars and confirm, or five stars alone, start
// the store's in-app review and close the popup shortly after; one to three stars lead to a
// feedback step. Its waits and the star animation run in real time.
#include <array>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/graphics/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "shared/Models/UserData.h"
#include "shared/Services/IWorldPause.h"

class PanelRating : public Tessark::Engine::Component, public Tessark::Engine::IInjectable {
public:
    static constexpr const char* IsCallShowRateKey = "PanelRating_IsCallShowRate";
    static constexpr const char* IsRatedKey = "PanelRating_IsRated";

    // Editor data.
    bool _isForceRateWhenSelect5Star = true;
    Tessark::Engine::GameObject* _step1 = nullptr;
    Tessark::Engine::GameObject* _step2 = nullptr;
    std::array<Tessark::Engine::UI::Button*, 5> _btnArray{};
    std::shared_ptr<Tessark::Engine::Sprite> _goldStar;
    std::shared_ptr<Tessark::Engine::Sprite> _silverStar;
    Tessark::Engine::UI::Button* _btnRate = nullptr;
    Tessark::Engine::UI::Button* _btnLater = nullptr;
    Tessark::Engine::UI::Button* _btnNever = nullptr;
    Tessark::Engine::UI::Button* _btnNoThanks = nullptr;
    Tessark::Engine::UI::Button* _btnGiveFeedback = nullptr;

    void InjectFrom(Tessark::Engine::DiContainer& container) override;
    void Construct(Tessark::Models::UserData& userData, Tessark::IWorldPause& pixelWorld);

    static bool IsCallShowRate();
    static bool IsRated();
    // The store of the two flags; null restores the default save-file store.
    static void SetStore(Tessark::Engine::SaveFileStore* store) { _store = store; }

    void Show();
    void Hide();
    void OnShow();
    // Star k (0 for the first, 4 for the fifth) chosen.
    void OnChooseStar(int star);
    // Confirms with a given star index.
    void RateForUs(int rateCount);
    Tessark::Engine::Task<void> I_Choose(Tessark::Engine::CancellationToken token);
    Tessark::Engine::Task<void> I_Rate(int rateCount, Tessark::Engine::CancellationToken token);
    bool ShowIfSatisfiedCondition(bool isShowImmediate);

    // A hidden popup under parent: the star step (title, five stars, rate, later, never),
    // the feedback step (give feedback, no thanks) and both star sprites. Construct or
    // injection is still needed before Show.
    static PanelRating& Create(Tessark::Engine::GameObject& parent, std::string name = "PanelRating");

    int RateCount() const { return _rateCount; }

protected:
    void Awake() override;

private:
    static Tessark::Engine::SaveFileStore& Store();
    void SetStar(int index, bool gold);
    void MarkRated();
    void OnRate();
    void OnNever();
    void OnNoThanks();

    int32_t _rateCount = 0;
    bool _isPauseGameAlready = false;
    Tessark::Engine::DiContainer* _diContainer = nullptr;
    Tessark::Models::UserData* _userData = nullptr;
    Tessark::IWorldPause* _pixelWorld = nullptr;
    static inline Tessark::Engine::SaveFileStore* _store = nullptr;
};
