#pragma once
// Measures real time across start and stop, like a wall-clock stopwatch: the frame loop's
// unscaled clock, so a paused game (time scale 0) still counts as play.
#include "engine/core/Time.h"

namespace Tessark::UI {

class Stopwatch {
public:
    void Start() {
        if (_running) return;
        _startedAt = Engine::Time::unscaledTimeAsDouble();
        _running = true;
    }
    void Stop() {
        if (!_running) return;
        _elapsed += Engine::Time::unscaledTimeAsDouble() - _startedAt;
        _running = false;
    }
    void Reset() {
        _elapsed = 0;
        _running = false;
    }
    void Restart() {
        Reset();
        Start();
    }
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const {
        return _elapsed + (_running ? Engine::Time::unscaledTimeAsDouble() - _startedAt : 0.0);
    }

private:
    double _elapsed = 0;
    double _startedAt = 0;
    bool _running = false;
};

}  // namespace Tessark::UI
