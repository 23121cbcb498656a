#pragma once
// The frame loop, one per program: it owns the scene manager and the routine scheduler
// and runs every frame in a fixed order: input, scene loads, first frames, updates,
// routine resumptions, tweens, late updates, layout and drawing (texture uploads), the
// end of the frame, deferred destroys and finally the main-thread posts. Headless tests
// own one and call Step with the frame time they want.
#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"

namespace Tessark::Engine {

// Points of the frame where the program shell plugs in its own work.
enum class FrameHook { Input, Layout, Render };

class FrameLoop {
public:
    FrameLoop();
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Runs one frame of unscaledDelta real seconds.
    void Step(float unscaledDelta);
    // Runs one frame timed by the clock (the real one unless a fake was set).
    void Tick();
    void SetClock(IClock* clock);

    void AddHook(FrameHook hook, std::function<void()> fn);
    SceneManager& scenes() { return _scenes; }
    RoutineScheduler& scheduler() { return _scheduler; }

    // The application leaving or returning to the foreground.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }
    // Lets pending pool work and its continuations finish (a save commits) for at most the
    // quit grace, else cancels them; then tells every component the application quits and
    // destroys every scene.
    void Quit();
    // Seconds Quit waits for pending pool work; 0 cancels it at once.
    void SetQuitGrace(double seconds) { _quitGrace = seconds; }
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    static FrameLoop* Current();

private:
    void RunHooks(FrameHook hook);
    SceneManager _scenes;
    RoutineScheduler _scheduler;
    std::vector<std::pair<FrameHook, std::function<void()>>> _hooks;
    IClock* _clock = nullptr;
    double _lastTick = -1;
    bool _paused = false;
    double _quitGrace = 5.0;
    bool _quit = false;
    bool _quitRequested = false;
    FrameLoop* _previous;
};

}  // namespace Tessark::Engine
