#pragma once
// Builders of the default end-card look shared by both cards: a dimmed full-screen root
// with its fading group, a centred skinned card, labels and skinned buttons (a glyph at
// their left where one belongs), labels keyed to the word table.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI::EndcardWidgets {

struct CardRoot {
    Engine::GameObject* content = nullptr;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::GameObject* panel = nullptr;
};

// The root (stretched, dimmed, with its canvas group) and the panel inside it.
CardRoot MakeCardRoot(Engine::GameObject& owner);
// A label over the given part of parent; a non-empty key localizes it.
Engine::UI::Text& MakeLabel(Engine::GameObject& parent, std::string name, Engine::Vector2 anchorMin,
                            Engine::Vector2 anchorMax, std::string text, std::string key);
Engine::UI::Button& MakeButton(Engine::GameObject& parent, std::string name, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, Engine::Color color, std::string label, std::string key,
                               Engine::UI::Text** labelText = nullptr);
// Puts the glyph at the button's left, its label beside it.
void AddGlyph(Engine::UI::Button& button, std::string_view glyph);
// Fades the group from 0 to 1, replacing a fade still running.
void FadeIn(Engine::UI::CanvasGroup& group, float seconds);

}  // namespace Tessark::UI::EndcardWidgets
