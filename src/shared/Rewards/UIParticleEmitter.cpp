/*
 * Turns a list of timed bursts into flying child images. Play starts a routine that waits a frame,
 * emits each burst once its time has passed and then watches the live count until it is back at
 * zero. Emit gives each image two chained tweens, a spring outwards and a flight to the attractor,
 * and the end of the second lowers that count. The routine and the tweens meet only in this count,
 * which is how onStopped comes after the last arrival.
 */
#include "shared/Rewards/UIParticleEmitter.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/util/Random.h"

namespace Tessark::Util {

using namespace Engine;

// The routine, the playing flag and the live count are left at their defaults, so a copy of an
// emitter in mid-flight starts idle.
UIParticleEmitter::UIParticleEmitter(const UIParticleEmitter& o)
    : Cloneable<UIParticleEmitter>(o),
      particleSprite(o.particleSprite),
      particleColor(o.particleColor),
      particleSize(o.particleSize),
      spreadRadius(o.spreadRadius),
      spreadDuration(o.spreadDuration),
      flightDuration(o.flightDuration),
      flightStagger(o.flightStagger),
      ignoreTimeScale(o.ignoreTimeScale),
      bursts(o.bursts),
      attractorTarget(o.attractorTarget) {}

void UIParticleEmitter::SetBurst(int index, float time, int count) {
    if (index < 0) {
        Log::Error("Burst index " + std::to_string(index) + " is negative");
        return;
    }
    // Setting index 3 on a list of one grows it to four; the two bursts in between get a count of
    // 0, which Run drops.
    if (static_cast<size_t>(index) >= bursts.size()) bursts.resize(static_cast<size_t>(index) + 1);
    bursts[static_cast<size_t>(index)] = {time, count < 0 ? 0 : count};
}

void UIParticleEmitter::Play() {
    if (!isActiveAndEnabled()) {
        Log::Error("The particle emitter " + gameObject().name() + " cannot play while inactive");
        return;
    }
    // Images already out are not destroyed: they stay in _alive, so the new run waits for them too
    // before it ends.
    _routine.Stop();
    _playing = true;
    _routine = StartRoutine([this](CancellationToken token) { return Run(token); });
}

Task<void> UIParticleEmitter::Run(CancellationToken token) {
    const TimeKind kind = ignoreTimeScale ? TimeKind::Real : TimeKind::Game;
    const float start = Time::Now(kind);
    co_await NextFrame(token);
    // Copied after the first frame, so a SetBurst made right after Play still counts, while later
    // changes leave this run alone.
    std::vector<Burst> pending = bursts;
    std::erase_if(pending, [](const Burst& b) { return b.count <= 0; });
    while (!pending.empty()) {
        float elapsed = Time::Now(kind) - start;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->time <= elapsed) {
                Emit(it->count);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        if (!pending.empty()) co_await NextFrame(token);
    }
    co_await WaitUntil([this] { return _alive == 0; }, token);
    _playing = false;
    onStopped.Invoke();
}

Vector2 UIParticleEmitter::AttractorOffset() const {
    if (!attractorTarget) return {};
    return UI::CanvasRect(*attractorTarget).center() - UI::CanvasRect(gameObject()).center();
}

void UIParticleEmitter::Emit(int count) {
    const TimeKind kind = ignoreTimeScale ? TimeKind::Real : TimeKind::Game;
    for (int i = 0; i < count; ++i) {
        GameObject& particle = gameObject().CreateChild("Particle");
        particle.rectTransform().sizeDelta = particleSize;
        auto& image = particle.AddComponent<UI::Image>();
        image.sprite = particleSprite;
        image.color = particleColor;
        image.raycastTarget = false;
        ++_alive;

        float angle = Random::Range(0.f, 2 * std::numbers::pi_v<float>);
        // The square root spreads images evenly over the disc instead of crowding the centre: a
        // random 0.25 gives half the radius, 75 of 150, and that inner circle holds a quarter of
        // the area.
        float radius = spreadRadius * std::sqrt(Random::value());
        Vector2 spread{radius * std::cos(angle), radius * std::sin(angle)};
        GameObject* p = &particle;
        // With the default timings the tenth image waits 9 * 0.05 = 0.45 s between spring and
        // flight, and arrives 0.35 + 0.45 + 0.6 = 1.4 s after its burst.
        float delay = flightStagger * static_cast<float>(i);
        float flight = flightDuration;
        Tweens::DOAnchorPos(particle, spread, spreadDuration)
            ->SetEase(Ease::OutQuad)
            .SetUpdate(kind)
            .OnComplete([this, p, spread, delay, flight, kind] {
                // The attractor is read every frame so that the flight ends on it wherever it is.
                Tweens::Play(&p->rectTransform(), p,
                             [this, p, spread](float t) {
                                 Vector2 target = AttractorOffset();
                                 p->rectTransform().anchoredPosition = spread + (target - spread) * t;
                             },
                             flight)
                    ->SetEase(Ease::InQuad)
                    .SetUpdate(kind)
                    .SetDelay(delay)
                    .OnComplete([this, p] {
                        Destroy(p);
                        // Lowered before the event, so a listener reading AliveCount no longer
                        // counts the image that has just arrived.
                        --_alive;
                        onParticleArrived.Invoke();
                    });
            });
    }
}

}  // namespace Tessark::Util
