// The local ad networks as content/config/local_ad_networks.json sets them up: the shipped
// settings take the success path of every format, and other settings take each failure
// path end to end, with the caller's continuation run exactly once.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"

using namespace SdkTest;

namespace {
// Fixture for tests that choose their own ad network settings; the parameterised FailureTest
// builds on it too.
struct AdNetworkTest : SdkTestBase {
    // Networks made from here on follow these settings (nullopt: the shipped file).
    static void Networks(std::optional<nlohmann::json> settings) {
        // The settings go in before the reset, so that a network made after it can only read the
        // new ones. Call this before building a BootScene or taking a network, or the test runs on
        // a network made from earlier settings.
        Local::AdNetwork::UseSettings(std::move(settings));
        Local::AdNetwork::ResetAll();
    }
};

// Loads one interstitial unit the given number of times and returns the outcomes in order, true
// for a fill and false for a failed load. Both callbacks append to the same vector, so its order
// is the order of the answers.
std::vector<bool> Fills(Local::AdNetwork& network, FrameLoop& loop, int loads) {
    std::vector<bool> out;
    Local::AdUnitListener l;
    l.loaded = [&](const Local::AdInfo&) { out.push_back(true); };
    l.loadFailed = [&](const Local::AdError&) { out.push_back(false); };
    network.SetListener("unit", std::move(l));
    for (int i = 0; i < loads; ++i) {
        network.Load("unit", Local::AdKind::Interstitial);
        // Each load gets its answer before the next one starts. A load answered later than this
        // would be absent from the result, and the comparison would fail on length.
        Pump(loop, 0.1f);
    }
    return out;
}
}  // namespace

// Out-of-range numbers are clamped: a fill rate of 3 becomes 1 and a latency of -1 becomes 0. A
// string or null falls back to the default, which is 1 for filling and 0 for display failures.
// Both kinds of bad value are logged, while a missing key takes its default silently.
TEST_F(AdNetworkTest, SettingsAreReadPerFormatWithBadValuesLoggedAndBounded) {
    struct Case {
        const char* json;
        double fillRate, displayFailureRate;
        float latency;
        bool logged;
    };
    for (Case c : {Case{R"({"fill_rate": 0.5, "display_failure_rate": 0.25, "load_latency_seconds": 2})", 0.5, 0.25, 2, false},
                   Case{R"({"fill_rate": 3, "load_latency_seconds": -1})", 1, 0, 0, true},
                   Case{R"({"fill_rate": "most", "display_failure_rate": null})", 1, 0, 0, true},
                   Case{R"({})", 1, 0, 0, false}}) {
        SCOPED_TRACE(c.json);
        // Opened for each case, so a message from one case cannot satisfy the next.
        Log::Capture capture;
        auto p = Local::ProfileFromSettings(nlohmann::json::parse(c.json), "max.interstitial");
        EXPECT_DOUBLE_EQ(p.fillRate, c.fillRate);
        EXPECT_DOUBLE_EQ(p.displayFailureRate, c.displayFailureRate);
        EXPECT_FLOAT_EQ(p.latency, c.latency);
        // The log names the setting by the prefix passed to ProfileFromSettings, which tells the
        // reader which format holds the bad value.
        EXPECT_EQ(capture.Contains("max.interstitial."), c.logged);
        // None of the cases names a delay for these reports, so all four must stay unset instead
        // of becoming zero.
        EXPECT_FALSE(p.impressionAfter || p.paidAfter || p.expandAfter || p.collapseAfter);
    }
}

// A rate decides by attempt number and not by chance: at 0.25 the fourth and eighth of eight loads
// fill. That makes an exact sequence testable.
TEST_F(AdNetworkTest, RatesAreSpreadEvenlyOverTheAttempts) {
    Networks(nlohmann::json{{"max", {{"interstitial", {{"fill_rate", 0.25}}}}}});
    FrameLoop loop;
    EXPECT_EQ(Fills(Local::AdNetwork::Max(), loop, 8),
              (std::vector<bool>{false, false, false, true, false, false, false, true}));
    EXPECT_EQ(Fills(Local::AdNetwork::Admob(), loop, 3), (std::vector<bool>{true, true, true}))
        << "the other network keeps its own settings";
}

