#pragma once
// The stand-in scene shown until the game's own scenes exist: a title, a button that
// changes a label, an image and a small animated world texture, built from the engine's
// toolkit so that the layer can be seen working in the window and in screenshots.
#include "engine/core/Scene.h"

namespace Tessark::App {

inline constexpr const char* DemoSceneName = "DemoScene";
void BuildDemoScene(Engine::Scene& scene);

}  // namespace Tessark::App
