/*
 * Drives scenes, routines, tweens and hooks through one frame at a time. Tick measures the clock
 * and passes a capped delta to Step, which does the frame's work. Quit settles pending work before
 * it unloads the scenes, and later Steps then return at once.
 */
#include "engine/core/FrameLoop.h"

#include <string>

#include "engine/Log.h"
#include "engine/tasks/MainThread.h"
#include "engine/tween/Tween.h"

namespace Tessark::Engine {
namespace {
FrameLoop* g_current = nullptr;
SystemClock g_system;
}  // namespace

// Time, tweens and the pending-work cancellation are shared by the program, so a new loop resets
// them before it starts. The loop it replaces is remembered and becomes current again in the
// destructor.
FrameLoop::FrameLoop() : _previous(g_current) {
    g_current = this;
    Time::Reset();
    Tweens::KillAll();
    MainThread::SetMainThread();
    ResetPendingWorkCancellation();
    _scenes.onObjectDestroyed = [](GameObject& o) { Tweens::KillOwnedBy(o); };
}

FrameLoop::~FrameLoop() {
    if (!_quit) Quit();
    _scheduler.CancelAll();
    Tweens::KillAll();
    // Nothing may resume into the freed scenes; pool jobs still read what they were given.
    SettlePendingWork(0);
    MainThread::Drain();
    if (g_current == this) g_current = _previous;
}

FrameLoop* FrameLoop::Current() { return g_current; }

void FrameLoop::AddHook(FrameHook hook, std::function<void()> fn) { _hooks.emplace_back(hook, std::move(fn)); }

void FrameLoop::RunHooks(FrameHook hook) {
    for (auto& [h, fn] : _hooks) {
        if (h != hook) continue;
        // A hook that throws a standard exception is logged, and the hooks after it still run.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Frame hook failed: ") + e.what());
        }
    }
}

void FrameLoop::Step(float unscaledDelta) {
    if (_quit) return;
    Time::BeginFrame(unscaledDelta);
    RunHooks(FrameHook::Input);
    _scenes.ProcessLoads();
    _scenes.RunStarts();
    _scenes.RunUpdates();
    _scheduler.Run(FramePhase::Update);
    Tweens::Update();
    _scenes.RunLateUpdates();
    _scheduler.Run(FramePhase::LateUpdate);
    RunHooks(FrameHook::Layout);
    RunHooks(FrameHook::Render);
    _scheduler.Run(FramePhase::EndOfFrame);
    _scenes.RunEndOfFrame();
    _scenes.FlushDestroys();
    MainThread::Drain();
}

void FrameLoop::SetClock(IClock* clock) {
    _clock = clock;
    // A new clock may count from another origin, so the negative mark makes the next tick a step
    // of zero.
    _lastTick = -1;
}

void FrameLoop::Tick() {
    IClock& clock = _clock ? *_clock : static_cast<IClock&>(g_system);
    double now = clock.Seconds();
    double dt = _lastTick < 0 ? 0.0 : now - _lastTick;
    // Stored before the cap, so time lost in a stall is dropped: after 3 seconds one step of 0.25
    // runs and the next is normal.
    _lastTick = now;
    // A stall (debugger, suspended laptop) must not turn into one enormous step.
    if (dt > 0.25) dt = 0.25;
    Step(static_cast<float>(dt));
}

void FrameLoop::SetPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    _scenes.BroadcastPause(paused);
}

void FrameLoop::Quit() {
    if (_quit) return;
    // Set first, so that a Quit or Step called from the work below returns at once.
    _quit = true;
    // Saves and loads resume on this thread: they end here, while their scene still exists.
    SettlePendingWork(_quitGrace);
    _scenes.BroadcastQuit();
    _scenes.UnloadAll();
    _scheduler.CancelAll();
}

}  // namespace Tessark::Engine
