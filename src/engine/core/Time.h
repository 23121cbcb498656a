#pragma once
// Frame time for the whole program: scaled and real frame time, time since start in
// both, the global time scale and the target frame rate, plus the clocks that feed them.
// The frame loop advances it once per frame; tests use FakeClock or pass the frame time
// straight to FrameLoop::Step, so nothing here reads the wall clock unless asked.
#include <chrono>
#include <cstdint>

namespace Tessark::Engine {

// Which time a wait or a tween counts: game time follows the time scale, real time not.
enum class TimeKind { Game, Real };

// A source of monotonic seconds and of the wall-clock date.
class IClock {
public:
    virtual ~IClock() = default;
    virtual double Seconds() const = 0;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

class SystemClock final : public IClock {
public:
    double Seconds() const override;
    std::chrono::system_clock::time_point Now() const override;
};

// A clock that moves only when told; its date starts at a fixed moment.
class FakeClock final : public IClock {
public:
    FakeClock();
    double Seconds() const override { return _seconds; }
    std::chrono::system_clock::time_point Now() const override;
    void Advance(double seconds) { _seconds += seconds; }
    void SetNow(std::chrono::system_clock::time_point now);

private:
    double _seconds = 0;
    std::chrono::system_clock::time_point _start;
};

namespace detail {
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    int targetFrameRate = -1;
};
}  // namespace detail

class Time {
public:
    static float deltaTime() { return s.deltaTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float time() { return static_cast<float>(s.time); }
    static float unscaledTime() { return static_cast<float>(s.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(s.unscaledTime); }
    static double timeAsDouble() { return s.time; }
    static double unscaledTimeAsDouble() { return s.unscaledTime; }
    static int64_t frameCount() { return s.frameCount; }
    static float timeScale() { return s.timeScale; }
    // Negative scales are treated as 0: time never runs backwards.
    static void SetTimeScale(float scale) { s.timeScale = scale < 0 ? 0 : scale; }
    static int targetFrameRate() { return s.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s.targetFrameRate = fps; }
    static float Now(TimeKind kind) { return kind == TimeKind::Game ? time() : unscaledTime(); }
    static float Delta(TimeKind kind) { return kind == TimeKind::Game ? deltaTime() : unscaledDeltaTime(); }

    // The wall clock used for dates (daily rewards, stored dates); a SystemClock by default.
    static IClock& Clock();
    static void SetClock(IClock* clock);  // nullptr restores the system clock
    static std::chrono::system_clock::time_point WallNow() { return Clock().Now(); }

    // Frame loop only: start a new frame of unscaledDelta real seconds.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    using State = detail::TimeState;
    static inline State s{};
};

}  // namespace Tessark::Engine
