/*
 * Assembles the ad objects in a scene and hands back plain pointers to their components, which the
 * scene's objects own. The analytics controller and the overlay are made first because their
 * pointers go into the facade's settings. The ad views also come before the facade, so they have
 * been added by the time it is. The consent gate sits on an object of its own, and an optional
 * helper beside it starts the consent question from its Start.
 */
#include "sdk/local/LocalAdLayer.h"

#include "sdk/Attribution/MappingUserIdTracking.h"
#include "sdk/Runtime/AnalyticController.h"
#include "sdk/Runtime/UtilityCanvas.h"
#include "sdk/local/LocalAdViews.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;
using Ads::Runtime::AdManager;
using Ads::Runtime::AnalyticController;
using Ads::Runtime::UtilityCanvas;

namespace {
// Stands in for the boot sequence's first frame, which asks the consent gate to start.
class ConsentStarter : public Component {
protected:
    void Start() override {
        if (auto* gate = GetComponent<Game::GDPRScript>()) gate->CallGDPR();
    }
};
}  // namespace

LocalAdLayer CreateLocalAdLayer(Scene& scene, LocalAdLayerOptions options) {
    LocalAdLayer layer;
    GameObject& root = scene.CreateGameObject("AdManager");
    layer.root = &root;
    // Components wake as they are added when the scene is already active, so the order
    // here is the order the facade needs: attribution first, the overlay before the facade.
    layer.appsFlyer = options.attributionSettings ? &root.AddComponent<AppsFlyerManager>(*options.attributionSettings)
                                                  : &root.AddComponent<AppsFlyerManager>();
    layer.userIdMapping = &root.AddComponent<MappingUserIdTracking>();
    layer.analyticController = &root.AddComponent<AnalyticController>();

    // The ad views' canvas below sorts at 1000, so ads and the consent form draw over this
    // overlay's loading popup.
    GameObject& overlay = CreateOverlayCanvas(root, "UtilityCanvas", 900);
    layer.utilityCanvas = &overlay.AddComponent<UtilityCanvas>();
    layer.overlayView = &overlay.AddComponent<LocalOverlayView>();

    GameObject& views = CreateOverlayCanvas(root, "LocalAdViews", 1000);
    layer.bannerView = &views.CreateChild("Banners").AddComponent<LocalBannerView>();
    layer.fullScreenView = &views.CreateChild("FullScreenAds").AddComponent<LocalFullScreenAdView>();
    layer.fullScreenView->closeWhenCountdownEnds = options.closeFullScreenAdsWhenCountdownEnds;
    layer.consentFormView = &views.CreateChild("ConsentForm").AddComponent<LocalConsentFormView>();

    AdManager::Settings settings = options.adSettings ? std::move(*options.adSettings) : AdManager::LoadSettings();
    // These two pointers replace whatever the caller's settings held, so the facade works with
    // this layer's own components.
    settings.analyticController = layer.analyticController;
    settings.utilityCanvas = layer.utilityCanvas;
    layer.adManager = &root.AddComponent<AdManager>(std::move(settings));

    GameObject& gate = scene.CreateGameObject("GDPRScript");
    layer.consentGate = options.consentSettings ? &gate.AddComponent<Game::GDPRScript>(*options.consentSettings)
                                                : &gate.AddComponent<Game::GDPRScript>();
    // The starter searches its own object for the gate, so it has to be added here and not to the
    // root.
    if (options.startConsentOnFirstFrame) gate.AddComponent<ConsentStarter>();
    return layer;
}

}  // namespace CorvaneSDK::Local
