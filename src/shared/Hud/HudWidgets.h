#pragma once
// The plain widgets the HUD's default layout is made of: boxes placed by anchors, labels
// that follow the language through their word key, buttons with a click sound, and
// full-screen dimmers. Scenes with their own art replace these freely.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"

namespace Tessark::UI::HudWidgets {

inline constexpr Engine::Color Ink{0.1f, 0.11f, 0.14f, 1};
inline constexpr Engine::Color Paper{0.92f, 0.93f, 0.96f, 1};
inline constexpr Engine::Color Gold{0.98f, 0.80f, 0.25f, 1};
inline constexpr Engine::Color Panel{0.13f, 0.15f, 0.22f, 1};

// The skin's rounded tile: white face, a darker rim and a soft shadow below, drawn sliced
// so that any rectangle keeps round corners; an image's colour tints it.
const std::shared_ptr<Engine::Sprite>& RoundedSprite();
// A capsule (ends fully round) with the skin's rim, white, drawn whole: a switch's track,
// and its fill when cut from the left.
const std::shared_ptr<Engine::Sprite>& PillSprite();
// A white disc with a soft shadow below: a switch's knob, a badge's dot.
const std::shared_ptr<Engine::Sprite>& DotSprite();
// A copy of a sprite's picture multiplied by one colour (same border), for views that swap
// sprites rather than tint them.
std::shared_ptr<Engine::Sprite> BakedIn(const Engine::Sprite& sprite, Engine::Color32 colour);
// The rounded tile baked in one colour.
std::shared_ptr<Engine::Sprite> RoundedSpriteIn(Engine::Color32 colour);
// Gives an image the rounded skin.
void Skin(Engine::UI::Image& image);
// A round red dot over parent's corner that says something waits there; a label of
// parent keeps clear of a dot on its right.
Engine::GameObject& Badge(Engine::GameObject& parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax);
// The skinned face of a popup's card, in the panel colour.
Engine::UI::Image& Card(Engine::GameObject& card);
// The interface glyph images/glyphs/<name>.png (white on clear), or null when missing.
std::shared_ptr<Engine::Sprite> GlyphSprite(std::string_view name);
// A glyph filling parent with the given inset, tinted.
Engine::UI::Image& Glyph(Engine::GameObject& parent, std::string_view name, Engine::Color color = Ink, float inset = 14);
// A skinned button showing a glyph in place of a label.
Engine::UI::Button& MakeIconButton(Engine::GameObject& parent, std::string name, Engine::Vector2 anchorMin,
                                   Engine::Vector2 anchorMax, std::string_view glyph, Engine::Color color = Paper);

// A child placed by anchors with a small inset.
Engine::GameObject& Box(Engine::GameObject& parent, std::string name, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, float inset = 6);
// A label filling parent; with a word key it follows the current language.
Engine::UI::Text& Label(Engine::GameObject& parent, std::string text, std::string key = {});
// A coloured, skinned button with a localized label (no label when both are empty).
Engine::UI::Button& MakeButton(Engine::GameObject& parent, std::string name, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, std::string label, std::string key,
                               Engine::Color color = Paper);
// A stretched image that catches every pointer under it.
Engine::GameObject& Dimmer(Engine::GameObject& parent, std::string name, Engine::Color color);

}  // namespace Tessark::UI::HudWidgets
