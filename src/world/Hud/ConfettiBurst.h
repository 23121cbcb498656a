#pragma once
// The win confetti: each play throws a handful of coloured flakes up and out of the
// emitter, lets them fall back under gravity while they fade, and removes them. Real time,
// so that it also plays behind a paused game.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class ConfettiBurst : public Engine::Cloneable<ConfettiBurst> {
public:
    // Editor data.
    int count = 40;
    float lifetime = 1.6f;
    float speed = 900;       // canvas units per second at the throw
    float spreadDegrees = 40;  // either side of straight up
    float gravity = 1400;    // canvas units per second squared
    Engine::Vector2 flakeSize{18, 28};
    std::vector<Engine::Color> colors{{0.96f, 0.33f, 0.36f, 1}, {0.98f, 0.80f, 0.25f, 1}, {0.36f, 0.78f, 0.45f, 1},
                                      {0.33f, 0.62f, 0.96f, 1}, {0.78f, 0.45f, 0.93f, 1}};

    // Throws one burst; the emitter must be active.
    void Play();
    int AliveCount() const { return _alive; }
    int PlayCount() const { return _plays; }

    ConfettiBurst() = default;
    ConfettiBurst(const ConfettiBurst& o)
        : Cloneable(o), count(o.count), lifetime(o.lifetime), speed(o.speed), spreadDegrees(o.spreadDegrees),
          gravity(o.gravity), flakeSize(o.flakeSize), colors(o.colors) {}

private:
    int _alive = 0;
    int _plays = 0;
};

}  // namespace Tessark::UI
