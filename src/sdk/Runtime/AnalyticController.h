#pragma once
// Creates the one analytics service of the run, publishes it as FirebaseService::Instance
// and exposes the remote record as AnalyticController::RemoteConfig(), the way most game
// code reads the tuning values. Lives beside the ad facade across scene loads.
#include <memory>

#include "engine/core/GameObject.h"
#include "sdk/Runtime/AnalyticServices/MmpService.h"
#include "sdk/Runtime/FirebaseServices/FirebaseServiceCorvane.h"

namespace CorvaneSDK::Ads::Runtime {

class AnalyticController : public Tessark::Engine::Component {
public:
    static inline AnalyticController* Instance = nullptr;

    // The current record (built-in defaults until a fetch applied server values).
    FirebaseServices::RemoteConfig* RemoteConfig() const { return _remoteConfig; }
    // Static form used by the game: the live controller's record, or nullptr.
    static FirebaseServices::RemoteConfig* Current() { return Instance ? Instance->_remoteConfig : nullptr; }
    bool IsMmpInit() const { return false; }

    void InitFirebaseBody();
    Core::FirebaseService* GetFirebaseService() const { return _firebaseService.get(); }
    AnalyticServices::MmpService* GetMmpService() const { return _mmpService; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AnalyticServices::MmpService* _mmpService = nullptr;
    std::unique_ptr<Core::FirebaseService> _firebaseService;
    FirebaseServices::RemoteConfig* _remoteConfig = nullptr;
};

}  // namespace CorvaneSDK::Ads::Runtime
