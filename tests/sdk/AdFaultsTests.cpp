// The ad layer under faults: the full-screen gap and the app-open checks, display and load
// failures of each format, pause and resume in quick succession, the adapters' own
// guards, and the banner reports, each through the facade the game calls.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"
#include "sdk/Runtime/AdServices/ApplovinControllerCorvane.h"

using namespace SdkTest;
using CorvaneSDK::Ads::Core::MediationNetwork;
using AdServices::AdmobService::AdmobControllerCorvane;
using AdServices::ApplovinService::ApplovinControllerCorvane;

namespace {
// Values given to ServerValues have to be in place before the test builds its BootScene, because
// start-up is what takes them in. Scripts for a first load follow the same order.
struct AdFaultsTest : SdkTestBase {
    static void ServerValues(nlohmann::json values) {
        Local::LocalFirebase::Instance().SetServerValues(std::move(values));
    }
};

enum class FullScreen { Interstitial, Rewarded, AppOpen };

// The unit is the ad unit id looked up at the Max network, so it has to match the kind: Ask opens
// an ad by kind, while the checks look at the unit. The name becomes the last part of the test's
// name.
struct GapCase {
    const char* name;
    FullScreen kind;
    const char* unit;
};

struct GapTest : AdFaultsTest, ::testing::WithParamInterface<GapCase> {};

// Asks for one full-screen ad of the case's kind, as the game would.
void Ask(BootScene& boot, FullScreen kind, int& continuations) {
    // The callbacks count into the caller's variable because they can run after Ask has returned.
    // ShowAoa takes no callbacks, so the counter stays untouched for that kind, and a check on it
    // would mean nothing there.
    switch (kind) {
        case FullScreen::Interstitial:
            boot.ads->ShowInterstitial([&] { ++continuations; }, nullptr, "inter_gap");
            break;
        case FullScreen::Rewarded:
            boot.ads->ShowReward([&] { ++continuations; }, [&] { ++continuations; }, "rw_gap", "gap");
            break;
        case FullScreen::AppOpen: boot.ads->ShowAoa(); break;
    }
}
}  // namespace

// The two requests stand on either side of the 1.2 s limit: the mark is set at 0, the request at
// 1.0 s must leave the unit closed, and the one at 1.3 s must open it. Nothing is pumped between a
// request and its check, so the ad has to open within the call itself.
TEST_P(GapTest, NoFullScreenAdStartsWithinOnePointTwoSecondsOfTheLast) {
    const GapCase& c = GetParam();
    BootScene boot;
    boot.StartAds();
    // Without a loaded ad the first request would also leave the unit closed, and the refusal
    // would prove nothing about the gap.
    ASSERT_TRUE(BootScene::Max().IsReady(c.unit));
    // Setting the mark by hand starts the gap without showing an ad. No ad is left open to get in
    // the way, and the interstitial's longer capping does not start either, which is why the
    // request at 1.3 s can succeed.
    boot.ads->MarkLastTimeShowFullScreenAds();
    Pump(boot.loop, 1.0f);
    int continuations = 0;
    Ask(boot, c.kind, continuations);
    EXPECT_FALSE(BootScene::Max().IsOpen(c.unit)) << "1.0 s after the last full-screen ad";
    Pump(boot.loop, 0.3f);
    Ask(boot, c.kind, continuations);
    EXPECT_TRUE(BootScene::Max().IsOpen(c.unit)) << "1.3 s after the last full-screen ad";
}

// The lambda turns the case's name into the test's suffix. GoogleTest needs these suffixes to be
// unique within the suite and made of letters, digits or underscores, so a new case must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Kinds, GapTest,
                         ::testing::Values(GapCase{"Interstitial", FullScreen::Interstitial, "inter"},
                                           GapCase{"Rewarded", FullScreen::Rewarded, "reward"},
                                           GapCase{"AppOpen", FullScreen::AppOpen, "aoa"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 1.5 s before the click outlast any gap left from start-up, so the refusal 1.0 s after the
// click can come from the click alone. At 1.3 s after it the same request goes through.
TEST_F(AdFaultsTest, ABannerClickHoldsTheNextFullScreenAdBack) {
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowMaxBanner();
    Pump(boot.loop, 1.5f);
    BootScene::Max().Click("banner");
    Pump(boot.loop, 1.0f);
    int runs = 0;
    EXPECT_FALSE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p"));
    // A refused interstitial still runs its continuation, and without waiting for another frame,
    // so a game that carries on from there is not left hanging. The second request shows an ad,
    // whose continuation waits for the close.
    EXPECT_EQ(runs, 1);
    Pump(boot.loop, 0.3f);
    EXPECT_TRUE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "p"));
}

