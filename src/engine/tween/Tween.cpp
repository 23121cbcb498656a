/*
 * Keeps the list of running tweens and moves each one forward once per Update. Play adds a tween,
 * Advance turns elapsed time into eased progress and hands it to the apply function, and the DO
 * helpers build such functions for the fields of a rect transform. Killing or finishing a tween
 * only clears its active flag; Update later drops the inactive entries. Callbacks may start or
 * kill tweens, so loops that can reach one walk a copy of the list.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/core/GameObject.h"

namespace Tessark::Engine {
namespace {
std::vector<TweenPtr> g_tweens;

// Four parabolas joined end to end, each later one shifted to its own centre and lifted. For t =
// 0.5 the second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float s = 1.70158f;  // the usual overshoot of the back eases
    t = Clamp01(t);
    // The ends are returned exactly because some formulas miss them: InElastic at 0 would give
    // about -0.0005.
    if (t == 0 || t == 1) return t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        // The back eases leave the range 0 to 1: InBack at t = 0.5 gives about -0.088. Apply
        // functions must cope with values below 0 and above 1.
        case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: return 1 + (s + 1) * std::pow(t - 1, 3.f) + s * std::pow(t - 1, 2.f);
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((s2 + 1) * 2 * t - s2)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
        case Ease::OutElastic:
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

Tween::Tween(const void* target, GameObject* owner, std::function<void(float)> apply, float duration)
    : _target(target), _owner(owner), _apply(std::move(apply)), _duration(duration), _ease(Tweens::defaultEase) {}

// The flags change before the callback runs, so inside it the tween already counts as complete and
// a Kill on it does nothing. The callback is moved out first, so it runs at most once and its
// captures are freed afterwards.
void Tween::Finish() {
    _active = false;
    _complete = true;
    if (_onComplete) {
        auto cb = std::move(_onComplete);
        try {
            cb();
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween on-complete failed: ") + e.what());
        }
    }
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    if (complete) {
        try {
            // The end value is applied directly, without the ease and whatever delay is left. If
            // this throws, the tween still finishes and on-complete still runs.
            _apply(1);
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween failed: ") + e.what());
        }
        Finish();
    } else {
        // A plain kill leaves the value where it is, skips on-complete and keeps IsComplete false.
        _active = false;
    }
}

bool Tween::Advance() {
    if (!_active) return false;
    _elapsed += Time::Delta(_kind);
    if (_elapsed < _delay) return true;
    // Elapsed time includes the delay. With delay 0.5, duration 2 and elapsed 1.5, progress is
    // 0.5, which OutQuad turns into 0.75. A duration of zero or less jumps to the end instead of
    // dividing by it.
    float p = _duration <= 0 ? 1.f : std::min(1.f, (_elapsed - _delay) / _duration);
    try {
        _apply(EaseValue(_ease, p));
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween failed: ") + e.what());
        // A tween whose apply throws is stopped without on-complete, so the error is logged once
        // and not every frame.
        _active = false;
        return false;
    }
    if (p >= 1) {
        Finish();
        return false;
    }
    return true;
}

// Cancelling the token ends only this wait; the tween runs on. A kill ends the wait normally, so
// callers that care must ask IsComplete.
Task<void> Tween::AwaitCompletion(CancellationToken token) {
    // Hold a reference so the tween state outlives the manager's list entry.
    std::shared_ptr<Tween> keep;
    for (auto& t : g_tweens)
        if (t.get() == this) keep = t;
    // Named, not a temporary: g++ 12 can destroy a temporary awaiter's captures twice.
    auto wait = WaitUntil([this] { return !_active; }, token);
    co_await wait;
}

// Nothing is applied here; the first value is set by an Update. A tween started from a callback
// during Update is not in that pass's copy and first advances in the next one.
TweenPtr Tweens::Play(const void* target, GameObject* owner, std::function<void(float)> apply, float duration) {
    auto t = std::make_shared<Tween>(target, owner, std::move(apply), duration);
    g_tweens.push_back(t);
    return t;
}

TweenPtr Tweens::DOScale(GameObject& o, float end, float duration) { return DOScale(o, Vector3{end, end, end}, duration); }

TweenPtr Tweens::DOScale(GameObject& o, Vector3 end, float duration) {
    // The lambdas hold this raw pointer, so the tween must stop before the object goes. Passing
    // the object as owner lets KillOwnedBy find it.
    auto* rt = &o.rectTransform();
    return To<Vector3>(rt, &o, [rt] { return rt->localScale; }, [rt](Vector3 v) { rt->localScale = v; }, end, duration);
}

TweenPtr Tweens::DOAnchorPos(GameObject& o, Vector2 end, float duration) {
    auto* rt = &o.rectTransform();
    return To<Vector2>(rt, &o, [rt] { return rt->anchoredPosition; }, [rt](Vector2 v) { rt->anchoredPosition = v; },
                       end, duration);
}

TweenPtr Tweens::DOAnchorPosX(GameObject& o, float end, float duration) {
    auto* rt = &o.rectTransform();
    // Only x is written, so an x and a y tween can run side by side on one object. Both have the
    // same target, so Kill on it stops both.
    return To<float>(rt, &o, [rt] { return rt->anchoredPosition.x; }, [rt](float v) { rt->anchoredPosition.x = v; },
                     end, duration);
}

TweenPtr Tweens::DOAnchorPosY(GameObject& o, float end, float duration) {
    auto* rt = &o.rectTransform();
    return To<float>(rt, &o, [rt] { return rt->anchoredPosition.y; }, [rt](float v) { rt->anchoredPosition.y = v; },
                     end, duration);
}

TweenPtr Tweens::DOSizeDelta(GameObject& o, Vector2 end, float duration) {
    auto* rt = &o.rectTransform();
    return To<Vector2>(rt, &o, [rt] { return rt->sizeDelta; }, [rt](Vector2 v) { rt->sizeDelta = v; }, end, duration);
}

TweenPtr Tweens::DOLocalMove(GameObject& o, Vector3 end, float duration) {
    auto* rt = &o.rectTransform();
    return To<Vector3>(rt, &o, [rt] { return rt->localPosition; }, [rt](Vector3 v) { rt->localPosition = v; }, end,
                       duration);
}

int Tweens::Kill(const void* target, bool complete) {
    int n = 0;
    // Completing a tween runs its callback, which may add to the list and move its storage. Tweens
    // started that way are not in the copy and survive this call.
    auto snapshot = g_tweens;
    for (auto& t : snapshot)
        if (t->IsActive() && t->Target() == target) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int Tweens::KillOwnedBy(const GameObject& owner) {
    int n = 0;
    // The live list is safe to walk here because a kill without completion runs no callback.
    for (auto& t : g_tweens)
        if (t->IsActive() && t->Owner() == &owner) {
            t->Kill(false);
            ++n;
        }
    return n;
}

void Tweens::KillAll() {
    // Flags are cleared before the list is emptied, since tasks in AwaitCompletion watch the flag
    // and would otherwise wait on.
    for (auto& t : g_tweens) t->Kill(false);
    g_tweens.clear();
}

bool Tweens::IsTweening(const void* target) {
    for (auto& t : g_tweens)
        if (t->IsActive() && t->Target() == target) return true;
    return false;
}

size_t Tweens::ActiveCount() {
    size_t n = 0;
    // Killed tweens stay listed until the next Update, so the list's size would count too many.
    for (auto& t : g_tweens) n += t->IsActive();
    return n;
}

void Tweens::Update() {
    auto snapshot = g_tweens;  // callbacks may start or kill tweens
    for (auto& t : snapshot) t->Advance();
    // Filtering on the flag, not on what Advance returned, also removes tweens that a later
    // callback killed.
    std::erase_if(g_tweens, [](const TweenPtr& t) { return !t->IsActive(); });
}

}  // namespace Tessark::Engine
