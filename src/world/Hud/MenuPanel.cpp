/*
 * Switches the in-game menus on and off together with game time and the world's pause, and builds
 * their widgets. Positions are given as anchor fractions of the parent, so the layout follows the
 * card's size.
 */
#include "world/Hud/MenuPanel.h"

#include <map>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "shared/Hud/HudWidgets.h"
#include "world/PixelWorld.h"

namespace Tessark::UI::MenuPanel {
using namespace Engine;
using namespace HudWidgets;

void Show(GameObject* panel, PixelWorld* world, bool isDisplay) {
    // A missing panel or world is skipped, but the time scale is set either way.
    if (panel) panel->SetActive(isDisplay);
    // Closing restores full speed whatever set the scale before (the settings panel too).
    Time::SetTimeScale(isDisplay ? 0.0f : 1.0f);
    if (world) world->IsUniversalPause = isDisplay;
}

PixelWorld* ResolveWorld(DiContainer& container, const char* menu) {
    PixelWorld* world = container.TryResolve<PixelWorld>();
    if (!world) Log::Error(std::string(menu) + ": no PixelWorld is bound");
    return world;
}

GameObject& Card(GameObject& root, GameObject*& holder) {
    GameObject& content = Dimmer(root, "Content", Color{0, 0, 0, 0.7f});
    GameObject& card = Box(content, "Card", {0.15f, 0.25f}, {0.85f, 0.75f});
    HudWidgets::Card(card);
    // Hiding the menu means hiding this dimmer, which takes the card with it.
    holder = &content;
    return card;
}

Engine::UI::Button& Row(GameObject& card, std::string name, int r, int n, std::string label, std::string key, bool primary) {
    // The n rows share the card from 0.85 down to 0.05. With n = 4 each is 0.2 high, so row 1
    // spans 0.65 down to 0.45.
    const float h = 0.8f / static_cast<float>(n);
    const float top = 0.85f - h * static_cast<float>(r);
    // Each known row shows its glyph at the left of its label.
    static const std::map<std::string, std::string_view, std::less<>> glyphs = {
        {"ui_load", "load"}, {"ui_save", "save"}, {"ui_replay", "replay"},
        {"ui_home", "home"}, {"ui_levels", "menu"}, {"ui_skip", "next"}};
    // The lookup comes before MakeButton because key is moved away there.
    const auto glyph = glyphs.find(key);
    auto& button = MakeButton(card, std::move(name), {0.1f, top - h}, {0.9f, top}, std::move(label), std::move(key),
                              primary ? Gold : Paper);
    // A key outside the table simply gets a button without an icon.
    if (glyph != glyphs.end()) {
        GameObject& icon = button.gameObject().CreateChild("GlyphBox");
        icon.rectTransform().anchorMin = {0.04f, 0.2f};
        icon.rectTransform().anchorMax = {0.2f, 0.8f};
        icon.rectTransform().sizeDelta = {};
        Glyph(icon, glyph->second, Ink, 0);
    }
    return button;
}

Engine::UI::Button& CloseButton(GameObject& card) { return MakeIconButton(card, "CloseBtn", {0.86f, 0.9f}, {1, 1}, "close"); }

}  // namespace Tessark::UI::MenuPanel