// Two kinds of bad entry in one file. The unknown format's fill rate of 0 must not leak into
// interstitials, and an interstitial entry that is a number leaves the defaults in force, so both
// loads still fill.
TEST_F(AdNetworkTest, AnUnknownFormatIsLoggedAndIgnored) {
    // Capturing starts before the settings are installed, so the messages are caught whether they
    // are written then or when the network is first used.
    Log::Capture capture;
    Networks(nlohmann::json{{"max", {{"popunder", {{"fill_rate", 0}}}, {"interstitial", 5}}}});
    FrameLoop loop;
    EXPECT_EQ(Fills(Local::AdNetwork::Max(), loop, 2), (std::vector<bool>{true, true}));
    EXPECT_TRUE(capture.Contains("unknown format \"popunder\""));
    EXPECT_TRUE(capture.Contains("max.interstitial is not an object"));
}

TEST_F(AdNetworkTest, TheShippedSettingsTakeTheSuccessPathOfEveryFormat) {
    Networks(std::nullopt);
    BootScene boot;
    boot.StartAds();
    Pump(boot.loop, 1.0f);
    ASSERT_TRUE(boot.ads->IsInterstitialReady());
    ASSERT_TRUE(boot.ads->IsRewardReady());
    ASSERT_TRUE(boot.ads->IsAoaReady());

    int continued = 0, rewarded = 0, failed = 0;
    // The continuation may not run until the ad has closed, so the test closes it by hand and then
    // pumps before counting.
    ASSERT_TRUE(boot.ads->ShowInterstitial([&] { ++continued; }, nullptr, "inter_gameOver"));
    BootScene::Max().Close("inter");
    Pump(boot.loop, 1.5f);
    EXPECT_EQ(continued, 1);
    boot.ads->ShowReward([&] { ++rewarded; }, [&] { ++failed; }, "rw_spin", "spin");
    // The second argument marks the ad as watched to its end, which is what earns the reward.
    BootScene::Max().Close("reward", true);
    Pump(boot.loop, 0.5f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);

    // The normal banner on screen reports its paid impressions; the collapsible one
    // expands, reports and collapses, and its cycle ends by those reports.
    boot.recorder().Clear();
    // With the recorder just cleared, the exact counts below concern banners alone and not the two
    // full-screen ads before them.
    boot.ads->ShowMaxBanner();
    Pump(boot.loop, 2.0f);
    auto paid = boot.recorder().EventsNamed("ad_impression_new");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].Text("ad_format"), "banner");
    boot.ads->LoadAndShowCollapsibleBanner();
    Pump(boot.loop, 5.0f);
    EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle()) << "ended long before its 20 s timeout";
    for (const char* name : {"banner_collap_request_success", "banner_collap_impression_recorded", "banner_collap_paid",
                             "banner_collap_close"})
        EXPECT_EQ(boot.recorder().Count(name), 1) << name;
    auto shows = boot.recorder().EventsNamed("banner_collap_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].Text("type"), "collapsible");
    // Once the cycle has ended the two banners have swapped back: the normal one is on screen
    // again and the collapsible one is destroyed, not merely hidden.
    EXPECT_TRUE(BootScene::Max().BannerVisible("banner"));
    EXPECT_FALSE(BootScene::Admob().BannerExists("collap"));
}

namespace {
enum class Ask { Interstitial, Rewarded, CollapsibleBanner, AppOpen };

// One row of the table: the settings that cause a failure, the request that runs into it, and what
// the caller, the analytics and the network must show afterwards.
struct FailureCase {
    const char* name;
    const char* settings;
    Ask ask;
    // Compared with the result of ShowInterstitial; the other requests are judged by their
    // callbacks, events and reloads.
    bool shown;          // the request found an ad and started it
    int continuations;   // interstitial continuation, or rewarded success + fail callbacks
    // A subset of continuations, because the fail callback raises both counters. A rewarded ad
    // that fails to display therefore expects 1 and 1.
    int failCallbacks;
    const char* event;   // the analytics event of the failure, if it has one
    float cycleEndsBy;   // collapsible banner: seconds until the normal banner is back
    // Null skips the reload check, so rows that expect no reload can leave it out.
    const char* reloaded = nullptr;  // a unit that must have loaded again after the failure
};

struct FailureTest : AdNetworkTest, ::testing::WithParamInterface<FailureCase> {};
}  // namespace