TEST_F(AdFaultsTest, AppOpenAdsWaitForTheirOwnCappingTime) {
    BootScene boot;
    boot.StartAds();
    Pump(boot.loop, 1.5f);
    boot.ads->ShowAoa();
    ASSERT_TRUE(BootScene::Max().IsOpen("aoa"));
    BootScene::Max().Close("aoa");
    Pump(boot.loop, 2.0f);
    // The reload has to be finished here, or the refusal below could come from a missing ad
    // instead of the capping time.
    ASSERT_TRUE(BootScene::Max().IsReady("aoa")) << "reloaded after it closed";
    EXPECT_FALSE(boot.ads->IsAoaPassedCappingTime());
    boot.ads->ShowAoa();
    EXPECT_FALSE(BootScene::Max().IsOpen("aoa")) << "30 s capping";
    Pump(boot.loop, 27.0f);
    boot.ads->ShowAoa();
    EXPECT_FALSE(BootScene::Max().IsOpen("aoa")) << "29 s after the last";
    Pump(boot.loop, 1.2f);
    EXPECT_TRUE(boot.ads->IsAoaPassedCappingTime());
    boot.ads->ShowAoa();
    EXPECT_TRUE(BootScene::Max().IsOpen("aoa"));
    EXPECT_EQ(BootScene::Max().ShowCount("aoa"), 2);
}

TEST_F(AdFaultsTest, AppOpenAdsSwitchedOffAreNeverShown) {
    ServerValues({{"open_ad_on", false}});
    BootScene boot;
    boot.StartAds();
    Pump(boot.loop, 1.5f);
    // An ad is loaded and the start-up wait is over, so the server's switch is what remains to
    // stop the show. The switch does not stop the loading.
    ASSERT_TRUE(boot.ads->IsAoaReady());
    boot.ads->ShowAoa();
    EXPECT_EQ(BootScene::Max().ShowCount("aoa"), 0);
}

// A true result means that the show was started, not that the ad appeared: here the display fails
// afterwards and the continuation has to run all the same. Waiting 25 s more would expose a late
// callback that runs it a second time.
TEST_F(AdFaultsTest, AnInterstitialThatFailsToDisplayRunsItsContinuationOnceAndReloads) {
    BootScene boot;
    boot.StartAds();
    // The script is set after StartAds because it concerns the show, not the load. The ad must
    // load normally first, or the request would never reach the display step.
    BootScene::Max().Script("inter").shows = {Local::ShowOutcome::DisplayFail};
    int runs = 0;
    EXPECT_TRUE(boot.ads->ShowInterstitial([&] { ++runs; }, nullptr, "inter_gameOver"));
    Pump(boot.loop, 0.2f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boot.recorder().Count("fullads_show_failed"), 1);
    Pump(boot.loop, 1.0f);
    EXPECT_TRUE(boot.ads->IsInterstitialReady()) << "reloaded 0.5 s after the failure";
    Pump(boot.loop, 25.0f);
    EXPECT_EQ(runs, 1);
}

// The two callbacks exclude each other: a display failure counts as a failed reward and must grant
// nothing. The last check, taken after the reload, makes sure that loading the next ad does not
// report the old failure again.
TEST_F(AdFaultsTest, ARewardedAdThatFailsToDisplayRunsTheFailCallbackOnly) {
    BootScene boot;
    boot.StartAds();
    BootScene::Max().Script("reward").shows = {Local::ShowOutcome::DisplayFail};
    int ok = 0, failed = 0;
    boot.ads->ShowReward([&] { ++ok; }, [&] { ++failed; }, "rw_spin", "spin");
    Pump(boot.loop, 0.2f);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(boot.recorder().Count("videoads_show_failed"), 1);
    Pump(boot.loop, 1.0f);
    EXPECT_TRUE(boot.ads->IsRewardReady());
    EXPECT_EQ(failed, 1);
}

