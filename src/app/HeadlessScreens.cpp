/*
 * Builds each screen on top of the one before it: a session starts on an emptied data folder,
 * waits out the boot and splash, then taps its way from home to the sandbox and on to the palette,
 * stopping at the screen asked for. The bare sandbox takes a separate short path with no taps.
 * Each wait is counted in frames, not wall time, and a step that does not lead where it should
 * comes back as an error string.
 */
#include "app/HeadlessScreens.h"

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "world/Boot/SplashCanvasController.h"
#include "world/Flow/GameplayController.h"
#include "world/Hud/GameUI.h"
#include "world/Palette/ElementOptionPanel.h"

namespace Tessark::App {
using Engine::Rect;
using Engine::Vector2;

const char* GameScreenName(GameScreen screen) {
    switch (screen) {
        case GameScreen::BareSandbox: return "bare sandbox";
        case GameScreen::Home: return "home";
        case GameScreen::SandboxHud: return "sandbox hud";
        case GameScreen::Palette: return "palette";
    }
    return "?";
}

namespace {

bool Visible(const Engine::UI::Button* button) { return button && button->gameObject().activeInHierarchy(); }

// The rect's y grows upward while the tap's y is measured from the top, so y is flipped: with a
// height of 720, a button centred at y 100 is tapped at 620.
void TapButton(HeadlessSession& s, const Engine::UI::Button& button) {
    Rect r = Engine::UI::ScreenRect(button.gameObject());
    Vector2 c = r.center();
    s.Tap(c.x, static_cast<float>(s.platform().height()) - c.y);
    s.Frame();
    s.Frame();
}

}  // namespace

std::expected<std::unique_ptr<HeadlessSession>, std::string> OpenGameScreen(
    GameScreen screen, PlayOptions o, const std::function<void(GameScreen, HeadlessSession&)>& passed) {
    if (o.dataDir.empty()) return std::unexpected("a screen needs its own data folder");
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    o.headless = true;
    o.scene = screen == GameScreen::BareSandbox ? "sandbox" : "game";
    if (screen != GameScreen::BareSandbox) {
        // A launch after the first: the first-run tutorial has been played.
        Engine::DataFolder::SetOverride(o.dataDir);
        // The store is reset before the save so the flag goes through a default store made under
        // the override, and again afterwards so the session starts from a fresh one.
        Engine::SaveFileStore::ResetDefault();
        Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        Engine::SaveFileStore::ResetDefault();
    }
    auto session = HeadlessSession::Create(o);
    if (!session) return std::unexpected(session.error());
    HeadlessSession& s = **session;
    auto settle = [&s](int frames) {
        for (int i = 0; i < frames; ++i) s.Frame();
    };
    // Reports the screen before comparing, so the callback also sees the one asked for.
    auto reached = [&](GameScreen at) {
        if (passed) passed(at, s);
        return at == screen;
    };
    if (screen == GameScreen::BareSandbox) {
        settle(120);
        reached(screen);
        return session;
    }
    auto flow = [&s] { return s.loop().scenes().FindObjectOfType<GameplayController>(true); };
    // The lookup is repeated after each frame because the controller appears only once its scene
    // has loaded; the wait ends as soon as it does.
    for (int i = 0; i < 1200 && !flow(); ++i) s.Frame();
    if (!flow()) return std::unexpected("the gameplay scene never started");
    auto splashShown = [] {
        auto* splash = Util::SplashCanvasController::Instance();
        return splash && splash->gameObject().activeInHierarchy();
    };
    for (int i = 0; i < 600 && splashShown(); ++i) s.Frame();
    settle(120);
    if (reached(GameScreen::Home)) return session;

    auto* gameUI = s.loop().scenes().FindObjectOfType<Tessark::UI::GameUI>(true);
    if (!gameUI || !Visible(gameUI->playSandboxBtn)) return std::unexpected("the home screen shows no sandbox button");
    TapButton(s, *gameUI->playSandboxBtn);
    settle(120);
    if (flow()->CurrentGameMode() != GameMode::Sandbox) return std::unexpected("the sandbox did not start");
    if (reached(GameScreen::SandboxHud)) return session;

    auto* palette = s.loop().scenes().FindObjectOfType<Tessark::UI::ElementOptionPanel>(true);
    if (!palette || !Visible(palette->openBtn)) return std::unexpected("the sandbox shows no palette button");
    TapButton(s, *palette->openBtn);
    settle(60);
    if (!palette->IsDisplay()) return std::unexpected("the palette did not open");
    reached(GameScreen::Palette);
    return session;
}

}  // namespace Tessark::App
