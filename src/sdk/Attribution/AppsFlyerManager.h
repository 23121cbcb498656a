#pragma once
// The attribution wrapper: starts the attribution SDK when the ad facade initialises,
// forwards paid impressions as ad revenue, sends custom events and registers the
// messaging token for uninstall measurement. Its settings (developer key, iOS app id,
// debug switch) come from content/config/appsflyer.json.
#include <map>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/Core/AdService.h"

class AppsFlyerManager : public Tessark::Engine::Component {
public:
    struct Settings {
        std::string appsFlyerKey;
        bool isDebug = false;
        std::string iosAppId;
    };
    // The settings file's values (placeholders in the shipped content).
    static Settings LoadSettings();

    AppsFlyerManager();
    explicit AppsFlyerManager(Settings settings);

    static inline AppsFlyerManager* Instance = nullptr;

    std::string appsFlyerKey;
    bool isDebug = false;
    std::string iosAppId;
    bool requestATT = true;
    bool _tokenSent = false;

    void Init();
    void TrackAdEvent(const CorvaneSDK::Ads::Core::AdValue& adValue);
    void TrackAdNonDetermineEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine& adValue);
    void TrackCustomEvent(const std::string& eventKey,
                          const std::optional<std::map<std::string, std::string>>& eventValues = std::nullopt);
    static int GetMediationType(CorvaneSDK::Ads::Core::MediationNetwork network);
    void OnFirebaseReady();

    // Conversion-data receiver.
    void onConversionDataSuccess(const std::string& conversionData);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

protected:
    void Awake() override;
    void OnDestroy() override;
};
