// The backfill adapter: its banner's events by how the banner was requested, and its
// dormant full-screen paths, which are complete though the facade never calls them.
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "sdk/Runtime/AdServices/AdmobControllerCorvane.h"

using namespace SdkTest;
using AdServices::AdmobService::AdmobControllerCorvane;
using CorvaneSDK::Ads::Core::AdType;

namespace {
// One way of requesting the backfill banner and the exact, ordered list of banner events it must
// log.
struct BannerCase {
    const char* name;
    bool collapsible;
    bool fills;
    std::vector<std::string> events;  // after the load, an impression and a paid report
};
struct AdmobBannerTest : SdkTestBase, ::testing::WithParamInterface<BannerCase> {};
}  // namespace

TEST_P(AdmobBannerTest, EachBannerEventIsLoggedUnderItsKind) {
    const BannerCase& c = GetParam();
    // Scripted before the scene boots, so no load can be answered before the outcome is set. Both
    // kinds of banner use the same unit, which is why one script serves both.
    if (!c.fills) BootScene::Admob().Script("collap").loadFallback = Local::LoadOutcome::NoFill;
    BootScene boot;
    boot.StartAds();
    // Drops what starting the ads has logged, leaving only the events of the load below.
    boot.recorder().Clear();
    boot.ads->backfillMediation()->LoadBanner(c.collapsible);
    Pump(boot.loop, 0.2f);
    if (c.fills) {
        // The impression and the payment are reported by hand, and only after a fill, since a
        // banner that failed to load has nothing to report.
        BootScene::Admob().ReportImpression("collap");
        BootScene::Admob().ReportPaid("collap");
    }
    std::vector<std::string> names;
    // Keeps names that begin with the prefix, in the order logged. Comparing the whole list then
    // also catches an extra event, a wrong order or an event logged under the other kind's name.
    for (auto& e : boot.recorder().Events())
        if (e.name.rfind("banner_", 0) == 0) names.push_back(e.name);
    EXPECT_EQ(names, c.events);
    // For the rows without a fill this list is empty and the loop checks nothing; the name
    // comparison above already proves that no payment was logged.
    for (auto& paid : boot.recorder().EventsNamed(c.collapsible ? "banner_collap_paid" : "banner_paid")) {
        EXPECT_EQ(paid.Text("currency"), "USD");
        const auto* value = paid.Find("value");
        // Stops the test before the pointer is used if the event carries no value.
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(std::get<double>(value->value), 0.0125);
    }
}

