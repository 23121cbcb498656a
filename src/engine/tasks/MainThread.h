#pragma once
// The main-thread post queue: any thread may post an action, the frame loop runs them at
// one fixed point of the frame (after the deferred destroys). Also the awaitables that
// move a task onto a pool thread and back, for the few long jobs (world saves and
// loads) that must not block a frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/tasks/Task.h"

namespace Tessark::Engine {

class MainThread {
public:
    // Queues an action for the main thread; an exception it throws is logged.
    static void Post(std::function<void()> action);
    // Runs every action posted so far (the frame loop calls this); returns how many ran.
    static int Drain();
    static size_t PendingCount();
    static bool IsMainThread();
    static void SetMainThread(std::thread::id id = std::this_thread::get_id());
};

// Runs an action on the calling thread if it is the main thread, else posts it.
void RunOnMainThread(std::function<void()> action);

// Awaitable: resumes the task from the post queue, on the main thread.
struct SwitchToMainThread {
    bool await_ready() const { return MainThread::IsMainThread(); }
    void await_suspend(std::coroutine_handle<> h) const {
        MainThread::Post([h] { h.resume(); });
    }
    void await_resume() const {}
};

namespace detail {
void StartOnPool(std::function<void()> work);
// True once shutdown gave up waiting: pool results are then refused as cancelled.
bool PoolResultsCancelled();
}

// Awaitable: runs work on a pool thread and resumes the awaiting task on the main thread
// with its result (or its exception) once it is done.
template <class F>
auto RunOnThreadPool(F work) {
    using R = std::invoke_result_t<F>;
    struct Awaiter {
        F work;
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
        std::exception_ptr error;
        bool await_ready() const { return false; }
        void await_suspend(std::coroutine_handle<> h) {
            detail::StartOnPool([this, h] {
                try {
                    if constexpr (std::is_void_v<R>) {
                        work();
                    } else {
                        result.emplace(work());
                    }
                } catch (...) {
                    error = std::current_exception();
                }
                MainThread::Post([h] { h.resume(); });
            });
        }
        R await_resume() {
            // At a shutdown that could not wait, the task unwinds instead of using a result
            // its owners may no longer want (a half-done save is then never committed).
            if (detail::PoolResultsCancelled()) throw OperationCanceledException();
            if (error) std::rethrow_exception(error);
            if constexpr (!std::is_void_v<R>) return std::move(*result);
        }
    };
    return Awaiter{std::move(work), {}, nullptr};
}

// Waits until every pool job started so far has finished (shutdown and tests).
void WaitForThreadPool();
// True while a pool job runs or a post waits for the main thread.
bool HasPendingWork();

// Shutdown of the frame loop: runs pool jobs and main-thread posts (with the task
// continuations they resume) until none is left, for at most `grace` seconds. When time
// runs out, the tasks still waiting on the pool are resumed with a cancellation instead
// of their result, so they unwind while their owners still exist. Returns true when
// everything finished normally. Pool work is always waited for before it returns.
bool SettlePendingWork(double grace);
// Ends the cancellation of pool results (a new frame loop starts).
void ResetPendingWorkCancellation();

}  // namespace Tessark::Engine
