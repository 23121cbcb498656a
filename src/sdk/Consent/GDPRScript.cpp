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
    if (j.contains("testDeviceHashedIds") && j["testDeviceHashedIds"].is_array())
        for (auto& id : j["testDeviceHashedIds"])
            if (id.is_string()) s.testDeviceHashedIds.push_back(id.get<std::string>());
    s.answerTimeoutSeconds = j.value("answerTimeoutSeconds", 5.f);
    return s;
}

GDPRScript::GDPRScript() : GDPRScript(LoadSettings()) {}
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
        if (token.IsCancellationRequested() || _answered) return;
        _answered = true;
        if (error) {
            Log::Error(error->message);
            OnConsentInfoUpdated(true);
        } else {
            OnConsentInfoUpdated(false);
        }
    });
    ActionUtility::StartActionDelayRealtime(
        [this] {
            if (_answered) return;
            _answered = true;
            Log::Warning("Consent platform did not answer; starting ads without personalisation");
            HasUserConsent = false;
            InitADSNextFrame();
        },
        _settings.answerTimeoutSeconds, token);
}

void GDPRScript::OnConsentInfoUpdated(bool failed) {
    if (failed) {
        HasUserConsent = false;
        InitADSNextFrame();
        return;
    }
    auto token = GetCancellationTokenOnDestroy();
    LocalConsent::Instance().LoadAndShowConsentFormIfRequired(
        [this, token](std::optional<CorvaneSDK::Local::FormError> error) {
            if (token.IsCancellationRequested()) return;
            InitADSNextFrame();
            auto stored = LocalConsent::Instance().StoredConsent();
            if (error) {
                Log::Error(error->message);
                HasUserConsent = stored.value_or(false);
            } else {
                IsConsent = true;
                // No form needed (outside the consent regions) counts as consent given.
                HasUserConsent = stored.value_or(true);
            }
        });
}

void GDPRScript::InitADSNextFrame() {
    if (_initScheduled) return;
    _initScheduled = true;
    ActionUtility::StartActionDelay([this] { InitADS(); }, Time::deltaTime(), GetCancellationTokenOnDestroy());
}

void GDPRScript::InitADS() {
    ShowGDPRPopupDone = true;
    if (AdManager::Instance) AdManager::Instance->Init();
}

}  // namespace Game