namespace {
// The flag picks the retry counter, the load method and the ready check that belong to the unit,
// so the flag and the unit must name the same format.
struct LoadCase {
    const char* name;
    const char* unit;
    bool interstitial;
};
// Reads the adapter's own retry counter, which the facade calls used here do not give. The two
// formats keep separate counters, so a failing interstitial does not lengthen the wait of a
// rewarded ad.
struct MaxLoadTest : AdFaultsTest, ::testing::WithParamInterface<LoadCase> {
    static int Attempt(CorvaneSDK::Ads::Core::AdService& a, bool interstitial) {
        return interstitial ? a._interRetryAttempt : a._rewardRetryAttempt;
    }
};
}  // namespace

// The wait doubles with the counter: the first failure sets it to 1 and the retry comes after 2 s,
// the second sets it to 2 and the retry comes after 4 s. The third load is past the two scripted
// failures and succeeds, which puts the counter back to 0.
TEST_P(MaxLoadTest, AFailedLoadIsRetriedAndASuccessResetsTheBackOff) {
    const LoadCase& c = GetParam();
    // The script must be ready before StartAds, which makes the first load. That load has already
    // failed by the time StartAds returns, hence one load and a counter of 1 in the first checks.
    BootScene::Max().Script(c.unit).loads = {Local::LoadOutcome::NoFill, Local::LoadOutcome::NoFill};
    BootScene boot;
    boot.StartAds();
    auto& main = *boot.ads->mainAdMediation();
    EXPECT_EQ(BootScene::Max().LoadCount(c.unit), 1);
    EXPECT_EQ(Attempt(main, c.interstitial), 1);
    Pump(boot.loop, 2.2f);
    EXPECT_EQ(BootScene::Max().LoadCount(c.unit), 2) << "retried 2 s after the failure";
    EXPECT_EQ(Attempt(main, c.interstitial), 2);
    Pump(boot.loop, 4.2f);
    EXPECT_EQ(BootScene::Max().LoadCount(c.unit), 3) << "then 4 s after the second";
    EXPECT_TRUE(c.interstitial ? main.IsInterstitialReady() : main.IsRewardReady());
    EXPECT_EQ(Attempt(main, c.interstitial), 0) << "a successful load starts the back-off over";
}

// The load is asked of the adapter directly, so its own guard is tested and not one in the facade.
// The guard has to stand before the request event as well as before the network call, or analytics
// would count requests that were never made.
TEST_P(MaxLoadTest, NothingLoadsBeforeTheNetworkIsInitialised) {
    const LoadCase& c = GetParam();
    BootScene::Max().SetInitializes(false);
    BootScene boot;
    boot.StartAds();
    auto& main = *boot.ads->mainAdMediation();
    int requests = 0;
    // Both events feed one counter, so a request raised for the wrong format would be noticed too.
    main.OnInterLoadRequest += [&] { ++requests; };
    main.OnRewardLoadRequest += [&] { ++requests; };
    if (c.interstitial) main.LoadInterstitial();
    else main.LoadReward();
    Pump(boot.loop, 0.5f);
    EXPECT_EQ(BootScene::Max().LoadCount(c.unit), 0);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(boot.ads->IsInit);
}

