#pragma once
// A small interface particle emitter for reward fly-ins: each burst springs a number of
// images out around the emitter and then flies every one of them to an attractor, raising
// an event as each arrives and another once the last has arrived (or, for an empty burst,
// on the frame after playing). Particles are child images moved by tweens; the emitter's
// copies keep its settings and attractor but none of its listeners.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"

namespace Tessark::Util {

class UIParticleEmitter : public Engine::Cloneable<UIParticleEmitter> {
public:
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 0;
    };

    // Editor data: the look and the flight of the particles.
    std::shared_ptr<Engine::Sprite> particleSprite;
    Engine::Color particleColor = Engine::Color::White();
    Engine::Vector2 particleSize{64, 64};
    float spreadRadius = 150;    // how far particles spring out, canvas units
    float spreadDuration = 0.35f;
    float flightDuration = 0.6f;
    float flightStagger = 0.05f;  // extra flight delay per particle of a burst
    // Rewards must arrive even behind a paused game, so real time is the default.
    bool ignoreTimeScale = true;
    std::vector<Burst> bursts{{0, 10}};

    // Particles fly to the centre of this object; without one they fly back to the emitter.
    Engine::GameObject* attractorTarget = nullptr;

    Engine::UI::UnityEvent<> onParticleArrived;
    Engine::UI::UnityEvent<> onStopped;

    // Sets burst `index` (extending the list when needed).
    void SetBurst(int index, float time, int count);
    // Starts emitting from the next frame; the emitter must be active.
    void Play();
    bool IsPlaying() const { return _playing; }
    int AliveCount() const { return _alive; }

    UIParticleEmitter() = default;
    UIParticleEmitter(const UIParticleEmitter& o);

private:
    Engine::Task<void> Run(Engine::CancellationToken token);
    void Emit(int count);
    Engine::Vector2 AttractorOffset() const;
    Engine::RoutineHandle _routine;
    bool _playing = false;
    int _alive = 0;
};

}  // namespace Tessark::Util
