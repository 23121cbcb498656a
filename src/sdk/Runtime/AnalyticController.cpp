/*
 * Owns the analytics service and keeps the two global pointers, its own and the service's, valid
 * only while their objects live.
 */
#include "sdk/Runtime/AnalyticController.h"

namespace CorvaneSDK::Ads::Runtime {

void AnalyticController::Awake() {
    // The first controller stays; a later one is neither published nor destroyed.
    if (!Instance) Instance = this;
}

void AnalyticController::OnDestroy() {
    // Clears the global only while it names this controller's service, so another one stays
    // published.
    if (_firebaseService && Core::FirebaseService::Instance == _firebaseService.get())
        Core::FirebaseService::Instance = nullptr;
    if (Instance == this) Instance = nullptr;
}

void AnalyticController::InitFirebaseBody() {
    // A second call keeps the existing service, because pointers handed out by GetFirebaseService
    // would dangle if it were replaced.
    if (_firebaseService) return;
    _firebaseService = std::make_unique<FirebaseServices::FirebaseServiceCorvane>();
    _firebaseService->onRemoteConfigUpdate += [this] {
        _remoteConfig = _firebaseService->GetRemoteConfig<FirebaseServices::RemoteConfig>();
    };
    Core::FirebaseService::Instance = _firebaseService.get();
    _remoteConfig = _firebaseService->GetRemoteConfig<FirebaseServices::RemoteConfig>();
}

}  // namespace CorvaneSDK::Ads::Runtime
