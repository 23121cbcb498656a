#pragma once
// A pop-in, pulse and pop-out of an element (the puzzle goal text): it scales up, pulses
// gently for a set time and scales back to nothing, staying active at scale 0. Game time
// throughout, so it stands still while the game is paused.
#include "engine/core/GameObject.h"

namespace Tessark::Util {

class ScaleInOutDuration : public Engine::Component {
public:
    static constexpr float PopDuration = 0.35f;
    static constexpr float PulseLeg = 0.5f;

    // Editor data: how long the pulse runs between popping in and out.
    float _duration = 3;

    void Show();
    void Hide() {}

protected:
    void OnDisable() override;

private:
    Engine::Task<void> Main(Engine::CancellationToken token);
    Engine::Task<void> Pulse(Engine::CancellationToken token);
    Engine::RoutineHandle _animRoutine;
    Engine::RoutineHandle _animSubSequence;
};

}  // namespace Tessark::Util
