#pragma once
// The object-per-cell automaton as a scene of its own: its grid fitted to the window and
// painted with the pointer. The left button paints sand, the right one water; keys 1 and
// 2 choose the element the left button paints.
#include "engine/core/Scene.h"

namespace Tessark::App {

inline constexpr const char* AutomatonSceneName = "Automaton";

void RegisterAutomatonScene(Engine::SceneManager& scenes);

}  // namespace Tessark::App