// The settings are installed first, then the scene is booted and given time to load, and one
// request is made. The counters are read only after a long wait, so a continuation that runs twice
// is caught as well as one that never runs.
TEST_P(FailureTest, EachFailureSettingEndsWithTheCallerContinuingOnce) {
    const FailureCase& c = GetParam();
    Networks(nlohmann::json::parse(c.settings));
    BootScene boot;
    // Nothing here taps a close button, so an ad that does get on screen has to close by itself
    // for the final checks to hold.
    BootScene::Max().SetAutoCloseWithoutView(true);
    boot.StartAds();
    // Long enough for a normal load but far short of the 30 s latency row, whose interstitial is
    // therefore still loading when it is asked for.
    Pump(boot.loop, 1.5f);
    boot.ads->ShowMaxBanner();
    int continued = 0, failed = 0;
    switch (c.ask) {
        case Ask::Interstitial:
            EXPECT_EQ(boot.ads->ShowInterstitial([&] { ++continued; }, nullptr, "inter_playSimulation"), c.shown);
            break;
        case Ask::Rewarded:
            boot.ads->ShowReward([&] { ++continued; }, [&] { ++continued, ++failed; }, "rw_spin", "spin");
            break;
        case Ask::CollapsibleBanner: boot.ads->LoadAndShowCollapsibleBanner(); break;
        case Ask::AppOpen: boot.ads->ShowAoa(); break;
    }
    if (c.ask == Ask::CollapsibleBanner) {
        // Looks half a second before and after the expected end. For the 20 s row that is 19.5 s,
        // still running, and 20.5 s, ended; for the 2 s row it is 1.5 s and 2.5 s.
        Pump(boot.loop, c.cycleEndsBy - 0.5f);
        EXPECT_FALSE(boot.ads->isCompleteCollapBannerCycle());
        Pump(boot.loop, 1.0f);
        EXPECT_TRUE(boot.ads->isCompleteCollapBannerCycle());
        EXPECT_TRUE(BootScene::Max().BannerVisible("banner"));
    }
    Pump(boot.loop, 8.0f);  // past any ad's countdown and reload
    EXPECT_EQ(continued, c.continuations);
    EXPECT_EQ(failed, c.failCallbacks);
    // At least once and not exactly once, since retries during the wait may log the same failure
    // again.
    if (c.event) EXPECT_GE(boot.recorder().Count(c.event), 1) << c.event;
    if (c.reloaded) {
        // The first load is the one made at start, so a count of 2 proves that the failed display
        // was followed by a new load, and readiness proves that this load filled.
        EXPECT_GE(BootScene::Max().LoadCount(c.reloaded), 2);
        EXPECT_TRUE(BootScene::Max().IsReady(c.reloaded));
    }
    // The game goes on: the next request is answered the same way, and nothing is left open.
    EXPECT_FALSE(BootScene::Max().IsOpen("inter") || BootScene::Max().IsOpen("reward") || BootScene::Max().IsOpen("aoa"));
}

// A rewarded request with no ad ready runs neither callback, unlike an interstitial, which
// continues at once. The banner that never reports is given only a tap delay, so no report can end
// its cycle and the 20 s timeout must.
INSTANTIATE_TEST_SUITE_P(
    Settings, FailureTest,
    ::testing::Values(
        FailureCase{"InterstitialNeverFills", R"({"max": {"interstitial": {"fill_rate": 0}}})", Ask::Interstitial, false,
                    1, 0, "fullads_show_notready", 0},
        FailureCase{"InterstitialFailsToDisplay", R"({"max": {"interstitial": {"display_failure_rate": 1}}})",
                    Ask::Interstitial, true, 1, 0, "fullads_show_failed", 0, "inter"},
        FailureCase{"InterstitialSlowToLoad", R"({"max": {"interstitial": {"load_latency_seconds": 30}}})",
                    Ask::Interstitial, false, 1, 0, "fullads_show_notready", 0},
        FailureCase{"RewardedNeverFills", R"({"max": {"rewarded": {"fill_rate": 0}}})", Ask::Rewarded, false, 0, 0,
                    "videoads_show_notready", 0},
        FailureCase{"RewardedFailsToDisplay", R"({"max": {"rewarded": {"display_failure_rate": 1}}})", Ask::Rewarded,
                    true, 1, 1, "videoads_show_failed", 0, "reward"},
        FailureCase{"CollapsibleBannerNeverFills", R"({"admob": {"banner": {"fill_rate": 0}}})",
                    Ask::CollapsibleBanner, false, 0, 0, "banner_collap_request_failed", 2},
        FailureCase{"CollapsibleBannerNeverReports", R"({"admob": {"banner": {"tap_expand_after_seconds": 0.3}}})",
                    Ask::CollapsibleBanner, true, 0, 0, "banner_collap_show", 20},
        FailureCase{"AppOpenFailsToDisplay", R"({"max": {"app_open": {"display_failure_rate": 1}}})", Ask::AppOpen,
                    true, 0, 0, nullptr, 0, "aoa"}),
    [](const auto& info) { return std::string(info.param.name); });
