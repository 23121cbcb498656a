/*
 * Runs the consent steps from CallGDPR to the start of the ad manager. The platform's update
 * answer, the form's answer and a deadline compete, and each route ends in InitADSNextFrame, where
 * _initScheduled lets the first one win. Callbacks test that flag before doing anything, so a late
 * answer cannot change HasUserConsent once the start is scheduled.
 */
#include "sdk/Consent/GDPRScript.h"

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/Runtime/Utils/ActionUtility.h"
#include "sdk/local/LocalConsent.h"
#include "sdk/local/LocalServices.h"

namespace Game {
using namespace Tessark::Engine;
using CorvaneSDK::Ads::Runtime::AdManager;
using CorvaneSDK::Ads::Runtime::Utils::ActionUtility;
using CorvaneSDK::Local::LocalConsent;

GDPRScript::Settings GDPRScript::LoadSettings() {
    auto j = CorvaneSDK::Local::LoadSettings("consent");
    Settings s;
    s.test = j.value("test", false);
    // A value that is not an array is ignored, and so are entries that are not strings.
    if (j.contains("testDeviceHashedIds") && j["testDeviceHashedIds"].is_array())
        for (auto& id : j["testDeviceHashedIds"])
            if (id.is_string()) s.testDeviceHashedIds.push_back(id.get<std::string>());
    s.answerTimeoutSeconds = j.value("answerTimeoutSeconds", 5.f);
    s.formAnswerTimeoutSeconds = j.value("formAnswerTimeoutSeconds", 120.f);
    return s;
}

GDPRScript::GDPRScript() : GDPRScript(LoadSettings()) {}
// CallGDPR reads the public test field, not _settings.test, so test mode can still be switched
// between construction and that call.
GDPRScript::GDPRScript(Settings settings) : test(settings.test), _settings(std::move(settings)) {}

void GDPRScript::OnDestroy() {}

void GDPRScript::CallGDPR() {
    // Ad events on the main thread and pause-on-background are the stand-in's defaults.
    CorvaneSDK::Local::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    if (test) {
        parameters.debugGeographyEea = true;
        parameters.testDeviceHashedIds = _settings.testDeviceHashedIds;
    }
    auto token = GetCancellationTokenOnDestroy();
    LocalConsent::Instance().Update(parameters, [this, token](std::optional<CorvaneSDK::Local::FormError> error) {
        // The token is tested first because this may already be destroyed, and reading
        // _initScheduled would then touch freed memory.
        if (token.IsCancellationRequested() || _initScheduled) return;
        if (error) {
            Log::Error(error->message);
            OnConsentInfoUpdated(true);
        } else {
            OnConsentInfoUpdated(false);
        }
    });
    // Started even if Update has already answered; the deadline then finds _initScheduled set and
    // does nothing.
    StartDeadline(_settings.answerTimeoutSeconds);
}

// The deadline covers the whole gate, the form step included: a platform that never
// answers, or a form nobody can see, must not keep the ads from starting. A form on
// screen gets the player's reading time once.
void GDPRScript::StartDeadline(float seconds) {
    ActionUtility::StartActionDelayRealtime(
        [this, seconds] {
            if (_initScheduled) return;
            auto& platform = LocalConsent::Instance();
            // With the default settings, the first deadline fires at 5 s. A visible form then
            // earns another 120 s, so the gate gives up at about 125 s. _formTimeGiven prevents a
            // second extension.
            if (!_formTimeGiven && platform.FormOpen() && platform.formView()) {
                _formTimeGiven = true;
                StartDeadline(_settings.formAnswerTimeoutSeconds);
                return;
            }
            Log::Warning("Consent handling did not end in " + std::to_string(seconds) +
                         " s; starting ads without personalisation");
            // Set directly, without asking ReportConsent, so a stored yes does not count on this
            // path.
            HasUserConsent = false;
            InitADSNextFrame();
        },
        seconds, GetCancellationTokenOnDestroy());
}

bool GDPRScript::ReportConsent() {
    using CorvaneSDK::Local::ConsentStatus;
    auto& platform = LocalConsent::Instance();
    auto stored = platform.StoredConsent();
    // Tests whether an answer exists, not what it is. A stored refusal therefore returns false
    // even where the status is NotRequired.
    if (stored) {
        Log::Info(*stored ? "Consent given by the player" : "Consent declined by the player");
        return *stored;
    }
    if (platform.Status() == ConsentStatus::NotRequired) {
        Log::Info("Consent not required in the player's region");
        return true;
    }
    Log::Info("Consent not given: the player was not asked");
    return false;
}

void GDPRScript::OnConsentInfoUpdated(bool failed) {
    // Without consent information no form is attempted; the decision rests on the stored answer
    // and the status.
    if (failed) {
        HasUserConsent = ReportConsent();
        InitADSNextFrame();
        return;
    }
    auto token = GetCancellationTokenOnDestroy();
    LocalConsent::Instance().LoadAndShowConsentFormIfRequired(
        [this, token](std::optional<CorvaneSDK::Local::FormError> error) {
            if (token.IsCancellationRequested() || _initScheduled) return;
            InitADSNextFrame();
            // A form error leaves IsConsent at its earlier value and does not stop the ads from
            // starting; HasUserConsent comes from ReportConsent in both cases.
            if (error) Log::Error(error->message);
            else IsConsent = true;
            HasUserConsent = ReportConsent();
        });
}

void GDPRScript::InitADSNextFrame() {
    if (_initScheduled) return;
    // Set before the delay starts, so another route finishing within the same frame cannot start
    // the ads twice.
    _initScheduled = true;
    // The last frame's duration serves as the delay, about 0.016 s at 60 frames per second.
    ActionUtility::StartActionDelay([this] { InitADS(); }, Time::deltaTime(), GetCancellationTokenOnDestroy());
}

void GDPRScript::InitADS() {
    // Set even when there is no AdManager, so code that waits for the flag is not held up.
    ShowGDPRPopupDone = true;
    if (AdManager::Instance) AdManager::Instance->Init();
}

}  // namespace Game
