#pragma once
// The sandbox scene the program opens: a camera and the main world fitted to the window,
// painted with the pointer. Until the palette exists the material comes from the command
// line; the number keys pick a few common ones, E toggles the eraser.
#include <expected>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"

namespace Tessark::App {

inline constexpr const char* SandboxSceneName = "Sandbox";

// The material to paint with, by its PixelMaterialId name; an unknown name is an error.
std::expected<int, std::string> ParseElementName(const std::string& name);

// Registers the sandbox scene on the loop's scene manager, with the material assets and
// weapon pictures read from the content folder (a load failure is returned, not thrown).
std::expected<void, std::string> RegisterSandboxScene(Engine::SceneManager& scenes, const std::filesystem::path& contentDir,
                                                      int elementId);

}  // namespace Tessark::App
