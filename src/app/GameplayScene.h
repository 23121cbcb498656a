#pragma once
// The gameplay scene of the full game: the main world and the intro world, the HUD and its
// menus, the palette, the save slots, the level page and end cards, the destruction maps,
// the fades, sounds and the game flow that ties them together, all built in code and
// composed through the scene's container.
#include <expected>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"

namespace Tessark::App {

// The name the boot sequence loads.
inline constexpr const char* GameplaySceneName = "GameplayScene";

// Reads the content the scene is built from (materials, weapon pictures, palette, maps);
// a material table that cannot be read is returned as the error.
std::expected<void, std::string> RegisterGameplayScene(Engine::SceneManager& scenes, const std::filesystem::path& contentDir);

}  // namespace Tessark::App
