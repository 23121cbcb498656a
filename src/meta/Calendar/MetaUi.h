#pragma once
// Small helpers the meta game's screen builders share: placing a rectangle, and adding
// images, labels, word labels that follow the interface language, and buttons.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"

namespace Tessark::Handlers::MetaUi {

void Place(Engine::GameObject& o, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax, Engine::Vector2 pivot,
           Engine::Vector2 position, Engine::Vector2 size);
// Centred in the parent at position with size.
void PlaceCentred(Engine::GameObject& o, Engine::Vector2 position, Engine::Vector2 size);
Engine::UI::Image& AddImage(Engine::GameObject& o, Engine::Color colour, std::shared_ptr<Engine::Sprite> sprite = nullptr);
Engine::UI::Text& AddLabel(Engine::GameObject& o, std::string text, float size);
// A label showing the word of key in the current language (fallback until then).
Engine::UI::Text& AddWord(Engine::GameObject& o, std::string fallback, std::string key, float size);
// A child with a coloured image, a button and a centred word label.
Engine::UI::Button& AddButton(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                              Engine::Vector2 size, Engine::Color colour, std::string fallback, std::string key);

}  // namespace Tessark::Handlers::MetaUi
