#pragma once
// The first scene of the game: the ad layer over its local stand-ins with the consent
// gate, the loading screen and the game manager that runs the boot sequence and then lets
// the gameplay scene in.
#include "engine/core/Scene.h"

namespace Tessark::App {

inline constexpr const char* BootSceneName = "BootScene";

struct BootSceneOptions {
    // Headless runs: full-screen ads close themselves when watched.
    bool headless = false;
};

void RegisterBootScene(Engine::SceneManager& scenes, BootSceneOptions options);

}  // namespace Tessark::App
