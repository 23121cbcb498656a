/*
 * Draws a slot by weight and scrolls the row until that slot rests at the centre. The scroll state
 * is one number, _offset: the tween or MoveToItem writes it, and Update turns it into wrapped
 * positions and scales each frame. Start numbers the slots and launches the set-up, which supplies
 * the canvas half width that TargetOffset and UpdateView rely on.
 */
#include "meta/Spin/DailySpinHandler.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace Spins {

using namespace Tessark::Engine;

// Rounds down rather than toward zero, so a negative offset still lands inside the loop:
// Nfmod(-100, 2112) gives 2012, where fmod would give -100.
float DailySpinHandler::Nfmod(float a, float b) { return a - std::floor(a / b) * b; }

UI::Canvas* DailySpinHandler::RootCanvas() {
    if (!_rootCanvas) _rootCanvas = gameObject().GetComponentInParent<UI::Canvas>();
    return _rootCanvas;
}

float DailySpinHandler::TargetOffset(int k) const {
    const float w = _elementSize.x;
    const float loop = Loop();
    if (!(loop > 0)) return 0;
    // c is how far slot k's centre lies right of the canvas centre at offset 0. With width 240,
    // spacing 24, 8 slots, half width 540 and k = 2 it is 120 + 528 - 540 = 108, and the result is
    // -6336 - 108 = -6444. UpdateView then gets x = 660, a slot centre of 540.
    const float c = w / 2 + Pitch() * static_cast<float>(k) - _halfCanvasWidth;
    return -3 * loop - Nfmod(c, loop);
}

void DailySpinHandler::Start() {
    for (size_t i = 0; i < _elements.size(); ++i)
        if (_elements[i]) _elements[i]->index = static_cast<int32_t>(i);
    StartRoutine([this](CancellationToken token) { return SetUpRoutine(token); });
}

Task<void> DailySpinHandler::SetUpRoutine(CancellationToken token) {
    auto endOfFrame = EndOfFrame(token);
    // The canvas width is read only after the frame ends; by then Start has numbered the slots, so
    // the shuffle cannot alter those numbers.
    co_await endOfFrame;
    if (auto* canvas = RootCanvas()) _halfCanvasWidth = canvas->CanvasSize().x / 2;
    else Log::Error("DailySpinHandler on " + gameObject().name() + " is under no canvas");
    const int n = static_cast<int>(_elements.size());
    if (_shuffleElement)
        for (int k = n - 1; k >= 1; --k) std::swap(_elements[static_cast<size_t>(k)], _elements[static_cast<size_t>(Rng().Range(0, n))]);
    const float w = _elementSize.x;
    if (_contentHolder) _contentHolder->rectTransform().sizeDelta.x = Pitch() * static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        DailySpinElement* slot = _elements[static_cast<size_t>(i)];
        if (!slot) continue;
        RectTransform& rt = slot->gameObject().rectTransform();
        rt.sizeDelta = _elementSize;
        rt.anchoredPosition.x = w + Pitch() * static_cast<float>(i);
    }
    MoveToItem(_startIndex);
    _setUp = true;
}

void DailySpinHandler::Update() { UpdateView(); }

void DailySpinHandler::UpdateView() {
    const float loop = Loop();
    if (!(loop > 0)) return;
    const float w = _elementSize.x;
    for (size_t i = 0; i < _elements.size(); ++i) {
        DailySpinElement* slot = _elements[i];
        if (!slot) continue;
        // x is the slot's right edge. Wrapping that edge lets a slot slide fully out on the left
        // before it reappears on the right.
        const float x = Nfmod(_offset + w + Pitch() * static_cast<float>(i), loop);
        const float d = std::fabs(_halfCanvasWidth - (x - w / 2));
        // The growth falls linearly over one slot width: with 0.25 and width 240, a slot 120 off
        // centre gets 1.125.
        slot->ScaleVisual(d < w ? 1 + _scaleMiddle * (1 - d / w) : 1);
        RectTransform& rt = slot->gameObject().rectTransform();
        rt.anchoredPosition.x = x - w;
        rt.sizeDelta = _elementSize;
    }
}

void DailySpinHandler::MoveToItem(int index) { _offset = TargetOffset(index); }

void DailySpinHandler::DoMoveToItem(int index, std::function<void()> callback) {
    const int n = static_cast<int>(_elements.size());
    if (index < 0 || index >= n) return;
    // The prize event goes out before the caller's callback, so the payout starts before the
    // caller unlocks.
    auto complete = [this, index, callback = std::move(callback)] {
        std::vector<DailySpinElement::Reward> prize;
        if (auto* slot = _elements[static_cast<size_t>(index)]) prize = slot->rewards;
        onCompleteSpin.Invoke(prize);
        if (callback) callback();
    };
    if (_offsetTweener) _offsetTweener->Kill();
    if (!(Loop() > 0)) {
        // Nothing to scroll; the drawn prize is still paid and the caller still hears of it.
        Log::Error("DailySpinHandler on " + gameObject().name() + " has slots of no width");
        complete();
        return;
    }
    // Whole loops are dropped without changing the picture. The target lies three to four loops
    // below zero, so the row travels more than two loops; without this step, drawing the same slot
    // again would not move it.
    _offset = std::fmod(_offset, Loop());
    _offsetTweener = Tweens::DOFloat([this] { return _offset; }, [this](float v) { _offset = v; }, TargetOffset(index),
                                     SpinDuration, &_offset, &gameObject());
    _offsetTweener->OnComplete(std::move(complete));
}

int DailySpinHandler::GetRandomIndex(const std::vector<float>& weights, RandomSource& random) {
    auto weight = [](float w) { return std::isfinite(w) && w > 0 ? w : 0.f; };
    float total = 0;
    for (float w : weights) total += weight(w);
    const float r = random.Range(0.f, total);
    float sum = 0;
    // With weights 1, 3 and 2, a draw of 2.5 passes the sum 1 and stops at 4, giving position 1.
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weight(weights[i]);
        if (sum >= r) return static_cast<int>(i);
    }
    return -1;
}

int DailySpinHandler::GetRandomIndex(const std::vector<float>& weights) {
    return GetRandomIndex(weights, Random::Source());
}

int DailySpinHandler::GetCalculatedIndex(DailySpinElement*& chosen) {
    chosen = nullptr;
    if (_elements.empty()) return -1;
    std::vector<float> weights;
    weights.reserve(_elements.size());
    // A null entry gets weight 0 so that weights and slots keep matching positions.
    for (auto* slot : _elements) weights.push_back(slot ? slot->rate : 0.f);
    int index = GetRandomIndex(weights, Rng());
    if (index < 0) {
        Log::Warning("Fail to get random, rates seem to be invalid");
        index = 0;
    }
    chosen = _elements[static_cast<size_t>(index)];
    return index;
}

int DailySpinHandler::DoSpin(DailySpinElement*& chosen, std::function<void()> afterCompleteCallback) {
    const int index = GetCalculatedIndex(chosen);
    if (index < 0 || !chosen) {
        Log::Error("DailySpinHandler on " + gameObject().name() + " has no slot to spin to");
        chosen = nullptr;
        // The callback still runs, without a prize event, so the caller can unlock.
        if (afterCompleteCallback) afterCompleteCallback();
        return -1;
    }
    DoMoveToItem(index, std::move(afterCompleteCallback));
    Log::Info("Spin: " + std::to_string(chosen->index));
    return index;
}

}  // namespace Spins
