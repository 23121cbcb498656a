/*
 * Drives the AdManager facade through a booted scene and checks when it refuses an ad, which
 * callbacks it runs, what it reports, and how it counts play time. A test usually builds a
 * BootScene, calls StartAds to get ads loaded, then moves time on with Pump and plays the
 * network's part with calls such as Close or ReportPaid. Results are read back from the event
 * recorder, the local attribution service, the simulated networks and the stores. Server values,
 * consent and stored milestones must be set before the BootScene is built. The collapsible banner
 * and milestone tests share the same fixture.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"

using namespace SdkTest;
using CorvaneSDK::Ads::Core::FirebaseService;

namespace {
struct AdManagerTest : SdkTestBase {
    void ServerValues(nlohmann::json values) { Local::LocalFirebase::Instance().SetServerValues(std::move(values)); }
};
}  // namespace

// The second request comes while the first ad is still open. It is turned down and runs its own
// continuation at once, while the first continuation waits for the close. Mixing the two up would
// let the game carry on underneath a visible ad, or carry on twice.
TEST_F(AdManagerTest, RequestOneSecondAfterAnInterstitialRunsItsContinuationAndReturnsFalse) {
    // With a capping time of 0 the capping cannot be what refuses the second request. The ASSERT
    // below makes sure that the value has arrived.
    ServerValues({{"inter_ad_capping_time", 0}});
    BootScene boot;
    boot.StartAds();
    ASSERT_EQ(AnalyticController::Current()->inter_ad_capping_time, 0.f);
    int first = 0, second = 0;
    ASSERT_TRUE(boot.ads->ShowInterstitial([&] { ++first; }, nullptr, "inter_a"));
    Pump(boot.loop, 1.0f);
    EXPECT_FALSE(boot.ads->ShowInterstitial([&] { ++second; }, nullptr, "inter_b"));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    BootScene::Max().Close("inter");
    Pump(boot.loop, 0.2f);
    EXPECT_EQ(first, 1) << "the shown ad's own continuation runs when it closes";
    EXPECT_EQ(second, 1) << "the skipped request's continuation is not run again";
}

// Each refusal is set up to have one cause: first the gap just marked, then the block once 1.3 s
// have passed, then the capping, with about 2.3 s gone of its 20 s. The last argument lifts the
// capping and nothing else.
TEST_F(AdManagerTest, IgnoreCappingStillObeysTheBlockAndTheGap) {
    BootScene boot;
    boot.StartAds();
    int runs = 0;
    ASSERT_TRUE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p"));
    BootScene::Max().Close("inter");
    Pump(boot.loop, 1.0f);  // reloaded 0.5 s after the close
    ASSERT_TRUE(boot.ads->IsInterstitialReady());
    boot.ads->MarkLastTimeShowFullScreenAds();
    EXPECT_FALSE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p", true)) << "gap";
    Pump(boot.loop, 1.3f);
    boot.ads->isBlockInter = true;
    EXPECT_FALSE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p", true)) << "block";
    boot.ads->isBlockInter = false;
    EXPECT_FALSE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p", false)) << "capping 20 s";
    EXPECT_TRUE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p", true));
    // One run comes from the first ad's close and three from the refused requests. The last ad is
    // still open, so its continuation has not run yet.
    EXPECT_EQ(runs, 4);
}

// The ad clock ignores the time scale, so a game frozen at scale 0 still moves towards its next
// ad. Pausing the app does stop it. After the resume it is still stopped at 0.3 s and runs again
// by 0.7 s, the start being due at 0.5 s.
TEST_F(AdManagerTest, AdClockStopsWhilePausedButNotAtTimeScaleZero) {
    BootScene boot;
    Pump(boot.loop, 1.0f);
    float t0 = boot.ads->timer();
    Time::SetTimeScale(0);
    Pump(boot.loop, 1.0f);
    EXPECT_NEAR(boot.ads->timer() - t0, 1.0f, 1e-3);
    // The time scale is global, so it is put back before the pause is tested, and so that it does
    // not reach later tests.
    Time::SetTimeScale(1);
    boot.loop.SetPaused(true);
    float t1 = boot.ads->timer();
    Pump(boot.loop, 2.0f);
    EXPECT_FLOAT_EQ(boot.ads->timer(), t1);
    boot.loop.SetPaused(false);
    Pump(boot.loop, 0.3f);
    EXPECT_TRUE(boot.ads->isPause()) << "the clock runs again only 0.5 s after resuming";
    Pump(boot.loop, 0.4f);
    EXPECT_FALSE(boot.ads->isPause());
}

// A refused rewarded ad differs from a refused interstitial: neither callback runs, nothing is
// logged and no toast appears. A caller that waits for one of the callbacks gets no answer to such
// a request.
TEST_F(AdManagerTest, ARewardRequestInsideTheGapDoesNothingAtAll) {
    BootScene boot;
    boot.StartAds();
    boot.ads->MarkLastTimeShowFullScreenAds();
    int ok = 0, failed = 0;
    boot.recorder().Clear();
    // The attribution list is not cleared here as the recorder is, so its size before the request
    // serves as the baseline.
    size_t attribution = Local::LocalAppsFlyer::Instance().events.size();
    boot.ads->ShowReward([&] { ++ok; }, [&] { ++failed; }, "rw_spin", "spin");
    EXPECT_TRUE(boot.recorder().Events().empty());
    EXPECT_EQ(Local::LocalAppsFlyer::Instance().events.size(), attribution);
    EXPECT_EQ(boot.canvas->gameObject().childCount(), 2u) << "popup and template, no toast";
    Pump(boot.loop, 0.5f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(BootScene::Max().IsOpen("reward"));
}

// The second argument of Close tells whether the ad was watched to the end. An early close grants
// nothing, yet the show still counts: the total is 1 after it, and the second show reports an
// accumulated count of 2.
TEST_F(AdManagerTest, RewardWatchedToTheEndGrantsItAndClosingEarlyDoesNot) {
    BootScene boot;
    boot.StartAds();
    int ok = 0;
    boot.ads->ShowReward([&] { ++ok; }, nullptr, "rw_spin", "spin");
    BootScene::Max().Close("reward", false);
    // The 1.5 s cover both the 1.2 s gap and the reload, so that the second request can be shown.
    Pump(boot.loop, 1.5f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(AdManager::TotalRewards(), 1);
    boot.ads->ShowReward([&] { ++ok; }, nullptr, "rw_spin", "spin");
    BootScene::Max().Close("reward", true);
    Pump(boot.loop, 0.2f);
    EXPECT_EQ(ok, 1);
    auto shown = boot.recorder().EventsNamed("videoads_show");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].Text("reward"), "spin");
    EXPECT_EQ(shown[1].Text("accumulated_count"), "2");
}

// Without StartAds no rewarded ad is loaded. Even the fail callback stays silent then; the player
// gets a toast instead, which is the third child of the canvas beside the popup and the template.
TEST_F(AdManagerTest, NoRewardReadyShowsTheToastAndRunsNothing) {
    BootScene boot;
    Pump(boot.loop, 0.5f);
    int calls = 0;
    boot.ads->ShowReward([&] { ++calls; }, [&] { ++calls; }, "rw_spin", "spin");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(boot.recorder().Count("videoads_show_notready"), 1);
    EXPECT_EQ(boot.canvas->gameObject().childCount(), 3u) << "popup, template and one toast";
}

// The test makes no request of its own: the single one comes from StartAds. It has no placement,
// so it is logged under FirstLoad with a count of 1.
TEST_F(AdManagerTest, FirstInterstitialRequestWithEmptyPlacementIsLoggedAsFirstLoad) {
    BootScene boot;
    boot.StartAds();
    auto requests = boot.recorder().EventsNamed("fullads_request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Text("location"), "FirstLoad");
    EXPECT_EQ(requests[0].Text("accumulated_count"), "1");
    EXPECT_EQ(requests[0].Text("mediation"), "applovin");
}

TEST_F(AdManagerTest, FirstInterstitialEverRaisesOnFirstShowInterOnce) {
    BootScene boot;
    boot.StartAds();
    int first = 0, displayed = 0;
    boot.ads->onFirstShowInter += [&] { ++first; };
    boot.ads->onInterDisplayed += [&] { ++displayed; };
    boot.ads->ShowInterstitial(nullptr, nullptr, "a");
    BootScene::Max().Close("inter");
    // Lasts longer than the 20 s interstitial capping, so that the second ad is shown too and the
    // first-show event gets a chance to fire wrongly.
    Pump(boot.loop, 21);
    boot.ads->ShowInterstitial(nullptr, nullptr, "b");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(displayed, 2);
    EXPECT_TRUE(AdManager::FirstShowInter());
}

// Close delivers its callback on a worker thread, and the facade has to hand it over to the frame
// loop. The flag is therefore still false right after the close and turns true with the next
// pumped frames. Running the continuation directly would let game code run off the main thread.
TEST_F(AdManagerTest, WorkerThreadCallbacksReachTheCallerOnTheMainThread) {
    BootScene boot;
    boot.StartAds();
    // Switched after StartAds, so that loading has already gone through in the usual way and the
    // show and close are what arrive from the worker thread.
    BootScene::Max().SetDelivery(Local::Delivery::WorkerThread);
    bool onMain = false;
    boot.ads->ShowInterstitial([&] { onMain = MainThread::IsMainThread(); }, nullptr, "p");
    BootScene::Max().Close("inter");
    EXPECT_FALSE(onMain);
    Pump(boot.loop, 0.1f);
    EXPECT_TRUE(onMain);
}

TEST_F(AdManagerTest, TheNetworkReceivesThePlayersConsentAnswer) {
    for (bool consent : {false, true}) {
        UseFolder(dir);
        Game::GDPRScript::HasUserConsent = consent;
        BootScene boot;
        boot.StartAds();
        // A refusal and an answer that was never passed on would both read as false, so consentSet
        // is checked as well.
        EXPECT_TRUE(BootScene::Max().consentSet());
        EXPECT_EQ(BootScene::Max().hasUserConsent(), consent);
    }
}

// The impression is reported while the ad is still open, before any close. The placement has to be
// the one given to ShowInterstitial, and attribution receives 3, the code for Applovin.
TEST_F(AdManagerTest, PaidImpressionsCarryThePlacementAndUsd) {
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowInterstitial(nullptr, nullptr, "inter_gameOver");
    auto paid = boot.recorder().EventsNamed("ad_impression_new");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Text("placement"), "inter_gameOver");
    EXPECT_EQ(paid[0].Text("currency"), "USD");
    EXPECT_EQ(paid[0].Text("ad_platform"), "Applovin");
    ASSERT_EQ(Local::LocalAppsFlyer::Instance().revenues.size(), 1u);
    EXPECT_EQ(Local::LocalAppsFlyer::Instance().revenues[0].mediationCode, 3);
}

// A second Init must keep the adapter, since that is the one holding the loaded ads. Comparing the
// pointers shows that it was not replaced.
TEST_F(AdManagerTest, InitTwiceDoesNothingTheSecondTime) {
    BootScene boot;
    boot.StartAds();
    auto* adapter = boot.ads->mainAdMediation();
    boot.ads->Init();
    EXPECT_EQ(boot.ads->mainAdMediation(), adapter);
}

// A collapsible cycle hides the normal banner and ends in one of three ways: 20 s after its start,
// 2 s after both the paid and the impression report have come in, or 2 s after a failed load.
// DestroyBanner ends it at once. While no cycle runs, isCompleteCollapBannerCycle is true.
struct CollapTest : AdManagerTest {};

// Without reports the timeout alone can end the cycle: at 19.5 s it is still running and at 20.5 s
// it is over. The collapsible view must then be gone from the network, not just hidden, and the
// normal banner back on screen.
TEST_F(CollapTest, CollapsibleCycleEndsAtTheTimeoutWithoutPaidImpressions) {
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowMaxBanner();
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 0.5f);
    EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_TRUE(BootScene::Admob().BannerVisible("collap"));
    EXPECT_FALSE(BootScene::Max().BannerVisible("banner"));
    EXPECT_EQ(BootScene::Admob().LastExtras("collap").at("collapsible"), "top");
    boot.ads->LoadAndShowCollapsibleBanner();  // ignored while running
    EXPECT_EQ(BootScene::Admob().LoadCount("collap"), 1);
    Pump(boot.loop, 19.0f);
    EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle());
    Pump(boot.loop, 1.0f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_FALSE(BootScene::Admob().BannerExists("collap"));
    EXPECT_TRUE(BootScene::Max().BannerVisible("banner"));
}

// The paid report comes at 0.5 s and three more seconds change nothing. The impression at 3.5 s
// completes the pair, so the cycle still runs at 5.0 s and is over at 5.6 s, far ahead of the 20 s
// timeout.
TEST_F(CollapTest, PaidThenImpressionEndsTheCycleTwoSecondsLater) {
    BootScene boot;
    boot.StartAds();
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 0.5f);
    BootScene::Admob().ReportPaid("collap");
    Pump(boot.loop, 3.0f);
    EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle()) << "paid alone does not end it";
    BootScene::Admob().ReportImpression("collap");
    Pump(boot.loop, 1.5f);
    EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle());
    Pump(boot.loop, 0.6f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_EQ(boot.recorder().Count("banner_collap_paid"), 1);
    EXPECT_EQ(boot.recorder().Count("ad_impression_new"), 0) << "backfill revenue is not forwarded";
}

TEST_F(CollapTest, AFailedLoadEndsTheCycleTwoSecondsAfterTheFailure) {
    BootScene boot;
    boot.StartAds();
    // Set after StartAds and before the cycle, so that the load the cycle starts is the one that
    // fails.
    BootScene::Admob().Script("collap").loadFallback = Local::LoadOutcome::NoFill;
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 2.3f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_EQ(boot.recorder().Count("banner_collap_request_failed"), 1);
}

// The complete flag means that no cycle is running, so it stays true when the server switch keeps
// one from starting. Code that waits for the flag is not held up.
TEST_F(CollapTest, SwitchedOffNoCycleStarts) {
    Local::LocalFirebase::Instance().SetServerValues({{"banner_collap_on", false}});
    BootScene boot;
    boot.StartAds();
    boot.ads->LoadAndShowCollapsibleBanner();
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_EQ(BootScene::Admob().LoadCount("collap"), 0);
}

// The index stored in TimePlayMileStone picks the next milestone, and the stored minutes decide
// whether it is reached. The first minute raises 1m and moves the index to 1. With 4.0 minutes
// stored and about one more played, 3m is well passed and the index goes to 2, while 5m is not
// reported yet.
TEST_F(AdManagerTest, PlayTimeMilestonesFollowTheStoredMinutes) {
    BootScene boot;
    Pump(boot.loop, 59.0f, 0.5f);
    EXPECT_EQ(boot.recorder().Count("FTUE_user_playtime_1m"), 0);
    Pump(boot.loop, 1.5f, 0.5f);
    EXPECT_EQ(boot.recorder().Count("FTUE_user_playtime_1m"), 1);
    EXPECT_EQ(PrefsStore::Default().GetInt("TimePlayMileStone", 0), 1);
    SaveFileStore::Default().Save("TimePlay", 4.0);
    Pump(boot.loop, 60.0f, 0.5f);
    EXPECT_EQ(boot.recorder().Count("FTUE_user_playtime_3m"), 1);
    EXPECT_EQ(boot.recorder().Count("FTUE_user_playtime_5m"), 0);
    EXPECT_EQ(PrefsStore::Default().GetInt("TimePlayMileStone", 0), 2);
}

// 30 s are 0.5 minutes. The second call finds nothing new to add; counting the same stretch again
// would store 1.0. The tolerance of 0.02 minutes is 1.2 s.
TEST_F(AdManagerTest, BackgroundTwiceAddsTheMinutesOnce) {
    BootScene boot;
    Pump(boot.loop, 30.0f, 0.5f);
    boot.ads->OnAppStateChanged(false);
    boot.ads->OnAppStateChanged(false);
    EXPECT_NEAR(SaveFileStore::Default().Load<double>("TimePlay", 0), 0.5, 0.02);
}

TEST_F(AdManagerTest, PlayTimeStopwatchesFollowTheForegroundAndThePause) {
    BootScene boot;
    Pump(boot.loop, 2.0f);
    EXPECT_NEAR(boot.ads->IngameTimeElapsed(), 2.0, 0.15);
    EXPECT_NEAR(boot.ads->IngameNoAdTimeElapsed(), 2.0, 0.15);
    boot.loop.SetPaused(true);
    // Read after the pause has begun, so that both stopwatches must already stand still; the
    // checks after the 3 s allow no drift.
    const double inGame = boot.ads->IngameTimeElapsed(), noAds = boot.ads->IngameNoAdTimeElapsed();
    Pump(boot.loop, 3.0f);
    EXPECT_DOUBLE_EQ(boot.ads->IngameTimeElapsed(), inGame) << "stopped in the background";
    EXPECT_DOUBLE_EQ(boot.ads->IngameNoAdTimeElapsed(), noAds) << "stopped while paused";
    boot.loop.SetPaused(false);
    Pump(boot.loop, 1.0f);
    // Both stopwatches gain the full second after the resume, within 0.15 s, so they do not share
    // the 0.5 s delay of the ad clock.
    EXPECT_NEAR(boot.ads->IngameTimeElapsed(), inGame + 1.0, 0.15);
    EXPECT_NEAR(boot.ads->IngameNoAdTimeElapsed(), noAds + 1.0, 0.15);
}

// The properties hold the milliseconds at the moment of logging and are compared as exact text, so
// no time may be pumped between the event and the checks. The lower limit of 2500 keeps two zeros
// from passing as a match.
TEST_F(AdManagerTest, EveryEventCarriesThePlayTimesAsUserProperties) {
    BootScene boot;
    Pump(boot.loop, 3.0f);
    FirebaseService::Instance->LogEvent("some_event");
    auto inApp = boot.recorder().UserProperty("time_in_app");
    ASSERT_TRUE(inApp);
    EXPECT_EQ(*inApp, std::to_string(boot.ads->IngameTimeElapsedMillisecond()));
    EXPECT_GT(std::stoll(*inApp), 2500);
    EXPECT_EQ(boot.recorder().UserProperty("time_in_app_no_ads"),
              std::to_string(boot.ads->IngameNoAdTimeElapsedMillisecond()));
}

namespace {
// The pair is the stored milestone index and the minutes which that index waits for.
struct MilestoneTest : AdManagerTest, ::testing::WithParamInterface<std::pair<int, int>> {};
}  // namespace

// Each index is tried just short of its minutes and just past them. For index 1, which waits for 3
// minutes, 1.5 stored plus one played gives 2.5 and nothing happens, while 2.5 plus one gives 3.5,
// which raises the event and stores index 2.
TEST_P(MilestoneTest, EachIndexWaitsForItsOwnMinutes) {
    auto [index, minutes] = GetParam();
    for (double stored : {minutes - 1.5, minutes - 0.5}) {
        SCOPED_TRACE(stored);
        UseFolder(dir);
        PrefsStore::Default().SetInt("TimePlayMileStone", index);
        SaveFileStore::Default().Save("TimePlay", stored);
        BootScene boot;
        Pump(boot.loop, 60.5f, 0.5f);  // the first check adds about one measured minute
        const std::string name = "FTUE_user_playtime_" + std::to_string(minutes) + "m";
        const bool reached = stored + 1 >= minutes;
        EXPECT_EQ(boot.recorder().Count(name), reached ? 1 : 0);
        EXPECT_EQ(PrefsStore::Default().GetInt("TimePlayMileStone", 0), reached ? index + 1 : index);
    }
}

// Indices 8 and 9 both wait for 35 minutes and so raise the same event name. A change to the
// milestone table has to be repeated here.
INSTANTIATE_TEST_SUITE_P(Minutes, MilestoneTest,
                         ::testing::Values(std::pair{0, 1}, std::pair{1, 3}, std::pair{2, 5}, std::pair{3, 10},
                                           std::pair{4, 15}, std::pair{5, 20}, std::pair{6, 25}, std::pair{7, 30},
                                           std::pair{8, 35}, std::pair{9, 35}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.first); });

TEST_F(AdManagerTest, EveryStepOfAFullScreenAdReachesAttribution) {
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowInterstitial(nullptr, nullptr, "p");
    BootScene::Max().Close("inter");
    // Long enough to clear the 1.2 s gap, without which the rewarded request would be dropped
    // silently, and to let the interstitial reload, which the count of 2 below depends on.
    Pump(boot.loop, 1.5f);
    boot.ads->ShowReward(nullptr, nullptr, "r", "spin");
    BootScene::Max().Close("reward");
    Pump(boot.loop, 1.0f);
    auto count = [](const std::string& name) {
        int n = 0;
        // Whole names are compared, and each match adds 1 to the count.
        for (auto& e : Local::LocalAppsFlyer::Instance().events) n += e.name == name;
        return n;
    };
    for (const char* name : {"af_inter_logicgame", "af_inter_displayed", "af_rewarded_logicgame", "af_rewarded_displayed"})
        EXPECT_EQ(count(name), 1) << name;
    for (const char* name : {"af_inter_successfullyloaded", "af_rewarded_successfullyloaded"})
        EXPECT_EQ(count(name), 2) << name << ": the first load and the reload after the close";
}

// Hide and show act on whichever banner the cycle has put in front. Bringing back the normal
// banner here would put two banners on screen in the middle of a cycle.
TEST_F(CollapTest, WhileACycleRunsShowBannerShowsTheCollapsibleOne) {
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowMaxBanner();
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 0.5f);
    boot.ads->HideBanner();
    EXPECT_FALSE(BootScene::Admob().BannerVisible("collap"));
    boot.ads->ShowBanner();
    EXPECT_TRUE(BootScene::Admob().BannerVisible("collap"));
    EXPECT_FALSE(BootScene::Max().BannerVisible("banner"));
}

// The reports come in the opposite order to the test above, and the cycle still ends 2 s later.
// The banner is then hidden, and the next 20 s run past the moment when the timeout would have
// fired and shown it again.
TEST_F(CollapTest, ACycleEndedByItsReportsLeavesNoTimeoutBehind) {
    BootScene boot;
    boot.StartAds();
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 0.5f);
    BootScene::Admob().ReportImpression("collap");
    BootScene::Admob().ReportPaid("collap");
    Pump(boot.loop, 2.5f);
    ASSERT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    ASSERT_TRUE(BootScene::Max().BannerVisible("banner"));
    boot.ads->HideBanner();
    Pump(boot.loop, 20.0f);
    EXPECT_FALSE(BootScene::Max().BannerVisible("banner")) << "the old timeout must not show it again";
}

TEST_F(AdManagerTest, ASecondFacadeRemovesItselfAndADestroyedOneLeavesNoInstance) {
    BootScene boot;
    GameObject& other = boot.loop.scenes().GetActiveScene()->CreateGameObject("AdManager2");
    auto& second = other.AddComponent<AdManager>(TestSettings());
    boot.loop.Step(0.1f);
    EXPECT_EQ(AdManager::Instance, boot.ads);
    // Compares the address alone. The second component may already have been destroyed by the step
    // above, so it must not be used any more.
    EXPECT_NE(&second, boot.ads);
    EXPECT_EQ(boot.loop.scenes().FindByName("AdManager2", true), nullptr) << "the second one destroyed its object";
    EXPECT_EQ(boot.loop.scenes().FindObjectsOfType<AdManager>(true).size(), 1u);
    // The first facade goes with the root object. The instance pointer has to be cleared along
    // with it, or later callers would reach a destroyed object.
    Destroy(boot.root);
    boot.loop.Step(0.1f);
    EXPECT_EQ(AdManager::Instance, nullptr);
}

TEST_F(CollapTest, ACycleStartedAfterDestroyBannerRunsItsOwnFullTimeout) {
    BootScene boot;
    boot.StartAds();
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 10.0f);
    boot.ads->DestroyBanner();
    ASSERT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 11.0f);
    EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle()) << "the first cycle's timeout must not end the second";
    Pump(boot.loop, 9.5f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
}
