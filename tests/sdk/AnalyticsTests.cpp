/*
 * Checks which events, parameters and settings leave the analytics layer, and how consent handling
 * decides when ads start. A BootScene sets up the services, calls go through
 * FirebaseService::Instance, and the recorder holds what was sent. Once-only events, counters and
 * frozen flags live in PrefsStore, so tests of a second run destroy the scene, reopen the services
 * and boot again. Network state, fetch outcomes and consent outcomes are set before the scene
 * boots, because startup already depends on them.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/Log.h"
#include "sdk/RemoteConfigStaticValueHandler.h"

using namespace SdkTest;
using CorvaneSDK::Ads::Core::EventParameter;
using CorvaneSDK::Ads::Core::FirebaseService;
using CorvaneSDK::Ads::Runtime::FirebaseServices::FirebaseServiceCorvane;
using CorvaneSDK::Ads::Runtime::FirebaseServices::RemoteConfig;

namespace {
struct AnalyticsTest : SdkTestBase {};
}  // namespace

TEST_F(AnalyticsTest, EmptyParametersAreSentAsOneEmptyPair) {
    auto p = FirebaseServiceCorvane::ToFirebaseParameters({});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].name, "empty");
}

// Integers and booleans arrive as 64-bit integers and floats as doubles, in the order given, and a
// parameter without a value becomes the text "empty". 0.5 has an exact form in both float widths,
// so it can be compared for equality.
TEST_F(AnalyticsTest, NarrowValuesAreSentUnderTheirOwnNameWidened) {
    auto p = FirebaseServiceCorvane::ToFirebaseParameters(
        {{"i32", int32_t{7}}, {"f", 0.5f}, {"b", true}, {"i64", int64_t{9}}, {"none", EventParameter::Value()}});
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].name, "i32");
    EXPECT_EQ(std::get<int64_t>(p[0].value), 7);
    EXPECT_EQ(std::get<double>(p[1].value), 0.5);
    EXPECT_EQ(std::get<int64_t>(p[2].value), 1);
    EXPECT_EQ(std::get<int64_t>(p[3].value), 9);
    EXPECT_EQ(std::get<std::string>(p[4].value), "empty");
}

TEST_F(AnalyticsTest, OnceOnlyEventsAreSentOnceAcrossARestart) {
    {
        BootScene boot;
        FirebaseService::Instance->LogEventFTUE("FTUE_x");
        FirebaseService::Instance->LogEventFTUE("FTUE_x");
        FirebaseService::Instance->LogEventFTUE("FTUE_y");
        EXPECT_EQ(boot.recorder().Count("FTUE_x"), 1);
        EXPECT_EQ(boot.recorder().Count("FTUE_y"), 1);
    }
    // The first scene has gone out of scope by now, so this acts as a restart on the same stored
    // data.
    ReopenServices();
    BootScene again;
    FirebaseService::Instance->LogEventFTUE("FTUE_x");
    EXPECT_EQ(again.recorder().Count("FTUE_x"), 0);
    // Wiping the preferences makes the event go out again, which proves that they are the only
    // memory of what was sent.
    PrefsStore::Default().DeleteAll();
    FirebaseService::Instance->LogEventFTUE("FTUE_x");
    EXPECT_EQ(again.recorder().Count("FTUE_x"), 1);
}

// The calls come at 0, 2 and 3.5 s. The first falls in the quiet period after start, the second is
// logged, and the third is only 1.5 s after the second, so exactly one event results.
TEST_F(AnalyticsTest, ElementSelectionsWithinTwoSecondsAreDropped) {
    BootScene boot;
    auto select = [] { FirebaseService::Instance->LogUniqueButtonElementSelect("Sand", "puzzle", "t", "1", "1", "0", "9"); };
    select();  // within 2 s of start
    EXPECT_EQ(boot.recorder().Count("btn_item_select"), 0);
    Pump(boot.loop, 2.0f);
    select();
    Pump(boot.loop, 1.5f);
    select();
    EXPECT_EQ(boot.recorder().Count("btn_item_select"), 1);
    // The stored number is that of the next selection. It starts at 1 and moves only for a logged
    // selection, so the two dropped calls leave it at 2.
    EXPECT_EQ(PrefsStore::Default().GetInt("unique_element_select", 1), 2);
    auto e = boot.recorder().EventsNamed("btn_item_select_1");
    ASSERT_EQ(e.size(), 1u);
    // A puzzle selection reports no playtime although "9" was passed in; the sandbox selections in
    // the next test do report it.
    EXPECT_EQ(e[0].Text("playtime"), "empty");
}

TEST_F(AnalyticsTest, TheNinthSelectionHasNoNumberedEvent) {
    BootScene boot;
    // Starts the count just below the limit, so the two selections are numbers 8 and 9. Both log
    // the plain event, but only the eighth gets a numbered one.
    PrefsStore::Default().SetInt("unique_element_select", 8);
    for (int i = 0; i < 2; ++i) {
        // Pumping before each call passes the quiet period after start and the one after the
        // previous selection.
        Pump(boot.loop, 2.1f);
        FirebaseService::Instance->LogUniqueButtonElementSelect("Sand", "sandbox", "t", "1", "1", "0", "9");
    }
    EXPECT_EQ(boot.recorder().Count("btn_item_select_8"), 1);
    EXPECT_EQ(boot.recorder().Count("btn_item_select_9"), 0);
    EXPECT_EQ(boot.recorder().Count("btn_item_select"), 2);
    EXPECT_EQ(boot.recorder().EventsNamed("btn_item_select")[0].Text("playtime"), "9");
}

TEST_F(AnalyticsTest, ServerValuesOverwriteDefaultsAndUnknownKeysAreIgnored) {
    Local::LocalFirebase::Instance().SetServerValues({{"inter_ad_capping_time", 7.5}, {"no_such_key", 1}});
    BootScene boot;
    // The pointer is taken before the fetch and read again after it: the fetched values are
    // written into this same object, so code that holds it sees them.
    RemoteConfig* rc = AnalyticController::Current();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->inter_ad_capping_time, 20.f) << "defaults stand until a fetch succeeds";
    Pump(boot.loop, 0.5f);
    EXPECT_TRUE(FirebaseService::Instance->HasFetchedRemoteConfigs);
    EXPECT_EQ(rc->inter_ad_capping_time, 7.5f);
    // A key the server did not send keeps its default.
    EXPECT_EQ(rc->open_ad_capping_time, 30.f);
    EXPECT_EQ(FirebaseService::Instance->GetRemoteConfig<RemoteConfig>(), rc);
    Log::Capture capture;
    // Asking for a type other than the one registered gives null and a log line, not a misread
    // object.
    EXPECT_EQ(FirebaseService::Instance->GetRemoteConfig<int>(), nullptr);
    EXPECT_TRUE(capture.Contains("Incorrect remote config format"));
}

TEST_F(AnalyticsTest, AThrottledFetchIsRefetchedAfterTwoSeconds) {
    auto& fb = Local::LocalFirebase::Instance();
    fb.SetServerValues({{"ad_break_capping", 33}});
    // Only one outcome is queued, so the second fetch goes through normally.
    fb.fetchOutcomes = {Local::FetchOutcome::Throttled};
    BootScene boot;
    Pump(boot.loop, 0.5f);
    EXPECT_FALSE(FirebaseService::Instance->HasFetchedRemoteConfigs);
    EXPECT_EQ(fb.fetchCount(), 1);
    // Brings the clock to 3 s, past the 2 s wait and the answer to the second fetch, but too early
    // for another one.
    Pump(boot.loop, 2.5f);
    EXPECT_EQ(fb.fetchCount(), 2);
    EXPECT_EQ(AnalyticController::Current()->ad_break_capping, 33.f);
}

TEST_F(AnalyticsTest, NoNetworkKeepsDefaultsUntilItReturns) {
    Local::Network::SetReachable(false);
    BootScene boot;
    // Long enough for several 2 s retries, so the defaults survive repeated attempts and not just
    // the first.
    Pump(boot.loop, 5.0f);
    EXPECT_FALSE(FirebaseService::Instance->HasFetchedRemoteConfigs);
    Local::Network::SetReachable(true);
    Pump(boot.loop, 2.5f);
    EXPECT_TRUE(FirebaseService::Instance->HasFetchedRemoteConfigs);
}

TEST_F(AnalyticsTest, FirstRunFlagsFreezeAtFirstRun) {
    Local::LocalFirebase::Instance().SetServerValues({{"daily_reward_on", false}});
    {
        BootScene boot;
        Pump(boot.loop, 0.5f);
        // Built only after the fetch has been answered, because the handler freezes the values
        // that are current on the first run. The daily reward is then off as the server says, and
        // the lucky spin keeps its default, on.
        Tessark::RemoteConfigStaticValueHandler first;
        EXPECT_FALSE(first.IsDailyRewardOn());
        EXPECT_TRUE(first.IsLuckySpinOn());
        EXPECT_EQ(boot.recorder().Count("FTUE_remote_success"), 1);
    }
    ReopenServices();
    // The server now says the opposite for both flags; the second run must still answer with the
    // stored first-run values.
    Local::LocalFirebase::Instance().SetServerValues({{"daily_reward_on", true}, {"lucky_spin_on", false}});
    BootScene boot;
    Pump(boot.loop, 0.5f);
    Tessark::RemoteConfigStaticValueHandler later;
    EXPECT_FALSE(later.IsDailyRewardOn());
    EXPECT_TRUE(later.IsLuckySpinOn());
    EXPECT_EQ(Local::LocalFirebase::Instance().recorder().UserProperty("UserRemote"), "Success");
    PrefsStore::Default().SetInt("rm_tutorial_new_on", 5);
    EXPECT_FALSE(Tessark::RemoteConfigStaticValueHandler().IsTutorialNewOn()) << "other than 1 reads as off";
}

TEST_F(AnalyticsTest, FirstRunWithoutNetworkFreezesDefaults) {
    Local::Network::SetReachable(false);
    BootScene boot;
    // There is no pump before this: without a network the handler does not wait for a fetch but
    // freezes the defaults at once, and stores 2 to mark that outcome.
    Tessark::RemoteConfigStaticValueHandler flags;
    EXPECT_EQ(PrefsStore::Default().GetInt("UserRemoteValidate", 0), 2);
    EXPECT_TRUE(flags.IsTutorialNewOn() && flags.IsCategoryNewOn() && flags.IsDailyRewardOn() && flags.IsLuckySpinOn());
    EXPECT_EQ(boot.recorder().Count("FTUE_remote_fail"), 1);
}

TEST_F(AnalyticsTest, IdsAreNeverLoggedInClear) {
    Log::Capture capture;
    BootScene boot;
    boot.StartAds();
    Pump(boot.loop, 2.0f);
    std::string idfv = Local::LocalDevice::DeviceUniqueIdentifier();
    // Every captured line is searched, from boot through the start of the ads. The next check
    // shows that the ad network did receive the id, so its absence from the log is not for lack of
    // use.
    for (auto& line : capture.Messages()) EXPECT_EQ(line.find(idfv), std::string::npos) << line;
    EXPECT_EQ(BootScene::Max().userId(), idfv);
    EXPECT_EQ(boot.recorder().Count("mapping_id"), 1);
}

struct ConsentTest : SdkTestBase {};

TEST_F(ConsentTest, NoFormRequiredStartsAdsOnALaterFrame) {
    BootScene boot;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(Game::GDPRScript::Settings{});
    gate.CallGDPR();
    // One frame after the request the gate must still be closed, so callers cannot count on ads
    // having started within the call.
    boot.loop.Step(0.1f);
    EXPECT_FALSE(gate.ShowGDPRPopupDone);
    Pump(boot.loop, 0.5f);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    EXPECT_TRUE(BootScene::Max().hasUserConsent());
}

TEST_F(ConsentTest, TheFormsAnswerIsStoredAndPassedOn) {
    Local::LocalConsent::Instance().formRequiredOverride = true;
    BootScene boot;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(Game::GDPRScript::Settings{});
    gate.CallGDPR();
    Pump(boot.loop, 0.5f);
    // The test stops here if no form is open, since there would be nothing to answer.
    ASSERT_TRUE(Local::LocalConsent::Instance().FormOpen());
    EXPECT_FALSE(gate.ShowGDPRPopupDone);
    Local::LocalConsent::Instance().AnswerForm(false);
    Pump(boot.loop, 0.3f);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    EXPECT_FALSE(BootScene::Max().hasUserConsent());
    // The stored answer is optional, so this tells a stored refusal from no answer at all; only a
    // stored one spares the player the form on the next run.
    EXPECT_EQ(Local::LocalConsent::Instance().StoredConsent(), false);
}

TEST_F(ConsentTest, APlatformThatNeverAnswersTimesOutWithoutPersonalisedAds) {
    Local::LocalConsent::Instance().infoOutcome = Local::ConsentInfoOutcome::NeverAnswers;
    BootScene boot;
    Game::GDPRScript::Settings s;
    // Shortened to 3 s, so that the checks at 2.5 s and 3.5 s fall on either side of it.
    s.answerTimeoutSeconds = 3;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(s);
    gate.CallGDPR();
    Pump(boot.loop, 2.5f);
    EXPECT_FALSE(gate.ShowGDPRPopupDone);
    Pump(boot.loop, 1.0f);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    // The network must be told of the refusal. Checking the consent value alone would also pass if
    // it had never been told anything.
    EXPECT_TRUE(BootScene::Max().consentSet());
    EXPECT_FALSE(BootScene::Max().hasUserConsent());
}

// An error ends the gate at once instead of running into the timeout.
TEST_F(ConsentTest, AnInformationErrorStillStartsAds) {
    Local::LocalConsent::Instance().infoOutcome = Local::ConsentInfoOutcome::Error;
    BootScene boot;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(Game::GDPRScript::Settings{});
    gate.CallGDPR();
    Pump(boot.loop, 0.5f);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    EXPECT_TRUE(boot.ads->IsInit);
}
