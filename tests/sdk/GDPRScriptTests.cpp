// The consent gate end to end: how it ends (answer, no form needed, error, deadline) and
// the consent the ad network then receives.
#include <gtest/gtest.h>

#include "SdkFixture.h"

using namespace SdkTest;
using Local::ConsentInfoOutcome;

namespace {
// A consent form on screen that a test answers, as the player would.
struct FormView : Local::IConsentFormView {
    // Kept instead of called, so the test decides when the player answers, or never calls it to
    // leave the form open.
    std::function<void(bool)> answer;
    int shown = 0;
    void ShowForm(std::function<void(bool consent)> onAnswer) override {
        ++shown;
        answer = std::move(onAnswer);
    }
};

// One way the gate can end. The platform's answer, the need for a form, the view and the player's
// choice are the inputs; the time until ads start and the resulting consent are what must follow.
struct GateCase {
    const char* name;
    ConsentInfoOutcome info;
    std::optional<bool> formRequired;  // none: as content/config/consent.json says
    bool test;                         // asked as from the EEA for the test devices
    bool view;                         // a form view exists
    std::optional<bool> answer;        // the player's answer on the form
    float endsAfter;                   // seconds from the request until ads start
    bool consent;
};

struct GateTest : SdkTestBase, ::testing::WithParamInterface<GateCase> {};
struct ConsentGateTest : SdkTestBase {};
}  // namespace

// The platform and the view are prepared before the gate asks, since it asks only once. The test
// then checks the request itself, answers if the row has an answer, looks shortly before the
// expected end and finally after it.
TEST_P(GateTest, TheGateAlwaysEndsAndPassesOnOnlyAGivenOrUnneededConsent) {
    const GateCase& c = GetParam();
    auto& platform = Local::LocalConsent::Instance();
    platform.infoOutcome = c.info;
    platform.formRequiredOverride = c.formRequired;
    FormView view;
    if (c.view) platform.SetFormView(&view);
    BootScene boot;
    Game::GDPRScript::Settings settings;
    settings.test = c.test;
    settings.testDeviceHashedIds = {"HASH-1"};
    // The platform gets 5 s to answer and the player a further 120 s once the form is on screen,
    // so a form left unanswered ends the gate at about 125 s.
    settings.answerTimeoutSeconds = 5;
    settings.formAnswerTimeoutSeconds = 120;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(settings);
    gate.CallGDPR();
    Pump(boot.loop, 0.3f);
    EXPECT_EQ(platform.lastParameters.debugGeographyEea, c.test);
    // The device ids are sent only with the test setting on, although they are filled in for every
    // row.
    EXPECT_EQ(platform.lastParameters.testDeviceHashedIds.size(), c.test ? 1u : 0u);
    if (c.answer) {
        ASSERT_EQ(view.shown, 1) << "the form is shown";
        view.answer(*c.answer);
    }
    // Rows that end at once have no waiting phase to look at. For the others this reaches half a
    // second before the end, for example 0.3 + 4.2 = 4.5 s of 5, and the last pump goes half a
    // second past it.
    if (c.endsAfter > 1) {
        Pump(boot.loop, c.endsAfter - 0.8f, 0.25f);
        EXPECT_FALSE(gate.ShowGDPRPopupDone) << "still waiting shortly before its end";
    }
    Pump(boot.loop, 1.0f);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    EXPECT_TRUE(boot.ads->IsInit) << "ads start whatever the outcome";
    EXPECT_EQ(Game::GDPRScript::HasUserConsent, c.consent);
    // Checked on the network as well as on the gate, because the gate could know the right answer
    // without passing it on.
    EXPECT_EQ(BootScene::Max().hasUserConsent(), c.consent);
    // The platform outlives this test but the view is a local variable, so the pointer must be
    // taken back before the view is destroyed.
    platform.SetFormView(nullptr);
}

// Consent comes out true only where no form is needed or the player accepted it. An error, a
// timeout or a missing view ends in a refusal. With a form required but no view, the gate gives up
// after the short 5 s limit, since no player is reading anything.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, GateTest,
    ::testing::Values(
        GateCase{"NoFormNeededInTheRegion", ConsentInfoOutcome::Answer, false, false, true, std::nullopt, 0.5f, true},
        GateCase{"ShippedSettings", ConsentInfoOutcome::Answer, std::nullopt, false, false, std::nullopt, 0.5f, true},
        GateCase{"FormAccepted", ConsentInfoOutcome::Answer, true, false, true, true, 0.5f, true},
        GateCase{"FormDeclined", ConsentInfoOutcome::Answer, true, false, true, false, 0.5f, false},
        GateCase{"TestDeviceAskedAsFromTheEea", ConsentInfoOutcome::Answer, std::nullopt, true, true, true, 0.5f, true},
        GateCase{"InformationError", ConsentInfoOutcome::Error, std::nullopt, false, true, std::nullopt, 0.5f, false},
        GateCase{"PlatformNeverAnswers", ConsentInfoOutcome::NeverAnswers, std::nullopt, false, true, std::nullopt,
                 5.f, false},
        GateCase{"FormRequiredWithoutAView", ConsentInfoOutcome::Answer, true, false, false, std::nullopt, 5.f, false},
        GateCase{"FormOnScreenNeverAnswered", ConsentInfoOutcome::Answer, true, false, true, std::nullopt, 125.f,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentGateTest, AnAnswerOnALaterRunNeedsNoForm) {
    auto& platform = Local::LocalConsent::Instance();
    platform.formRequiredOverride = true;
    // An answer stored by an earlier run. It must win over the override above, which by itself
    // would call for the form.
    Local::LocalStore::SetString("consent_answer", "granted");
    FormView view;
    // A view is attached so that a count of 0 means the form was not wanted, not that there was
    // nowhere to show it.
    platform.SetFormView(&view);
    BootScene boot;
    auto& gate = boot.root->AddComponent<Game::GDPRScript>(Game::GDPRScript::Settings{});
    gate.CallGDPR();
    Pump(boot.loop, 0.5f);
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(platform.Status(), Local::ConsentStatus::Obtained);
    EXPECT_TRUE(gate.ShowGDPRPopupDone);
    EXPECT_TRUE(Game::GDPRScript::HasUserConsent);
    platform.SetFormView(nullptr);
}
