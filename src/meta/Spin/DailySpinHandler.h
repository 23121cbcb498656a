#pragma once
// The lucky-spin strip: a looping horizontal row of slots whose scroll position wraps so a
// slot leaving one end comes in at the other, with the slot at the centre scaled up. A
// spin draws the slot first (weighted by each slot's rate) and then scrolls three turns
// or more onto it in 3.5 seconds of game time; the scroll only shows the result.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "meta/Spin/DailySpinElement.h"
#include "sdk/Core/Event.h"

namespace Spins {

class DailySpinHandler : public Tessark::Engine::Component {
public:
    static constexpr float SpinDuration = 3.5f;

    // Editor data.
    std::vector<DailySpinElement*> _elements;
    Tessark::Engine::Vector2 _elementSize{200, 100};
    Tessark::Engine::GameObject* _contentHolder = nullptr;
    float _offset = 0;
    float _scaleMiddle = 0.25f;
    float _spacing = 20;
    int32_t _startIndex = 0;
    bool _shuffleElement = false;
    Tessark::Engine::UI::Canvas* _rootCanvas = nullptr;
    float _halfCanvasWidth = 0;

    CorvaneSDK::Ads::Core::Event<const std::vector<DailySpinElement::Reward>&> onCompleteSpin;

    // The draws' source: the engine's unless a test seeds its own.
    Tessark::Engine::RandomSource* _random = nullptr;

    // Draws a slot, scrolls to it and returns its list position (-1 with no slot).
    int DoSpin(DailySpinElement*& chosen, std::function<void()> afterCompleteCallback);
    int GetCalculatedIndex(DailySpinElement*& chosen);
    // The first position whose running sum of weights reaches a draw from [0, total];
    // -1 when none does. Negative or non-finite weights count as 0.
    static int GetRandomIndex(const std::vector<float>& weights, Tessark::Engine::RandomSource& random);
    static int GetRandomIndex(const std::vector<float>& weights);
    void MoveToItem(int index);
    void DoMoveToItem(int index, std::function<void()> callback);
    void DoMoveToItem(int index) { DoMoveToItem(index, {}); }
    // a - floor(a / b) * b.
    static float Nfmod(float a, float b);
    void UpdateView();
    Tessark::Engine::UI::Canvas* RootCanvas();

    // The offset that centres slot k.
    float TargetOffset(int k) const;
    bool IsSpinning() const { return _offsetTweener && _offsetTweener->IsActive(); }
    bool IsSetUp() const { return _setUp; }

protected:
    void Start() override;
    void Update() override;

private:
    Tessark::Engine::Task<void> SetUpRoutine(Tessark::Engine::CancellationToken token);
    Tessark::Engine::RandomSource& Rng() { return _random ? *_random : Tessark::Engine::Random::Source(); }
    float Pitch() const { return _elementSize.x + _spacing; }
    float Loop() const { return Pitch() * static_cast<float>(_elements.size()); }

    Tessark::Engine::TweenPtr _offsetTweener;
    bool _setUp = false;
};

}  // namespace Spins