INSTANTIATE_TEST_SUITE_P(Formats, MaxLoadTest,
                         ::testing::Values(LoadCase{"Interstitial", "inter", true},
                                           LoadCase{"Rewarded", "reward", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks at 6.5 s and 7.5 s enclose the 7 s delay. Unlike the 2 s and 4 s waits of the other
// formats, the first retry here already takes the full 7 s.
TEST_F(AdFaultsTest, AnAppOpenLoadFailureIsRetriedSevenSecondsLater) {
    BootScene::Max().Script("aoa").loads = {Local::LoadOutcome::NoFill};
    BootScene boot;
    boot.StartAds();
    EXPECT_FALSE(boot.ads->IsAoaReady());
    Pump(boot.loop, 6.5f);
    EXPECT_EQ(BootScene::Max().LoadCount("aoa"), 1);
    Pump(boot.loop, 1.0f);
    EXPECT_EQ(BootScene::Max().LoadCount("aoa"), 2);
    EXPECT_TRUE(boot.ads->IsAoaReady());
}

namespace {
struct PauseCase {
    const char* name;
    float secondPauseAfter;  // seconds after the resume
    bool shownBeforeTheSecondPause;  // the app-open ad comes 0.25 s after a resume
};
struct PauseTest : AdFaultsTest, ::testing::WithParamInterface<PauseCase> {};
}  // namespace

// A resume starts two delayed steps: the app-open ad after 0.25 s and the ad clock after 0.5 s.
// Whatever is still waiting when the second pause comes must be dropped, or it would fire during
// the 3 s in the background, where the clock and the show count are checked. The second resume
// then starts both steps afresh, and 0.6 s is enough for them.
TEST_P(PauseTest, ASecondPauseCancelsTheResumesClockStartAndAppOpenAd) {
    BootScene boot;
    boot.StartAds();
    Pump(boot.loop, 1.5f);
    ASSERT_TRUE(boot.ads->IsAoaReady());
    boot.loop.SetPaused(true);
    Pump(boot.loop, 1.0f);
    const PauseCase& c = GetParam();
    boot.loop.SetPaused(false);
    Pump(boot.loop, c.secondPauseAfter, 0.05f);
    const int before = BootScene::Max().ShowCount("aoa");
    EXPECT_EQ(before, c.shownBeforeTheSecondPause ? 1 : 0);
    // An ad that did appear is closed before the pause, so that no open ad is carried over into
    // the background part.
    if (before) BootScene::Max().Close("aoa");
    boot.loop.SetPaused(true);
    const float frozen = boot.ads->timer();
    Pump(boot.loop, 3.0f);
    EXPECT_TRUE(boot.ads->isPause());
    EXPECT_FLOAT_EQ(boot.ads->timer(), frozen) << "the clock stays frozen in the background";
    EXPECT_EQ(BootScene::Max().ShowCount("aoa"), before) << "no app-open ad while in the background";
    boot.loop.SetPaused(false);
    Pump(boot.loop, 0.6f, 0.05f);
    EXPECT_FALSE(boot.ads->isPause());
    // When the first resume was cut short, this one ad comes from the second resume. In the other
    // two cases it was shown earlier, and the second resume adds none because the 30 s capping
    // time is still running.
    EXPECT_EQ(BootScene::Max().ShowCount("aoa"), 1) << "one app-open ad in all, in the foreground";
}

// The pauses fall at 0.1 s, before both delayed steps, and at 0.35 s and 0.45 s, between the ad at
// 0.25 s and the clock at 0.5 s. A change to either delay calls for new values here.
INSTANTIATE_TEST_SUITE_P(Delays, PauseTest,
                         ::testing::Values(PauseCase{"BeforeTheAppOpenAd", 0.1f, false},
                                           PauseCase{"BeforeTheClock", 0.35f, true},
                                           PauseCase{"JustBeforeTheClock", 0.45f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct ExpandCase {
    const char* name;
    bool collapsibleLoad;
    bool collapsedBefore;
    const char* type;
};
struct ExpandTest : AdFaultsTest, ::testing::WithParamInterface<ExpandCase> {};
}  // namespace

// An expansion counts as collapsible when the banner was loaded that way and has not been closed
// yet. After one collapse, or after a plain load, it is normal. The click that follows must carry
// the same type as the show.
TEST_P(ExpandTest, AnExpandedBannerIsTypedByHowItWasLoadedAndWhetherItWasClosed) {
    const ExpandCase& c = GetParam();
    BootScene boot;
    boot.StartAds();
    auto* admob = boot.ads->backfillMediation();
    // The facade call starts a whole collapsible cycle, while the adapter call with false loads
    // the same unit as a plain banner.
    if (c.collapsibleLoad) boot.ads->LoadAndShowCollapsibleBanner();
    else admob->LoadBanner(false);
    Pump(boot.loop, 0.3f);
    if (c.collapsedBefore) {
        BootScene::Admob().Collapse("collap");
        Pump(boot.loop, 1.2f);
    }
    // Loading and collapsing may have left events behind, and the checks below expect exactly one
    // show and one click.
    boot.recorder().Clear();
    BootScene::Admob().Expand("collap");
    auto shows = boot.recorder().EventsNamed("banner_collap_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].Text("type"), c.type);
    EXPECT_EQ(admob->bannerIsCollapsible(), std::string(c.type) == "collapsible");
    BootScene::Admob().Click("collap");
    auto clicks = boot.recorder().EventsNamed("banner_collap_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Text("type"), c.type);
}

INSTANTIATE_TEST_SUITE_P(Banners, ExpandTest,
                         ::testing::Values(ExpandCase{"Collapsible", true, false, "collapsible"},
                                           ExpandCase{"CollapsibleClosedBefore", true, true, "normal"},
                                           ExpandCase{"Normal", false, false, "normal"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The id is stored before the scene is built and StartAds is never called, so the event has to
// come from the booted scene itself. The 40 s run leaves room for a repeat, which the count of 1
// rules out. For idfv the key has to be there, but its value is left open.
TEST_F(AdFaultsTest, AttributionGetsOneMappingEventWhenThePseudoIdIsStored) {
    PrefsStore::Default().SetString("_user_pseudo_id", "pseudo-1");
    BootScene boot;
    Pump(boot.loop, 40.0f, 0.5f);
    int mappings = 0;
    for (auto& e : Local::LocalAppsFlyer::Instance().events) {
        if (e.name != "mapping_id") continue;
        ++mappings;
        ASSERT_TRUE(e.values);
        EXPECT_EQ(e.values->at("user_pseudo_id"), "pseudo-1");
        EXPECT_TRUE(e.values->contains("idfv"));
    }
    EXPECT_EQ(mappings, 1);
}

// The network is held as an int so that 7, which is none of the three named networks, can be
// tested as well: it falls back to 11. Each code is checked twice, from GetMediationType and in
// the revenue entry that a paid event produces.
TEST_F(AdFaultsTest, EachMediationNetworkHasItsAttributionCode) {
    struct Case {
        int network;
        int code;
    };
    for (Case c : {Case{static_cast<int>(MediationNetwork::Admob), 1}, Case{static_cast<int>(MediationNetwork::Applovin), 3},
                   Case{static_cast<int>(MediationNetwork::IronSource), 2}, Case{7, 11}}) {
        SCOPED_TRACE(c.network);
        EXPECT_EQ(AppsFlyerManager::GetMediationType(static_cast<MediationNetwork>(c.network)), c.code);
        // Each pass needs a clean state and its own scene, since the size check below expects a
        // single revenue entry and would fail on one kept from the pass before.
        UseFolder(dir);
        BootScene boot;
        CorvaneSDK::Ads::Core::AdValue v;
        v.adPlatform = static_cast<MediationNetwork>(c.network);
        v.adType = CorvaneSDK::Ads::Core::AdType::banner;
        v.adCurrency = "USD";
        boot.ads->OnAdPaidEvent(v);
        ASSERT_EQ(Local::LocalAppsFlyer::Instance().revenues.size(), 1u);
        EXPECT_EQ(Local::LocalAppsFlyer::Instance().revenues[0].mediationCode, c.code);
    }
}

namespace {
// An empty custom position means that SetMrecPosition is not called before the load. An empty
// placed one means that the network must hold no position for the view, which then sits at the
// bottom edge.
struct MrecCase {
    const char* name;
    bool admob;
    std::optional<Vector2> custom;
    std::optional<Vector2> placed;
};
struct MrecTest : AdFaultsTest, ::testing::WithParamInterface<MrecCase> {};
}  // namespace

// SetMrecPosition works in two ways. Before the load there is no view, so the adapter has to
// remember the position and use it when LoadMrec creates one. Afterwards the same call must move
// the existing view, even one that started at the edge.
TEST_P(MrecTest, LoadMrecPlacesTheViewAtTheCustomPositionWhenOneWasSet) {
    const MrecCase& c = GetParam();
    FrameLoop loop;
    Local::AdNetwork& network = c.admob ? Local::AdNetwork::Admob() : Local::AdNetwork::Max();
    std::unique_ptr<CorvaneSDK::Ads::Core::AdService> adapter;
    if (c.admob) {
        AdServices::AdmobConfig config;
        config.mrecID = "mrec";
        adapter = std::make_unique<AdmobControllerCorvane>(config, nullptr);
    } else {
        AdServices::ApplovinConfig config;
        config.mrecID = "mrec";
        adapter = std::make_unique<ApplovinControllerCorvane>(config, nullptr, nullptr);
    }
    if (c.custom) adapter->SetMrecPosition(*c.custom);
    adapter->LoadMrec();
    Pump(loop, 0.2f);
    ASSERT_TRUE(network.BannerExists("mrec"));
    EXPECT_FALSE(network.BannerTop("mrec")) << "bottom by default";
    auto placed = network.BannerPosition("mrec");
    ASSERT_EQ(placed.has_value(), c.placed.has_value());
    if (placed) {
        EXPECT_FLOAT_EQ(placed->x, c.placed->x);
        EXPECT_FLOAT_EQ(placed->y, c.placed->y);
    }
    adapter->SetMrecPosition({50, 60});
    ASSERT_TRUE(network.BannerPosition("mrec"));
    EXPECT_FLOAT_EQ(network.BannerPosition("mrec")->x, 50) << "an existing view moves";
}

// Max keeps the fractions, while Admob cuts them off: 10.7 becomes 10, where rounding would give
// 11, and 20.2 becomes 20.
INSTANTIATE_TEST_SUITE_P(
    Adapters, MrecTest,
    ::testing::Values(MrecCase{"MaxAtTheEdge", false, std::nullopt, std::nullopt},
                      MrecCase{"MaxAtTheCustomPosition", false, Vector2{10.7f, 20.2f}, Vector2{10.7f, 20.2f}},
                      MrecCase{"AdmobAtTheEdge", true, std::nullopt, std::nullopt},
                      MrecCase{"AdmobAtWholePoints", true, Vector2{10.7f, 20.2f}, Vector2{10, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFaultsTest, AdmobReportsEachAdapterByItsState) {
    BootScene::Admob().SetAdapterStatus({{"LocalBidder", true}, {"LocalWaterfall", false}});
    // The capture must exist before StartAds, because the adapter lines are logged while the
    // network initialises.
    Log::Capture capture;
    BootScene boot;
    boot.StartAds();
    EXPECT_TRUE(capture.Contains("Initialization Admob Complete"));
    EXPECT_TRUE(capture.Contains("Adapter: LocalBidder is initialized."));
    EXPECT_TRUE(capture.Contains("Adapter: LocalWaterfall not ready."));
}

TEST_F(AdFaultsTest, AMissingAdmobSettingsFileLeavesTheBackfillOffAndTheGameGoesOn) {
    auto content = dir / "content";
    std::filesystem::create_directories(content / "config");
    // Copies the two other settings files into the test's folder, so that the Admob one is the
    // single thing missing and the main network can still be configured.
    for (const char* kept : {"applovin.json", "remote_config.json"})
        std::filesystem::copy_file(std::filesystem::path(TESSARK_CONTENT_DIR) / "config" / kept,
                                   content / "config" / kept);
    Resources::SetRoot(content.string());
    EXPECT_FALSE(AdServices::AdmobConfig::Load().has_value());
    Log::Capture capture;
    // The settings are read from the files instead of the fixture's defaults, so the banner unit
    // checked at the end is local-max-banner and not banner.
    BootScene boot(AdManager::LoadSettings());
    boot.StartAds();
    // The content root is shared state and outlives the test. The checks before this point are
    // EXPECTs, which do not leave the function, so a failing one cannot skip the reset.
    Resources::SetRoot(TESSARK_CONTENT_DIR);
    EXPECT_TRUE(capture.Contains("Admob config is null, unable to start"));
    EXPECT_FALSE(boot.ads->backfillMediation()->IsInit);
    EXPECT_TRUE(boot.ads->IsInit) << "the main network starts all the same";
    // With the backfill off, no load result or report can end the cycle early. The 21 s cover its
    // 20 s timeout, after which the main network's banner has to be on screen.
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 21.0f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
    EXPECT_TRUE(BootScene::Max().BannerVisible("local-max-banner"));
}

// This reads the shipped content, not test data, so changing the banner id or the collapsible
// setting there means changing this test too.
TEST_F(AdFaultsTest, TheShippedAdmobSettingsAreRead) {
    auto config = AdServices::AdmobConfig::Load();
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->bannerID, "local-admob-collapsible-banner");
    EXPECT_TRUE(config->bannerIsCollapsible);
}

// Asking for a banner that failed to load must not be reported as a show. The second load is
// requested by hand so that the test need not wait for a retry, and the next ShowMaxBanner then
// raises both the plain event and the one numbered 1.
TEST_F(AdFaultsTest, TheNormalBannerIsReportedShownOnlyOnceItHasLoaded) {
    BootScene::Max().Script("banner").loads = {Local::LoadOutcome::NoFill};
    BootScene boot;
    boot.StartAds();
    boot.ads->ShowMaxBanner();
    EXPECT_EQ(boot.recorder().Count("bannerads_show"), 0) << "no banner has loaded";
    boot.ads->mainAdMediation()->LoadBanner();
    Pump(boot.loop, 0.2f);
    boot.ads->ShowMaxBanner();
    EXPECT_EQ(boot.recorder().Count("bannerads_show"), 1);
    EXPECT_EQ(boot.recorder().Count("bannerads_show_1"), 1);
}
