/*
 * Exercises the growing wait between failed interstitial loads that the AdService base class
 * provides. FailingAdapter closes the loop: its load notes the game time and asks the base class
 * for a reload, and when the wait ends the base class calls the load again. Pump moves game time
 * forward in quarter-second steps, and the tests read the recorded times, the retry counter and
 * the pending flag. Each test creates its FrameLoop before the adapter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SdkFixture.h"
#include "sdk/Core/AdService.h"

using namespace SdkTest;
using CorvaneSDK::Ads::Core::AdService;

namespace {
// An adapter whose loads always fail, recording the game time of every load.
class FailingAdapter : public AdService {
public:
    std::vector<double> loadTimes;
    // What the adapter answers when the base class asks, at the end of a wait, whether a load is
    // still needed.
    bool ready = false;
    void Init() override {}
    void LoadInterstitial() override {
        loadTimes.push_back(Time::timeAsDouble());
        // Every load counts as failed, so one call starts an endless chain of retries.
        ScheduleReloadInterstitial();
    }
    bool IsInterstitialReady() override { return ready; }
    void ShowInterstitial() override {}
    void LoadReward() override {}
    bool IsRewardReady() override { return false; }
    void ShowReward() override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    void LoadMrec() override {}
    void ShowMrec() override {}
    void HideMrec() override {}
    bool IsMrecReady() override { return false; }
    void SetMrecPosition(Vector2) override {}
};

// Seconds between neighbouring loads, one fewer than the times given. They are rounded because a
// wait ends on a frame, up to a step late.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> out;
    for (size_t i = 1; i < times.size(); ++i) out.push_back(std::round(times[i] - times[i - 1]));
    return out;
}
}  // namespace

TEST(AdServiceBackOff, SuccessiveFailuresWait2_4_8_16_32_32Seconds) {
    FrameLoop loop;
    FailingAdapter adapter;
    adapter.LoadInterstitial();
    // The waits add up to 94 s, with loads at about 0, 2, 6, 14, 30, 62 and 94 s: seven loads and
    // six gaps. The last two gaps show that the wait stops growing at 32 s.
    Pump(loop, 2 + 4 + 8 + 16 + 32 + 32 + 0.5f, 0.25f);
    ASSERT_GE(adapter.loadTimes.size(), 7u);
    std::vector<double> gaps = Gaps(adapter.loadTimes);
    gaps.resize(6);
    EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 32}));
}

TEST(AdServiceBackOff, ASuccessfulLoadResetsTheNextWaitTo2Seconds) {
    FrameLoop loop;
    FailingAdapter adapter;
    adapter.LoadInterstitial();
    // Loads have happened at 0, 2 and 6 s, and the third has already scheduled its 8 s wait, which
    // the reset below does not shorten.
    Pump(loop, 2 + 4 + 0.5f, 0.25f);
    ASSERT_EQ(adapter.loadTimes.size(), 3u);
    adapter._interRetryAttempt = 0;  // what an adapter does on a successful load
    Pump(loop, 8, 0.25f);              // the pending 8 s wait ends
    size_t before = adapter.loadTimes.size();
    // The load at about 14 s failed with the counter at 0, so the next comes 2 s later, at 16 s.
    // This pump runs from 14.5 to 16.75 s and catches exactly that one.
    Pump(loop, 2.25f, 0.25f);
    EXPECT_EQ(adapter.loadTimes.size(), before + 1);
}

TEST(AdServiceBackOff, AFailureWhileAReloadIsPendingSchedulesNothingMore) {
    FrameLoop loop;
    FailingAdapter adapter;
    adapter.ScheduleReloadInterstitial();
    adapter.ScheduleReloadInterstitial();
    // The second call must not raise the counter either, or the next wait would be 4 s after a
    // single failure.
    EXPECT_EQ(adapter._interRetryAttempt, 1);
    Pump(loop, 2.5f, 0.25f);
    EXPECT_EQ(adapter.loadTimes.size(), 1u);
}

TEST(AdServiceBackOff, AReloadWhoseWaitEndsWhileAnAdIsReadyDoesNotLoad) {
    FrameLoop loop;
    FailingAdapter adapter;
    adapter.ScheduleReloadInterstitial();
    adapter.ready = true;
    Pump(loop, 3, 0.25f);
    EXPECT_TRUE(adapter.loadTimes.empty());
    // The pending flag is cleared even though nothing was loaded; left set, it would block every
    // later reload.
    EXPECT_FALSE(adapter._isScheduleReloadInter);
}
