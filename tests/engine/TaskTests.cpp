/*
 * Checks coroutine tasks, delays and thread hand-over by stepping a FrameLoop by hand, so game and
 * real time both advance by the seconds passed to Step. Tasks are started with Forget and carry on
 * during later Steps. Work from other threads must come back to the main thread there too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/tasks/MainThread.h"

using namespace Tessark::Engine;

namespace {
struct Flag {
    bool done = false;
};

// The coroutine holds f by reference, so the Flag must outlive the task; the other parameters are
// copied into its frame.
Task<void> DelayThenSet(float s, TimeKind kind, Flag& f, CancellationToken t = {}) {
    co_await Delay(s, kind, t);
    f.done = true;
}

Task<int> Inner() {
    co_await NextFrame();
    co_return 41;
}

Task<void> Outer(int& out) { out = co_await Inner() + 1; }
}  // namespace

struct DelayCase {
    TimeKind kind;
    float timeScale;
    bool expectDone;
};

class DelayUnderTimeScale : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayUnderTimeScale, GameTimeStandsStillAtScaleZeroRealTimeDoesNot) {
    FrameLoop loop;
    Time::SetTimeScale(GetParam().timeScale);
    Flag f;
    DelayThenSet(0.5f, GetParam().kind, f).Forget();
    // Ten steps make 1 s, twice the delay, so float rounding cannot decide the outcome.
    for (int i = 0; i < 10; ++i) loop.Step(0.1f);
    EXPECT_EQ(f.done, GetParam().expectDone);
    // The scale is static and would otherwise carry over into later tests.
    Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DelayUnderTimeScale,
                         ::testing::Values(DelayCase{TimeKind::Game, 1, true}, DelayCase{TimeKind::Game, 0, false},
                                           DelayCase{TimeKind::Real, 0, true}, DelayCase{TimeKind::Real, 1, true}));

TEST(Task, DelayResumesOnTheFirstFrameItsTimeHasPassed) {
    FrameLoop loop;
    Flag f;
    DelayThenSet(0.25f, TimeKind::Game, f).Forget();
    // Two steps reach 0.2 s, short of 0.25; the third reaches 0.3 and must resume the task.
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_FALSE(f.done);
    loop.Step(0.1f);
    EXPECT_TRUE(f.done);
}

TEST(Task, NestedTasksReturnValues) {
    FrameLoop loop;
    int out = 0;
    Outer(out).Forget();
    // Inner waits for a frame first, so nothing is written before the Step; then 41 + 1 gives 42.
    EXPECT_EQ(out, 0);
    loop.Step(0.1f);
    EXPECT_EQ(out, 42);
}

TEST(Task, WaitUntilChecksEveryFrameAndCancellationEndsTheWait) {
    FrameLoop loop;
    bool ready = false;
    int stage = 0;
    CancellationTokenSource cts;
    // The lambda is kept in a variable because a coroutine reads its captures from the closure
    // object, which must live until the task ends.
    auto t1 = [&]() -> Task<void> {
        co_await WaitUntil([&] { return ready; });
        stage = 1;
    };
    auto t2 = [&]() -> Task<void> {
        co_await WaitUntil([] { return false; }, cts.Token());
        stage = 99;
    };
    t1().Forget();
    t2().Forget();
    loop.Step(0.1f);
    EXPECT_EQ(stage, 0);
    ready = true;
    cts.Cancel();
    Log::Capture capture;
    loop.Step(0.1f);
    EXPECT_EQ(stage, 1);
    EXPECT_TRUE(capture.Messages().empty());  // cancellation is not an error
}

TEST(Task, ExceptionEndsOnlyThatTaskAndIsLogged) {
    FrameLoop loop;
    Log::Capture capture;
    Flag other;
    auto bad = []() -> Task<void> {
        co_await NextFrame();
        throw std::runtime_error("kaput");
    };
    bad().Forget();
    // Needs two steps, while the other task throws in an earlier frame, so finishing shows that
    // the loop went on.
    DelayThenSet(0.15f, TimeKind::Game, other).Forget();
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_TRUE(capture.Contains("kaput"));
    EXPECT_TRUE(other.done);
}

TEST(Task, PostsFromAnyThreadRunOnTheMainThreadAtTheEndOfTheFrame) {
    FrameLoop loop;
    std::atomic<bool> ranOnMain{false};
    // Were the posted function run on the worker itself, ranOnMain would stay false and the last
    // check would fail.
    std::thread worker([&] { MainThread::Post([&] { ranOnMain = MainThread::IsMainThread(); }); });
    worker.join();
    EXPECT_FALSE(ranOnMain);
    loop.Step(0.1f);
    EXPECT_TRUE(ranOnMain);
}

TEST(Task, PoolTasksResumeOnTheMainThreadAfterWhenAll) {
    FrameLoop loop;
    std::atomic<int> sum{0};
    bool resumedOnMain = false;
    bool finished = false;
    auto chunk = [&](int v) -> Task<void> {
        co_await RunOnThreadPool([&sum, v] { sum += v; });
    };
    auto all = [&]() -> Task<void> {
        std::vector<Task<void>> tasks;
        for (int i = 1; i <= 6; ++i) tasks.push_back(chunk(i));
        co_await WhenAll(std::move(tasks));
        resumedOnMain = MainThread::IsMainThread();
        finished = true;
    };
    all().Forget();
    // The bound turns a lost resume into a failed check instead of a hang. Waiting for the pool
    // first lets each Step find finished work to resume.
    for (int i = 0; i < 200 && !finished; ++i) {
        WaitForThreadPool();
        loop.Step(0.01f);
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(resumedOnMain);
    EXPECT_EQ(sum.load(), 21);
}
