/*
 * Plays whole boots, from loading the boot scene to an active gameplay scene, and checks how
 * consent, the loading bar and the app-open ad hold each other back. The bar waits at 0.25 for
 * consent and at 0.75 for the ad step, and the scene changes only when it is full. Tests set the
 * stored flag and remote record before Start, then step frames and answer the consent form or flip
 * the ad's readiness on the way. The counters and times in BootRun show whether and when the ad
 * step ran.
 */
#include <algorithm>
#include <vector>

#include "BootTestSupport.h"

using namespace BootTest;

namespace {

constexpr float kDt = 1.f / 64;  // exact in binary, so timer sums carry no rounding

TEST_F(BootFixture, BarHoldsAtQuarterUntilConsentThenBootsIntoGameplay) {
    CorvaneSDK::Local::LocalConsent::Instance().formRequiredOverride = true;
    BootRun run;
    run.Start();
    // 120 frames are 1.875 seconds, in which a free bar would have filled several times over, so
    // it is the missing consent that holds it.
    for (int i = 0; i < 120; ++i) run.loop.Step(kDt);
    EXPECT_FLOAT_EQ(run.splash->currentProgress, 0.25f);
    EXPECT_FLOAT_EQ(run.fill->fillAmount(), 0.25f);
    EXPECT_FALSE(run.gdpr->ShowGDPRPopupDone);
    EXPECT_FALSE(run.GameplayActive());
    ASSERT_TRUE(CorvaneSDK::Local::LocalConsent::Instance().FormOpen());

    CorvaneSDK::Local::LocalConsent::Instance().AnswerForm(true);
    // No ad wait occurs here: nothing is stored, so this counts as a first open, which skips the
    // ad by default.
    ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(GameManager::Instance(), run.manager);
    EXPECT_EQ(SplashCanvasController::Instance(), run.splash);
    EXPECT_TRUE(run.splash->isCanvasLoadDone);
    EXPECT_FLOAT_EQ(run.splash->currentProgress, 1.f);
    EXPECT_NE(run.loop.scenes().FindByName("Gameplay"), nullptr);
    // The consent object belongs to the boot scene and goes away with it, so run.gdpr must not be
    // used after the switch.
    EXPECT_EQ(run.loop.scenes().FindByName("GDPR", true), nullptr);
}

TEST_F(BootFixture, ImmediateConsentStillCapsBarAtQuarterUntilSeenAndAdStepWaitsForThreeQuarters) {
    SetStoredFirstOpen(false);
    BootRun run;
    run.Start();
    bool sawFlag = false;
    float lastProgress = 0;
    for (int i = 0; i < 400 && !run.GameplayActive(); ++i) {
        run.loop.Step(kDt);
        // Leaving here, before the checks below, matters because the step may have changed the
        // scene and taken the consent object with it.
        if (run.GameplayActive()) break;
        if (!sawFlag) {
            EXPECT_LE(run.splash->currentProgress, 0.25f) << "frame " << i;
        }
        // Updated after the check above, so the frame in which the flag first appears must still
        // show at most 0.25.
        sawFlag = sawFlag || run.gdpr->ShowGDPRPopupDone;
        EXPECT_GE(run.splash->currentProgress, lastProgress);
        lastProgress = run.splash->currentProgress;
    }
    ASSERT_TRUE(run.GameplayActive());
    EXPECT_TRUE(sawFlag);
    // aoaReady stays false, so the single show comes from the wait running out.
    EXPECT_EQ(run.shows, 1);
    EXPECT_GE(run.firstCheckProgress, 0.75f);
    EXPECT_LT(run.firstCheckProgress, 1.f);
}

// The app-open step by the two remote switches and the stored first-open flag.
TEST_F(BootFixture, AppOpenAdRules) {
    // The ad shows when open_ad_on is set and either this is not the first open or
    // first_open_ad_on is set. The stored flag is cleared whenever open_ad_on is set, even if no
    // ad was shown.
    struct Case {
        bool openAdOn, firstOpenAdOn;
        bool storedFirstOpen;  // before the boot
        bool expectShow;
        bool expectFirstOpenAfter;
    };
    const Case cases[] = {
        {true, false, true, false, false},   // defaults on the very first launch
        {true, false, false, true, false},   // later launches
        {true, true, true, true, false},     // first-launch ad allowed
        {true, true, false, true, false},
        {false, false, true, false, true},   // switched off: the flag is not consumed
        {false, true, true, false, true},
        {false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "open_ad_on " << c.openAdOn << " first_open_ad_on " << c.firstOpenAdOn
                                          << " first open " << c.storedFirstOpen);
        // Wipes what the previous case saved, so that each case depends only on its own row.
        SaveFileStore::Default().DeleteAll();
        SetStoredFirstOpen(c.storedFirstOpen);
        firebase.record.open_ad_on = c.openAdOn;
        firebase.record.first_open_ad_on = c.firstOpenAdOn;
        BootRun run;
        run.aoaReady = true;
        run.Start();
        ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
        EXPECT_EQ(run.shows, c.expectShow ? 1 : 0);
        // When no ad is due, readiness is not even asked for: the whole step is skipped, not just
        // the final show.
        EXPECT_EQ(run.readyChecks > 0, c.expectShow);
        EXPECT_EQ(StoredFirstOpen(), c.expectFirstOpenAfter);
    }
}

TEST_F(BootFixture, FirstStartWithDefaultsSkipsTheAdAndSecondStartOffersIt) {
    {
        // The inner scope ends the first run before the second begins. What carries over is the
        // save store, where the first boot has cleared the first-open flag.
        BootRun first;
        first.aoaReady = true;
        first.Start();
        ASSERT_TRUE(first.RunUntilGameplay(kDt, 400));
        EXPECT_EQ(first.shows, 0);
    }
    EXPECT_FALSE(StoredFirstOpen());
    BootRun second;
    second.aoaReady = true;
    second.Start();
    ASSERT_TRUE(second.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(second.shows, 1);
}

TEST_F(BootFixture, RemoteValuesFetchedDuringTheBootAreSeenByTheAdStep) {
    SetStoredFirstOpen(false);
    firebase.record.open_ad_on = true;
    BootRun run;
    run.aoaReady = true;
    run.Start();
    // Once the cap is 0.75 the record is taken; a fetch then switches app-open ads off.
    for (int i = 0; i < 200 && !run.gdpr->ShowGDPRPopupDone; ++i) run.loop.Step(kDt);
    // Guards the test's premise: below 0.75 the ad step cannot have begun, so the switch below
    // still comes in time.
    ASSERT_LT(run.splash->currentProgress, 0.75f);
    run.loop.Step(kDt);
    // Passes only if the ad step reads the live record; a copy of its values taken earlier would
    // still say true and show the ad.
    firebase.record.open_ad_on = false;
    ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(run.shows, 0);
}

TEST_F(BootFixture, NoAdReadyEndsTheWaitAtTheFirstFrameBeyondTwoSeconds) {
    SetStoredFirstOpen(false);
    BootRun run;
    run.Start();
    constexpr float dt = 0.125f;
    ASSERT_TRUE(run.RunUntilGameplay(dt, 400));
    // The show call is made even though no ad ever became ready; running out of time ends the
    // wait, not the step.
    ASSERT_EQ(run.shows, 1);
    // The step counts the game time of every frame it spends, the one it began in too:
    // 16 frames make exactly 2.0, which is still allowed, so the 17th ends it.
    float framesSpent = (run.showTime - run.firstCheckTime) / dt + 1;
    // The show comes 2.0 seconds after the first check: 2.0 / 0.125 = 16 frames, plus the one the
    // wait began in.
    EXPECT_FLOAT_EQ(framesSpent, 17.f);
    EXPECT_GT(framesSpent * dt, 2.0f);
    EXPECT_EQ(run.readyChecks, 18);
}

TEST_F(BootFixture, AdBecomingReadyEndsTheWaitEarly) {
    SetStoredFirstOpen(false);
    BootRun run;
    run.Start();
    // Stops at the first readiness check, which marks the start of the wait.
    for (int i = 0; i < 400 && run.readyChecks == 0; ++i) run.loop.Step(kDt);
    ASSERT_GT(run.readyChecks, 0);
    for (int i = 0; i < 32; ++i) run.loop.Step(kDt);  // half a second of not ready
    EXPECT_EQ(run.shows, 0);
    run.aoaReady = true;
    // Two frames give the wait time to notice the changed answer and make the show call.
    run.loop.Step(kDt);
    run.loop.Step(kDt);
    EXPECT_EQ(run.shows, 1);
    // Half a second and two frames have passed, well short of the two seconds at which the wait
    // would have ended by itself.
    EXPECT_LT(run.showTime - run.firstCheckTime, 1.f);
    ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(run.shows, 1);
}

TEST_F(BootFixture, SlowFramesNeverOvershootTheCapAndGameplayWaitsForAFullBar) {
    SetStoredFirstOpen(false);
    BootRun run;
    run.aoaReady = true;
    run.Start();
    std::vector<float> seen;
    for (int i = 0; i < 100 && !run.GameplayActive(); ++i) {
        run.loop.Step(0.25f);  // one frame moves the bar by 1.25 when not held
        if (run.GameplayActive()) {
            EXPECT_TRUE(run.splash->isCanvasLoadDone);
            EXPECT_EQ(run.splash->currentProgress, 1.f);
            break;
        }
        seen.push_back(run.splash->currentProgress);
        EXPECT_LE(run.splash->currentProgress, run.splash->maxProgress);
    }
    ASSERT_TRUE(run.GameplayActive());
    // A step of 1.25 overshoots every cap and is cut to it, so the bar can only rest exactly on 0,
    // a cap or 1. That is why exact float comparison works here.
    for (float p : seen) EXPECT_TRUE(p == 0.f || p == 0.25f || p == 0.75f || p == 1.f) << p;
    // Proves that the hold for the ad step lasts at least one visible frame even at this frame
    // rate.
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0.75f), seen.end());
}

