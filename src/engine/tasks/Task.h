#pragma once
// Coroutine tasks on the main thread and the waits they can make on the frame loop: next
// frame, end of frame, a chosen phase, seconds of game or real time, a condition. Tasks
// start at once and run until their first wait; a task nobody awaits is fire-and-forget,
// and an exception that ends it is logged (a cancellation quietly). Awaiting a task
// resumes the awaiter when it finishes and rethrows what it threw.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tasks/Cancellation.h"

namespace Tessark::Engine {

template <class T = void>
class Task;

namespace detail {
void ReportTaskFailure(std::exception_ptr error);

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool detached = false;
    bool done = false;
    bool observed = false;
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        auto& p = h.promise();
        p.done = true;
        if (p.continuation) return p.continuation;
        if (p.detached) {
            auto error = p.error;
            h.destroy();
            if (error) ReportTaskFailure(error);
        }
        return std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    FinalAwaiter final_suspend() noexcept { return {}; }
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
};
}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    bool IsCompleted() const { return _h && _h.promise().done; }
    bool IsFaulted() const { return IsCompleted() && _h.promise().error; }
    // Lets the task run on by itself; its failure, if any, is logged.
    void Forget() { Release(); }

    bool await_ready() const noexcept { return _h.promise().done; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept { _h.promise().continuation = awaiting; }
    T await_resume() {
        auto& p = _h.promise();
        p.observed = true;
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }

private:
    void Release() {
        if (!_h) return;
        auto& p = _h.promise();
        if (p.done) {
            auto error = p.observed ? nullptr : p.error;
            _h.destroy();
            if (error) detail::ReportTaskFailure(error);
        } else {
            p.detached = true;
        }
        _h = {};
    }
    Handle _h;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() { return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this)); }
inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// The points of a frame at which waiting tasks can resume.
enum class FramePhase { Update, LateUpdate, EndOfFrame };

// Holds the suspended waits and resumes them at their phase; one per frame loop.
class RoutineScheduler {
public:
    struct Wait {
        std::coroutine_handle<> handle;
        FramePhase phase;
        int64_t afterFrame;           // resumes only in a frame later than this one
        std::function<bool()> ready;  // empty: ready at once
        CancellationToken token;
        bool* cancelled;
    };
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Add(Wait wait) { _waits.push_back(std::move(wait)); }
    // Resumes every wait of this phase that is ready or cancelled.
    void Run(FramePhase phase);
    // Resumes every wait as cancelled, so that their tasks unwind (shutdown).
    void CancelAll();
    size_t PendingCount() const { return _waits.size(); }

    static RoutineScheduler& Current();

private:
    std::vector<Wait> _waits;
    RoutineScheduler* _previous;
};

// The one awaiter behind every frame wait.
class FrameWait {
public:
    FrameWait(FramePhase phase, int64_t frameOffset, std::function<bool()> ready, CancellationToken token,
              bool checkNow = false)
        : _phase(phase), _frameOffset(frameOffset), _ready(std::move(ready)), _token(std::move(token)),
          _checkNow(checkNow) {}
    bool await_ready() {
        if (_token.IsCancellationRequested()) return true;
        return _checkNow && _ready && _ready();
    }
    void await_suspend(std::coroutine_handle<> h) {
        RoutineScheduler::Current().Add(
            {h, _phase, Time::frameCount() + _frameOffset, std::move(_ready), _token, &_cancelled});
    }
    void await_resume() const {
        if (_cancelled || _token.IsCancellationRequested()) throw OperationCanceledException();
    }

private:
    FramePhase _phase;
    int64_t _frameOffset;
    std::function<bool()> _ready;
    CancellationToken _token;
    bool _checkNow;
    bool _cancelled = false;
};

// Resumes in the update phase of the next frame.
inline FrameWait NextFrame(CancellationToken token = {}) { return {FramePhase::Update, 0, {}, std::move(token)}; }
// Resumes at the end of this frame (of the next one when already past it).
inline FrameWait EndOfFrame(CancellationToken token = {}) {
    return {FramePhase::EndOfFrame, -1, {}, std::move(token)};
}
// Resumes at the given phase of this frame, or of the next one when it has passed.
inline FrameWait Yield(FramePhase phase, CancellationToken token = {}) { return {phase, -1, {}, std::move(token)}; }
// Resumes in the first update phase after `seconds` of the given time have passed.
inline FrameWait Delay(float seconds, TimeKind kind = TimeKind::Game, CancellationToken token = {}) {
    double deadline = (kind == TimeKind::Game ? Time::timeAsDouble() : Time::unscaledTimeAsDouble()) + seconds;
    return {FramePhase::Update, 0,
            [deadline, kind] {
                double now = kind == TimeKind::Game ? Time::timeAsDouble() : Time::unscaledTimeAsDouble();
                return now >= deadline - 1e-9;
            },
            std::move(token)};
}
inline FrameWait Delay(float seconds, CancellationToken token) { return Delay(seconds, TimeKind::Game, std::move(token)); }
// Goes on at once when the condition already holds, else checks it every update phase.
inline FrameWait WaitUntil(std::function<bool()> condition, CancellationToken token = {}) {
    return {FramePhase::Update, 0, std::move(condition), std::move(token), true};
}
inline FrameWait WaitWhile(std::function<bool()> condition, CancellationToken token = {}) {
    return WaitUntil([c = std::move(condition)] { return !c(); }, std::move(token));
}

// Completes when every task has; the first failure is rethrown after all have ended.
Task<void> WhenAll(std::vector<Task<void>> tasks);

}  // namespace Tessark::Engine
