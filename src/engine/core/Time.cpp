/*
 * Keeps the frame time shared by the whole program and picks the clock that dates come from.
 * BeginFrame turns one real frame length into a scaled and an unscaled delta and adds each to its
 * running total. The clock pointer is separate state, which neither BeginFrame nor Reset touches.
 */
#include "engine/core/Time.h"

namespace Tessark::Engine {
namespace {
SystemClock g_systemClock;
IClock* g_clock = &g_systemClock;
}  // namespace

double SystemClock::Seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemClock::Now() const { return std::chrono::system_clock::now(); }

// 2024-01-01 12:00:00 UTC: a fixed, unremarkable day for reproducible tests.
FakeClock::FakeClock() : _start(std::chrono::sys_seconds{std::chrono::seconds{1704110400}}) {}

std::chrono::system_clock::time_point FakeClock::Now() const {
    return _start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(_seconds));
}

void FakeClock::SetNow(std::chrono::system_clock::time_point now) {
    // Takes off the seconds already advanced because Now adds them back: after Advance(60),
    // SetNow(12:00) stores 11:59 and Now returns 12:00.
    _start = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                       std::chrono::duration<double>(_seconds));
}

IClock& Time::Clock() { return *g_clock; }
void Time::SetClock(IClock* clock) { g_clock = clock ? clock : &g_systemClock; }

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    s.unscaledDeltaTime = unscaledDelta;
    // The scale is read once here, so a change made during a frame reaches deltaTime only in the
    // next one.
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() {
    // The frame rate is a setting, not elapsed time, so it outlives the reset; the time scale
    // returns to 1.
    int fps = s.targetFrameRate;
    s = State{};
    s.targetFrameRate = fps;
}

}  // namespace Tessark::Engine