TEST_F(BootFixture, MissingRemoteRecordBootsWithBuiltInDefaults) {
    // Removes the fake that the fixture's SetUp installed, so no record can be found during this
    // boot.
    CorvaneSDK::Ads::Core::FirebaseService::Instance = nullptr;
    SetStoredFirstOpen(false);
    BootRun run;
    run.aoaReady = true;
    run.Start();
    ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(run.shows, 1);  // open_ad_on defaults to true
}

TEST_F(BootFixture, GameManagerDestroyedMidBootStopsTheSequence) {
    CorvaneSDK::Local::LocalConsent::Instance().formRequiredOverride = true;
    BootRun run;
    run.Start();
    for (int i = 0; i < 30; ++i) run.loop.Step(kDt);
    Destroy(&run.manager->gameObject());
    run.loop.Step(kDt);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    // With the sequence still alive, this answer would let it continue. The 300 frames after it,
    // about 4.7 seconds, leave time for any leftover routine to show itself.
    CorvaneSDK::Local::LocalConsent::Instance().AnswerForm(true);
    for (int i = 0; i < 300; ++i) run.loop.Step(kDt);
    EXPECT_FALSE(run.GameplayActive());
    EXPECT_EQ(run.shows, 0);
}

}  // namespace

namespace {

TEST_F(BootFixture, ADuplicateGameManagerStartsNoSecondBoot) {
    SetStoredFirstOpen(false);
    BootRun run;
    int duplicateShows = 0;
    run.Start();
    GameObject& other = run.loop.scenes().GetActiveScene()->CreateGameObject("GameManager2");
    auto& duplicate = other.AddComponent<GameManager>();
    duplicate._gdprScript = run.gdpr;
    // The duplicate has its own ready answer and counter, so an ad shown through it cannot be
    // mistaken for one from the real manager.
    duplicate.appOpenAds.isReady = [] { return true; };
    duplicate.appOpenAds.show = [&] { ++duplicateShows; };
    run.aoaReady = true;
    run.loop.Step(kDt);
    // One loading routine only: the bar moved by one frame's worth.
    EXPECT_FLOAT_EQ(run.splash->currentProgress, kDt * 5);
    ASSERT_TRUE(run.RunUntilGameplay(kDt, 400));
    EXPECT_EQ(run.shows, 1);
    EXPECT_EQ(duplicateShows, 0);
    EXPECT_EQ(GameManager::Instance(), run.manager);
}

}  // namespace
