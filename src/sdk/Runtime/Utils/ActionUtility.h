#pragma once
// How the SDK's callbacks reach the game: run an action after a delay in game or real
// time, or on the main thread (at once when already there, else at the frame loop's
// post point). Errors of an action are logged, never passed to the caller.
#include <functional>

#include "engine/tasks/Cancellation.h"

namespace CorvaneSDK::Ads::Runtime::Utils {

class ActionUtility {
public:
    // Runs action after delaySecs of game time, unless token is cancelled first.
    static void StartActionDelay(std::function<void()> action, float delaySecs,
                                 Tessark::Engine::CancellationToken token = {});
    static void StartActionDelayRealtime(std::function<void()> action, float delaySecs,
                                         Tessark::Engine::CancellationToken token = {});
    // With suppressError an exception of the action is logged as an error and swallowed;
    // without it the failure ends the action and is reported the way a task failure is.
    static void StartActionOnMainThread(std::function<void()> action, Tessark::Engine::CancellationToken token = {},
                                        bool suppressError = true);
};

}  // namespace CorvaneSDK::Ads::Runtime::Utils
