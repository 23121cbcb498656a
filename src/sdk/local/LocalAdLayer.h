#pragma once
// Builds the boot-scene objects of the ad layer over the local stand-ins in one call: the
// kept-alive "AdManager" object with attribution, id mapping, analytics, the ad facade and
// its overlay, the canvas of the ad views (banners, full-screen panels, consent form), and
// the consent gate, which starts the mediation once consent handling ended.
#include <optional>

#include "engine/core/Scene.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Consent/GDPRScript.h"
#include "sdk/Runtime/AdManager.h"

class MappingUserIdTracking;

namespace CorvaneSDK::Ads::Runtime {
class AnalyticController;
class UtilityCanvas;
}  // namespace CorvaneSDK::Ads::Runtime

namespace CorvaneSDK::Local {

class LocalFullScreenAdView;
class LocalBannerView;
class LocalConsentFormView;
class LocalOverlayView;

struct LocalAdLayerOptions {
    // Asks for consent on the layer's first frame. Turn off once a boot sequence calls
    // GDPRScript::CallGDPR itself.
    bool startConsentOnFirstFrame = true;
    // Headless runs: nobody taps close, so a full-screen ad closes itself, watched.
    bool closeFullScreenAdsWhenCountdownEnds = false;
    // Defaults: the settings files in content/config/.
    std::optional<Ads::Runtime::AdManager::Settings> adSettings = std::nullopt;
    std::optional<AppsFlyerManager::Settings> attributionSettings = std::nullopt;
    std::optional<Game::GDPRScript::Settings> consentSettings = std::nullopt;
};

struct LocalAdLayer {
    Tessark::Engine::GameObject* root = nullptr;  // "AdManager", kept across scene loads
    Ads::Runtime::AdManager* adManager = nullptr;
    Ads::Runtime::AnalyticController* analyticController = nullptr;
    AppsFlyerManager* appsFlyer = nullptr;
    MappingUserIdTracking* userIdMapping = nullptr;
    Ads::Runtime::UtilityCanvas* utilityCanvas = nullptr;
    Game::GDPRScript* consentGate = nullptr;  // on its own boot-scene object "GDPRScript"
    LocalFullScreenAdView* fullScreenView = nullptr;
    LocalBannerView* bannerView = nullptr;
    LocalConsentFormView* consentFormView = nullptr;
    LocalOverlayView* overlayView = nullptr;
};

// Adds the ad layer to a scene that is being built or is already active. Only the first
// layer of a run publishes its facade; a second AdManager destroys its own object.
LocalAdLayer CreateLocalAdLayer(Tessark::Engine::Scene& scene, LocalAdLayerOptions options = {});

}  // namespace CorvaneSDK::Local
