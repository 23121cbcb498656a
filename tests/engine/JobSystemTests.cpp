#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/jobs/JobSystem.h"

using namespace Tessark::Engine::Jobs;

namespace {

// Homes that wrap around, go negative and pile up on one worker.
std::vector<int> MixedHomes(int count) {
    std::vector<int> home;
    for (int i = 0; i < count; ++i) home.push_back(i % 3 == 0 ? 1 : (i * 7) % 11 - 4);
    return home;
}

// Runs the homed jobs and returns how often each index ran.
std::vector<int> RunCounts(JobSystem& jobs, int count) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    const std::vector<int> home = MixedHomes(count);
    jobs.RunHomed(home, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
    std::vector<int> out;
    for (auto& r : runs) out.push_back(r.load());
    return out;
}

bool WaitFor(const std::atomic<int>& value, int target) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (value.load() < target)
        if (std::chrono::steady_clock::now() > until) return false;
    return true;
}

}  // namespace

class JobSystemHomedTest : public ::testing::TestWithParam<int> {};

TEST_P(JobSystemHomedTest, EveryJobRunsExactlyOnceCallAfterCall) {
    JobSystem jobs(GetParam());
    for (int count : {0, 1, 2, 3, 17, 64, 5, 200}) {
        for (int call = 0; call < 20; ++call) {
            const std::vector<int> runs = RunCounts(jobs, count);
            ASSERT_EQ(runs, std::vector<int>(static_cast<size_t>(count), 1)) << count << " jobs, call " << call;
        }
    }
}

TEST_P(JobSystemHomedTest, TwoCallersAtOnceBothGetEveryJobDone) {
    JobSystem jobs(GetParam());
    std::atomic<int> wrong{0};
    auto caller = [&] {
        for (int call = 0; call < 100; ++call)
            if (RunCounts(jobs, 16) != std::vector<int>(16, 1)) wrong.fetch_add(1);
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_P(JobSystemHomedTest, AJobMayCallAgainAndItsJobsRunInPlace) {
    JobSystem jobs(GetParam());
    std::atomic<int> inner{0};
    std::atomic<int> elsewhere{0};
    const std::vector<int> home = MixedHomes(8);
    jobs.RunHomed(home, [&](int) {
        const auto self = std::this_thread::get_id();
        jobs.RunHomed(home, [&](int) {
            inner.fetch_add(1);
            if (std::this_thread::get_id() != self) elsewhere.fetch_add(1);
        });
    });
    EXPECT_EQ(inner.load(), 64);
    EXPECT_EQ(elsewhere.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Threads, JobSystemHomedTest, ::testing::Values(0, 1, 2, 4, 8));

TEST(JobSystemHomed, SequentialRunsInIndexOrderOnTheCaller) {
    for (int threads : {0, 1}) {
        JobSystem jobs(threads);
        std::vector<int> order;
        std::set<std::thread::id> ids;
        jobs.RunHomed(MixedHomes(12), [&](int i) {
            order.push_back(i);
            ids.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << threads;
        EXPECT_EQ(ids, std::set<std::thread::id>{std::this_thread::get_id()}) << threads;
    }
}

// Each job waits until every one has begun: that ends only when they run side by side, and
// while the caller is held in its own job every worker takes the one homed on it.
TEST(JobSystemHomed, EachWorkerTakesItsOwnJobAndTheyRunSideBySide) {
    constexpr int kWorkers = 4;
    JobSystem jobs(kWorkers);
    ASSERT_EQ(jobs.Workers(), kWorkers);
    for (int call = 0; call < 3; ++call) {
        std::atomic<int> started{0};
        std::atomic<int> timedOut{0};
        std::vector<std::thread::id> ranOn(kWorkers);
        jobs.RunHomed(std::vector<int>{0, 1, 2, 3}, [&](int i) {
            ranOn[static_cast<size_t>(i)] = std::this_thread::get_id();
            started.fetch_add(1);
            if (!WaitFor(started, kWorkers)) timedOut.fetch_add(1);
        });
        EXPECT_EQ(timedOut.load(), 0) << call;
        EXPECT_EQ(ranOn[0], std::this_thread::get_id()) << call;
        EXPECT_EQ(std::set<std::thread::id>(ranOn.begin(), ranOn.end()).size(), static_cast<size_t>(kWorkers)) << call;
        // Let the workers fall asleep now and then: a call must wake them.
        if (call == 1) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(JobSystemHomed, ATeamStoppedAtAnyMomentShutsDown) {
    for (int round = 0; round < 100; ++round) {
        JobSystem jobs(4);
        if (round % 2 == 0) {
            EXPECT_EQ(RunCounts(jobs, 9), std::vector<int>(9, 1));
        }
        if (round % 10 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(JobSystemHomed, WorkerCountFollowsTheThreadCount) {
    EXPECT_EQ(JobSystem(0).Workers(), 1);
    EXPECT_EQ(JobSystem(1).Workers(), 1);
    EXPECT_EQ(JobSystem(6).Workers(), 6);
}

// With threads beside the caller the launched job runs on a thread of its own while the
// caller goes on (the job waits for the caller to move on), and uses the workers from there
// while the caller's own calls run too; with one worker it runs in Wait, on the caller.
TEST(JobSystemLauncher, TheJobRunsBesideTheCallerOrInWaitWithOneWorker) {
    for (int threads : {0, 1, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        JobSystem jobs(threads);
        Launcher launcher;
        for (int round = 0; round < 30; ++round) {
            std::atomic<int> callerWent{0};
            std::atomic<int> timedOut{0};
            std::thread::id ranOn;
            std::vector<int> launchedRuns;
            launcher.Start(jobs, [&] {
                ranOn = std::this_thread::get_id();
                if (threads > 1 && !WaitFor(callerWent, 1)) timedOut.fetch_add(1);
                launchedRuns = RunCounts(jobs, 24);
            });
            EXPECT_TRUE(launcher.Pending());
            callerWent.store(1);
            EXPECT_EQ(RunCounts(jobs, 16), std::vector<int>(16, 1));
            launcher.Wait();
            EXPECT_FALSE(launcher.Pending());
            EXPECT_EQ(timedOut.load(), 0);
            EXPECT_EQ(launchedRuns, std::vector<int>(24, 1));
            EXPECT_EQ(ranOn == std::this_thread::get_id(), threads <= 1);
            launcher.Wait();
        }
    }
}

// One job at a time: a job started while one runs waits for it; what a job throws comes out
// of the Wait; a launcher destroyed with its job running waits for it.
TEST(JobSystemLauncher, OneJobAtATimeErrorsComeOutOfWaitAndTheEndWaits) {
    for (int threads : {0, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        JobSystem jobs(threads);
        std::atomic<int> order{0};
        int first = -1, second = -1;
        {
            Launcher launcher;
            launcher.Start(jobs, [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                first = order.fetch_add(1);
            });
            launcher.Start(jobs, [&] { second = order.fetch_add(1); });
            EXPECT_EQ(first, 0);
            launcher.Wait();
            EXPECT_EQ(second, 1);
            launcher.Start(jobs, [] { throw std::runtime_error("job failed"); });
            EXPECT_THROW(launcher.Wait(), std::runtime_error);
            EXPECT_NO_THROW(launcher.Wait());
            launcher.Start(jobs, [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                order.fetch_add(1);
            });
        }
        EXPECT_EQ(order.load(), 3);
    }
}
