/*
 * Brings SDK callbacks to the main thread and the frame loop. A delayed action becomes a task that
 * nobody awaits, while an immediate one runs in place on the main thread or is posted to it.
 * Cancelling the token drops an action that is still waiting or queued.
 */
#include "sdk/Runtime/Utils/ActionUtility.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/Task.h"

namespace CorvaneSDK::Ads::Runtime::Utils {
using namespace Tessark::Engine;

namespace {
Task<void> RunAfter(std::function<void()> action, float delaySecs, TimeKind kind, CancellationToken token) {
    // Cancellation ends the wait with an exception, so the action below is not reached.
    co_await Delay(delaySecs, kind, token);
    if (action) action();
}

// Exceptions stop here in both modes; the flag only decides whether a standard exception's message
// gets the prefix.
void RunGuarded(const std::function<void()>& action, bool suppressError) {
    try {
        action();
    } catch (const std::exception& e) {
        Log::Error(std::string(suppressError ? "" : "Main-thread action failed: ") + e.what());
    } catch (...) {
        Log::Error("Main-thread action failed with an unknown exception");
    }
}
}  // namespace

// Waits live on the frame loop, so a delay asked for from a service thread starts on the
// main thread.
static void StartDelay(std::function<void()> action, float delaySecs, TimeKind kind, CancellationToken token) {
    if (MainThread::IsMainThread()) {
        RunAfter(std::move(action), delaySecs, kind, std::move(token)).Forget();
        return;
    }
    // The lambda is mutable so that the captured action and token can be moved into the task
    // instead of copied.
    MainThread::Post([action = std::move(action), delaySecs, kind, token = std::move(token)]() mutable {
        RunAfter(std::move(action), delaySecs, kind, std::move(token)).Forget();
    });
}

void ActionUtility::StartActionDelay(std::function<void()> action, float delaySecs, CancellationToken token) {
    StartDelay(std::move(action), delaySecs, TimeKind::Game, std::move(token));
}

void ActionUtility::StartActionDelayRealtime(std::function<void()> action, float delaySecs, CancellationToken token) {
    StartDelay(std::move(action), delaySecs, TimeKind::Real, std::move(token));
}

void ActionUtility::StartActionOnMainThread(std::function<void()> action, CancellationToken token, bool suppressError) {
    if (!action) return;
    auto run = [action = std::move(action), token = std::move(token), suppressError] {
        // Checked when the action is about to run, so a cancel made after posting still counts.
        if (token.IsCancellationRequested()) return;
        RunGuarded(action, suppressError);
    };
    // On the main thread the action has finished when this call returns; elsewhere it is only
    // queued.
    if (MainThread::IsMainThread()) run();
    else MainThread::Post(std::move(run));
}

}  // namespace CorvaneSDK::Ads::Runtime::Utils
