/*
 * Parks suspended tasks and resumes them from the frame loop. A frame wait adds its handle to the
 * scheduler that Current returns, a later Run takes it out and resumes it, and destroying the
 * scheduler cancels what is left. Schedulers nest: a new one is current until its destructor hands
 * back the previous one.
 */
#include "engine/tasks/Task.h"

#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace Tessark::Engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

void detail::ReportTaskFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        // A cancelled task simply stops.
    } catch (const std::exception& e) {
        Log::Error(std::string("Task failed: ") + e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown exception");
    }
}

RoutineScheduler::RoutineScheduler() : _previous(g_current) { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
    CancelAll();
    if (g_current == this) g_current = _previous;
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!g_current) throw std::logic_error("no frame loop is running: frame waits need one");
    return *g_current;
}

void RoutineScheduler::Run(FramePhase phase) {
    std::vector<Wait> due;
    std::vector<Wait> keep;
    keep.reserve(_waits.size());
    int64_t frame = Time::frameCount();
    for (auto& w : _waits) {
        bool cancelled = w.token.IsCancellationRequested();
        // A wait with afterFrame 10 is due from frame 11, one with afterFrame 9 still in frame 10.
        // A cancelled wait goes in whichever phase runs next.
        if (cancelled || (w.phase == phase && frame > w.afterFrame && (!w.ready || w.ready()))) {
            if (cancelled) *w.cancelled = true;
            due.push_back(std::move(w));
        } else {
            keep.push_back(std::move(w));
        }
    }
    // The list is settled before anything resumes, because a resumed task may add its next wait to
    // it.
    _waits = std::move(keep);
    for (auto& w : due) w.handle.resume();
}

void RoutineScheduler::CancelAll() {
    // Resuming may add new waits (a catch block that waits again): those are cancelled too.
    for (int round = 0; round < 16 && !_waits.empty(); ++round) {
        auto waits = std::move(_waits);
        _waits.clear();
        for (auto& w : waits) {
            *w.cancelled = true;
            w.handle.resume();
        }
    }
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    // The tasks have already started, so awaiting them in turn does not run them one after
    // another.
    for (auto& t : tasks) {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Tessark::Engine
