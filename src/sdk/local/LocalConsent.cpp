/*
 * Plays the consent flow: Update refreshes the information, then LoadAndShowConsentFormIfRequired
 * either finishes on a later frame or parks its callback until AnswerForm stores an answer. Status
 * is worked out on each call from the update flag, the stored answer and the region.
 */
#include "sdk/local/LocalConsent.h"

#include <memory>

#include "engine/tasks/Task.h"
#include "sdk/local/LocalServices.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;
namespace {
std::unique_ptr<LocalConsent> g_consent;
const char* kAnswerKey = "consent_answer";

// A cancelled wait ends quietly without running the callback.
Task<void> NextFrameThen(std::function<void()> then) {
    try {
        co_await NextFrame();
    } catch (const OperationCanceledException&) {
        co_return;
    }
    then();
}
}  // namespace

LocalConsent& LocalConsent::Instance() {
    if (!g_consent) g_consent = std::make_unique<LocalConsent>();
    return *g_consent;
}
void LocalConsent::Reset() { g_consent.reset(); }

std::optional<bool> LocalConsent::StoredConsent() const {
    auto v = LocalStore::GetString(kAnswerKey);
    if (v.empty()) return std::nullopt;
    return v == "granted";
}

// The scripted override wins over the debug geography, which wins over the settings: override
// false with debugGeographyEea true gives false.
bool LocalConsent::RegionNeedsForm() const {
    if (formRequiredOverride) return *formRequiredOverride;
    if (lastParameters.debugGeographyEea) return true;
    auto settings = LoadSettings("consent");
    return settings.value("form_required", false);
}

bool LocalConsent::FormRequired() const { return !StoredConsent() && RegionNeedsForm(); }

ConsentStatus LocalConsent::Status() const {
    if (!_informationUpdated) return ConsentStatus::Unknown;
    // Tests that an answer exists, not what it says, so "denied" also gives Obtained.
    if (StoredConsent()) return ConsentStatus::Obtained;
    return RegionNeedsForm() ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

void LocalConsent::Update(const ConsentRequestParameters& parameters,
                          std::function<void(std::optional<FormError>)> done) {
    lastParameters = parameters;
    if (infoOutcome == ConsentInfoOutcome::NeverAnswers) return;
    auto outcome = infoOutcome;
    NextFrameThen([this, alive = std::weak_ptr<bool>(_alive), outcome, done = std::move(done)] {
        // Reset may destroy this object before the frame comes; the expired pointer then stops the
        // callback before it touches members, and done is dropped.
        if (!alive.lock()) return;
        if (outcome == ConsentInfoOutcome::Error) {
            done(FormError{1, "Consent information could not be updated"});
            return;
        }
        // Set before done runs, so a callback asking for Status() no longer gets Unknown.
        _informationUpdated = true;
        done(std::nullopt);
    }).Forget();
}

void LocalConsent::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done) {
    if (!FormRequired()) {
        NextFrameThen([done = std::move(done)] { done(std::nullopt); }).Forget();
        return;
    }
    if (formFails) {
        NextFrameThen([done = std::move(done)] { done(FormError{2, "Consent form could not be loaded"}); }).Forget();
        return;
    }
    // Parked before the view opens, because AnswerForm ignores answers while no callback is
    // pending.
    _pendingForm = std::move(done);
    if (_view) _view->ShowForm([this](bool consent) { AnswerForm(consent); });
}

void LocalConsent::AnswerForm(bool consent) {
    if (!_pendingForm) return;
    LocalStore::SetString(kAnswerKey, consent ? "granted" : "denied");
    // Emptied before the call, so done sees FormOpen() as false and may park a new callback
    // without losing it.
    auto done = std::move(_pendingForm);
    _pendingForm = nullptr;
    done(std::nullopt);
}

}  // namespace CorvaneSDK::Local
