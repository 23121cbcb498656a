/*
 * Turns a game mode into its analytics name and passes events to the Firebase service.
 */
#include "world/Hud/HudAnalytics.h"

namespace Tessark::UI {

std::string GameModeLocationName(GameMode mode) {
    switch (mode) {
        case GameMode::Sandbox: return "sandbox";
        case GameMode::Puzzle: return "puzzle";
        case GameMode::Destruction: return "destruction";
    }
    // Reached only by a value outside the three modes, which counts as sandbox.
    return "sandbox";
}

void LogHudEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters) {
    if (auto* analytics = CorvaneSDK::Ads::Core::FirebaseService::Instance) analytics->LogEvent(eventName, parameters);
}

}  // namespace Tessark::UI
