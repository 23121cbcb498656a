#pragma once
// The screens the frame benchmarks and the screen tests look at, reached the way a player
// reaches them (taps through the real input path) in a headless session: the bare
// sandbox, the home screen of a launch after the first, the sandbox with its HUD and the
// sandbox with the palette open.
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "app/GameLoop.h"

namespace Tessark::App {

enum class GameScreen { BareSandbox, Home, SandboxHud, Palette };

// "bare sandbox", "home", "sandbox hud", "palette".
const char* GameScreenName(GameScreen screen);

// A session showing the screen, settled; `base` gives the size, seed, threads and the data
// folder (emptied first; it must be set). `passed` is shown each settled screen on the way
// (home, then the sandbox with its HUD, then the palette), the last one included.
std::expected<std::unique_ptr<HeadlessSession>, std::string> OpenGameScreen(
    GameScreen screen, PlayOptions base, const std::function<void(GameScreen, HeadlessSession&)>& passed = {});

}  // namespace Tessark::App