// Only the collapsible banner logs a start of showing after its load; otherwise the two lists
// differ only in the prefix. A failed load logs one event and nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdmobBannerTest,
    ::testing::Values(
        BannerCase{"Normal", false, true, {"banner_request_success", "banner_impression_recorded", "banner_paid"}},
        BannerCase{"Collapsible",
                   true,
                   true,
                   {"banner_collap_request_success", "banner_collap_start_show", "banner_collap_impression_recorded",
                    "banner_collap_paid"}},
        BannerCase{"NormalNoFill", false, false, {"banner_request_failed"}},
        BannerCase{"CollapsibleNoFill", true, false, {"banner_collap_request_failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Selects which of the two full-screen formats a test drives and the type its payment must carry.
struct DormantCase {
    const char* name;
    bool interstitial;
    AdType paidType;
};
struct AdmobDormantTest : SdkTestBase, ::testing::WithParamInterface<DormantCase> {
    // Both formats get the same id, so the tests can script, close and count one unit whichever
    // format they drive.
    static AdServices::AdmobConfig Config(const std::string& id) {
        AdServices::AdmobConfig config;
        config.interID = id;
        config.rewardID = id;
        return config;
    }
};
}  // namespace

// Follows one ad through its whole life on the adapter alone, without the facade: load, show,
// payment, close and the automatic reload. The handlers of both formats share counters, so an
// event raised for the wrong format as well would show as a count of 2.
TEST_P(AdmobDormantTest, LoadsShowsClosesAndReloads) {
    const DormantCase& c = GetParam();
    FrameLoop loop;
    AdmobControllerCorvane admob(Config("unit"), nullptr);
    int displayed = 0, closed = 0, rewarded = 0;
    std::vector<AdType> paid;
    admob.OnInterAdDisplay += [&] { ++displayed; };
    admob.OnRewardAdDisplay += [&] { ++displayed; };
    admob.OnInterAdClose += [&] { ++closed; };
    admob.OnRewardAdClose += [&] { ++closed; };
    admob.OnRewardReceive += [&] { ++rewarded; };
    admob.OnAdPaid += [&](CorvaneSDK::Ads::Core::AdValue v) { paid.push_back(v.adType); };
    auto ready = [&] { return c.interstitial ? admob.IsInterstitialReady() : admob.IsRewardReady(); };
    if (c.interstitial) admob.LoadInterstitial();
    else admob.LoadReward();
    Pump(loop, 0.2f);
    ASSERT_TRUE(ready());
    if (c.interstitial) admob.ShowInterstitial();
    else admob.ShowReward();
    EXPECT_EQ(displayed, 1);
    // The payment is reported during the show call, with no pump in between, exactly once and with
    // the type of the format shown.
    EXPECT_EQ(paid, std::vector<AdType>{c.paidType});
    EXPECT_FALSE(ready()) << "not ready while on screen";
    // Closed as watched to the end for both formats, so the expected reward count of 0 shows that
    // an interstitial never pays one.
    Local::AdNetwork::Admob().Close("unit", true);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, c.interstitial ? 0 : 1);
    // Covers the 0.5 s wait before the reload and leaves 0.2 s for the load to be answered.
    Pump(loop, 0.7f);
    EXPECT_TRUE(ready()) << "reloaded 0.5 s after the close";
    // One load by the test and one by the reload; a third would mean that the close was handled
    // twice.
    EXPECT_EQ(Local::AdNetwork::Admob().LoadCount("unit"), 2);
}

TEST_P(AdmobDormantTest, AnEmptyIdLoadsNothing) {
    const DormantCase& c = GetParam();
    FrameLoop loop;
    AdmobControllerCorvane admob(Config(""), nullptr);
    if (c.interstitial) admob.LoadInterstitial();
    else admob.LoadReward();
    Pump(loop, 0.2f);
    EXPECT_EQ(Local::AdNetwork::Admob().LoadCount(""), 0);
    EXPECT_FALSE(c.interstitial ? admob.IsInterstitialReady() : admob.IsRewardReady());
}

// Applies to every test of this fixture, including the one defined below it, because the
// combinations are generated when the tests are registered at run time.
INSTANTIATE_TEST_SUITE_P(Formats, AdmobDormantTest,
                         ::testing::Values(DormantCase{"Interstitial", true, AdType::interstitial},
                                           DormantCase{"Rewarded", false, AdType::reward}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AdmobDormantTest, AFailedLoadIsRetriedAfterTheBackOff) {
    const DormantCase& c = GetParam();
    FrameLoop loop;
    // Only the first load is scripted to fail. Later loads take the normal outcome, so the retry
    // fills.
    Local::AdNetwork::Admob().Script("unit").loads = {Local::LoadOutcome::NoFill};
    AdmobControllerCorvane admob(Config("unit"), nullptr);
    if (c.interstitial) admob.LoadInterstitial();
    else admob.LoadReward();
    // The two pumps stand on either side of the 2 s wait: at 1.5 s there has been no retry, and at
    // 2.5 s it has been made and answered.
    Pump(loop, 1.5f);
    EXPECT_EQ(Local::AdNetwork::Admob().LoadCount("unit"), 1);
    Pump(loop, 1.0f);
    EXPECT_EQ(Local::AdNetwork::Admob().LoadCount("unit"), 2) << "retried 2 s after the failure";
    EXPECT_TRUE(c.interstitial ? admob.IsInterstitialReady() : admob.IsRewardReady());
}
