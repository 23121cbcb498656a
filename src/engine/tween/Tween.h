#pragma once
// Tweens: a value driven from its start to an end over a duration with an ease, in game
// or real time, updated once per frame by the frame loop. Tweens can be killed by their
// target, report completion through a callback and can be awaited. A tween whose owner
// object is destroyed dies with it, so nothing writes into a freed object.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"

namespace Tessark::Engine {

class GameObject;

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic,
    OutBounce,
};

// The eased value of progress t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

class Tween {
public:
    Tween& SetEase(Ease ease) { _ease = ease; return *this; }
    Tween& SetUpdate(TimeKind kind) { _kind = kind; return *this; }
    // true: counts real time, running while the time scale is 0.
    Tween& SetUpdate(bool ignoreTimeScale) { _kind = ignoreTimeScale ? TimeKind::Real : TimeKind::Game; return *this; }
    Tween& SetDelay(float seconds) { _delay = seconds; return *this; }
    Tween& OnComplete(std::function<void()> callback) { _onComplete = std::move(callback); return *this; }
    // Stops the tween; with complete the value jumps to its end and on-complete runs.
    void Kill(bool complete = false);
    bool IsActive() const { return _active; }
    bool IsComplete() const { return _complete; }
    float Duration() const { return _duration; }
    Ease GetEase() const { return _ease; }
    const void* Target() const { return _target; }
    // Finishes when the tween completes or is killed; throws if the token is cancelled.
    Task<void> AwaitCompletion(CancellationToken token = {});

    // Manager side.
    Tween(const void* target, GameObject* owner, std::function<void(float)> apply, float duration);
    bool Advance();  // false once finished
    GameObject* Owner() const { return _owner; }

private:
    void Finish();
    const void* _target;
    GameObject* _owner;
    std::function<void(float)> _apply;
    std::function<void()> _onComplete;
    float _duration;
    float _delay = 0;
    float _elapsed = 0;
    Ease _ease;
    TimeKind _kind = TimeKind::Game;
    bool _active = true;
    bool _complete = false;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
public:
    static inline Ease defaultEase = Ease::OutQuad;

    // A tween calling apply(eased progress) every frame; start values are the caller's.
    static TweenPtr Play(const void* target, GameObject* owner, std::function<void(float)> apply, float duration);
    // A value tween that reads its start value on its first update.
    template <class T>
    static TweenPtr To(const void* target, GameObject* owner, std::function<T()> get, std::function<void(T)> set,
                       T end, float duration) {
        auto from = std::make_shared<std::optional<T>>();
        return Play(target, owner,
                    [=](float e) {
                        if (!*from) *from = get();
                        set(Mix(**from, end, e));
                    },
                    duration);
    }
    static TweenPtr DOFloat(std::function<float()> get, std::function<void(float)> set, float end, float duration,
                            const void* target = nullptr, GameObject* owner = nullptr) {
        return To<float>(target, owner, std::move(get), std::move(set), end, duration);
    }

    // Object tweens; the object's transform is the target.
    static TweenPtr DOScale(GameObject& object, float end, float duration);
    static TweenPtr DOScale(GameObject& object, Vector3 end, float duration);
    static TweenPtr DOAnchorPos(GameObject& object, Vector2 end, float duration);
    static TweenPtr DOAnchorPosX(GameObject& object, float end, float duration);
    static TweenPtr DOAnchorPosY(GameObject& object, float end, float duration);
    static TweenPtr DOSizeDelta(GameObject& object, Vector2 end, float duration);
    static TweenPtr DOLocalMove(GameObject& object, Vector3 end, float duration);

    // Kills every tween on this target; returns how many. With complete they jump to the end.
    static int Kill(const void* target, bool complete = false);
    static int KillOwnedBy(const GameObject& owner);
    static void KillAll();
    static bool IsTweening(const void* target);
    static size_t ActiveCount();
    // Frame loop: advances every tween by the frame time of its kind.
    static void Update();

private:
    template <class T>
    static T Mix(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, float>) return a + (b - a) * t;
        else return T::Lerp(a, b, t);
    }
};

}  // namespace Tessark::Engine
