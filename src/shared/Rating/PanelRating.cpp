/*
 * Drives the popup from opening to outcome: a star press starts I_Choose, which paints the stars
 * and enables the Rate button, and a confirmation starts I_Rate, which either opens the feedback
 * step or asks InAppReview and then hides the popup. The rated state is kept twice, in the store
 * for the static queries and in UserData for the player record, which is not saved here. Show and
 * Hide work as a pair around the time scale and the world pause.
 */
#include "shared/Rating/PanelRating.h"

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "shared/Rating/InAppReview.h"

using namespace Tessark;
using Engine::CancellationToken;
using Engine::TimeKind;

Engine::SaveFileStore& PanelRating::Store() { return _store ? *_store : Engine::SaveFileStore::Default(); }

bool PanelRating::IsCallShowRate() { return Store().Load<bool>(IsCallShowRateKey, false); }
bool PanelRating::IsRated() { return Store().Load<bool>(IsRatedKey, false); }

void PanelRating::InjectFrom(Engine::DiContainer& container) {
    _diContainer = &container;
    auto* userData = container.TryResolve<Models::UserData>();
    auto* world = container.TryResolve<IWorldPause>();
    // With either binding missing, neither pointer is changed; the null checks elsewhere let the
    // popup work without them.
    if (!userData || !world) {
        Engine::Log::Error("PanelRating: UserData or the world pause is not bound");
        return;
    }
    Construct(*userData, *world);
}

void PanelRating::Construct(Models::UserData& userData, IWorldPause& pixelWorld) {
    _userData = &userData;
    _pixelWorld = &pixelWorld;
}

void PanelRating::Awake() {
    // k is captured by value, so each button reports its own index; empty places in the array are
    // skipped.
    for (int k = 0; k < static_cast<int>(_btnArray.size()); ++k)
        if (_btnArray[static_cast<size_t>(k)]) _btnArray[static_cast<size_t>(k)]->onClick.AddListener([this, k] { OnChooseStar(k); });
    if (_btnRate) _btnRate->onClick.AddListener([this] { OnRate(); });
    if (_btnLater) _btnLater->onClick.AddListener([this] { Hide(); });
    if (_btnNever) _btnNever->onClick.AddListener([this] { OnNever(); });
    if (_btnNoThanks) _btnNoThanks->onClick.AddListener([this] { OnNoThanks(); });
    if (_btnGiveFeedback) _btnGiveFeedback->onClick.AddListener([this] { OnNoThanks(); });
}

void PanelRating::Show() {
    gameObject().SetActive(true);
    if (_userData) _userData->IsCalledShowRate = true;
    Engine::Time::SetTimeScale(0);
    if (_pixelWorld) {
        // Read before the pause is set; read afterwards, it would be true each time and Hide would
        // leave the world paused.
        _isPauseGameAlready = _pixelWorld->GetUniversalPause();
        _pixelWorld->SetUniversalPause(true);
    }
    OnShow();
}

void PanelRating::Hide() {
    gameObject().SetActive(false);
    Engine::Time::SetTimeScale(1);
    if (_pixelWorld && !_isPauseGameAlready) _pixelWorld->SetUniversalPause(false);
}

void PanelRating::OnShow() {
    for (int i = 0; i < static_cast<int>(_btnArray.size()); ++i) SetStar(i, false);
    // _rateCount still holds the choice from an earlier showing, so Rate stays disabled until
    // I_Choose has run for a new one.
    if (_btnRate) _btnRate->interactable = false;
    if (_step1) _step1->SetActive(true);
    if (_step2) _step2->SetActive(false);
}

void PanelRating::SetStar(int index, bool gold) {
    auto* btn = _btnArray[static_cast<size_t>(index)];
    if (!btn) return;
    if (auto* image = btn->GetComponent<Engine::UI::Image>()) image->sprite = gold ? _goldStar : _silverStar;
}

void PanelRating::OnChooseStar(int star) {
    if (star < 0 || star > 4) {
        Engine::Log::Error("PanelRating: no star " + std::to_string(star));
        return;
    }
    _rateCount = star;
    StartRoutine([this](CancellationToken t) { return I_Choose(t); });
}

Engine::Task<void> PanelRating::I_Choose(CancellationToken token) {
    for (int i = 0; i < static_cast<int>(_btnArray.size()); ++i) SetStar(i, false);
    // Inclusive because _rateCount is an index: 2 paints three stars, 0.1 s apart. The wait needs
    // real time, since Show has set the time scale to 0 and a scaled delay would not end.
    for (int i = 0; i <= _rateCount; ++i) {
        SetStar(i, true);
        co_await Engine::Delay(0.1f, TimeKind::Real, token);
    }
    if (_btnRate) _btnRate->interactable = true;
    // Index 4 is the fifth star; with the option on, it confirms by itself and takes the same two
    // steps as OnRate.
    if (_isForceRateWhenSelect5Star && _rateCount == 4) {
        RateForUs(4);
        MarkRated();
    }
}

void PanelRating::RateForUs(int rateCount) {
    StartRoutine([this, rateCount](CancellationToken t) { return I_Rate(rateCount, t); });
}

void PanelRating::MarkRated() {
    Store().Save(IsRatedKey, true);
    if (_userData) _userData->IsRate = true;
}

// Low scores are marked as rated too, so reaching the feedback step already stops
// ShowIfSatisfiedCondition from asking again.
void PanelRating::OnRate() {
    RateForUs(_rateCount);
    MarkRated();
}

Engine::Task<void> PanelRating::I_Rate(int rateCount, CancellationToken token) {
    // Indices 0 to 2 are one to three stars; the popup then stays open, with time still stopped,
    // until a feedback button hides it.
    if (rateCount <= 2) {
        if (_step1) _step1->SetActive(false);
        if (_step2) _step2->SetActive(true);
        co_return;
    }
    if (auto* review = InAppReview::Instance()) review->StartRequestReview();
    else Engine::Log::Error("PanelRating: no InAppReview in the scene; the review is skipped");
    // Index 3 waits 0.8 s and index 4 waits 0.9 s; Hide follows without waiting for the review's
    // result.
    co_await Engine::Delay(static_cast<float>(rateCount) * 0.1f + 0.5f, TimeKind::Real, token);
    Hide();
}

void PanelRating::OnNever() {
    if (_userData) {
        _userData->IsRate = true;
        _userData->IsCalledShowRate = true;
        _userData->IsCalledShowRateSecondTime = true;
    }
    Store().Save(IsRatedKey, true);
    Hide();
}

void PanelRating::OnNoThanks() {
    Store().Save(IsRatedKey, true);
    Hide();
}

// True means the popup is due, not that it is open: with isShowImmediate false, the caller has to
// call Show. The first flag is saved even when the game is already rated.
bool PanelRating::ShowIfSatisfiedCondition(bool isShowImmediate) {
    Store().Save(IsCallShowRateKey, true);
    if (IsRated()) return false;
    if (!isShowImmediate) return true;
    Show();
    return true;
}
