#pragma once
// Names of the modes as the HUD's analytics events write them, and the one way the HUD
// logs an event with parameters (nothing happens without an analytics service).
#include <string>

#include "sdk/Core/FirebaseService.h"
#include "world/GameMode.h"

namespace Tessark::UI {

// "sandbox", "puzzle" or "destruction".
std::string GameModeLocationName(GameMode mode);

void LogHudEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters);

}  // namespace Tessark::UI
