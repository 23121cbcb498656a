/*
 * Checks the main-thread action helper, the toast text on the utility canvas and the rotator. The
 * action and rotator tests need just a bare FrameLoop, while the toast test boots the whole scene
 * through SdkTestBase.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/Runtime/Utils/ActionUtility.h"
#include "sdk/Runtime/Utils/FloatingAndFadeOutText.h"

using namespace SdkTest;
using CorvaneSDK::Ads::Runtime::Utils::ActionUtility;
using CorvaneSDK::Ads::Runtime::Utils::Rotator;

TEST(ActionUtility, AnActionPostedFromTheMainThreadRunsBeforeTheCallReturns) {
    FrameLoop loop;
    bool ran = false;
    // No frame is stepped before the check, so an action queued for the next frame would fail
    // here.
    ActionUtility::StartActionOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(ActionUtility, ASuppressedErrorIsLoggedAndSwallowed) {
    FrameLoop loop;
    Log::Capture capture;
    ActionUtility::StartActionOnMainThread([] { throw std::runtime_error("boom"); }, {}, true);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST(ActionUtility, ACancelledDelayNeverRuns) {
    FrameLoop loop;
    CancellationTokenSource source;
    bool ran = false;
    ActionUtility::StartActionDelay([&] { ran = true; }, 0.5f, source.Token());
    // Cancelling comes before any frame, and the second pumped afterwards is twice the delay.
    source.Cancel();
    Pump(loop, 1.0f);
    EXPECT_FALSE(ran);
}

struct ToastTest : SdkTestBase {};

TEST_F(ToastTest, TwoToastsInQuickSuccessionRiseAndVanishIndependently) {
    BootScene boot;
    boot.canvas->NotifyAdNotReady();
    Pump(boot.loop, 0.5f);
    boot.canvas->NotifyAdNotReady();
    auto& canvasObject = boot.canvas->gameObject();
    // Two children are permanent, so four means two toasts, the older at index 2. When the first
    // vanishes at about 1.1 s the second is 0.6 s old and stays; it is gone by 1.6 s.
    ASSERT_EQ(canvasObject.childCount(), 4u);
    auto* toast = canvasObject.GetChild(2).GetComponent<CorvaneSDK::Ads::Runtime::Utils::FloatingAndFadeOutText>();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), "Ad Is Loading!");
    Pump(boot.loop, 0.6f);
    EXPECT_EQ(canvasObject.childCount(), 3u);
    Pump(boot.loop, 0.5f);
    EXPECT_EQ(canvasObject.childCount(), 2u);
}

TEST(RotatorTest, IgnoringTheTimeScaleKeepsTurningWhileGameTimeStands) {
    FrameLoop loop;
    loop.scenes().Register("S", [](Scene& s) { s.CreateGameObject("R"); });
    auto* scene = loop.scenes().LoadScene("S");
    auto& real = scene->Find("R")->AddComponent<Rotator>();
    real._ignoreTimescale = true;
    auto& game = scene->Find("R")->AddComponent<Rotator>();
    Time::SetTimeScale(0);
    Pump(loop, 1.0f);
    // The time scale is global and this test has no fixture to restore it, so it is put back
    // before the checks.
    Time::SetTimeScale(1);
    EXPECT_NEAR(real.eulerAngles.z, 100.f, 1.f);
    EXPECT_EQ(game.eulerAngles.z, 0.f);
}
