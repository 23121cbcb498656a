#pragma once
// The pickers' content: background colours ("meta/Backgrounds") and trail effects
// ("meta/TrailEffects"), colours written "#RRGGBB" or "#RRGGBBAA". An entry with a bad
// field or a repeated identity is left out with a logged error; an unreadable file is an
// error. Trail effects become inactive scene objects showing a soft dot in their colour.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "meta/Pickers/BackgroundItemDataSO.h"
#include "meta/Pickers/DrawVfxItemData.h"

namespace Tessark::Pickers {

struct TrailEffectContent {
    std::string key;
    Engine::Color color;
    float size = 0.4f;  // world units across
};

class PickerContent {
public:
    static std::optional<Engine::Color> ParseColor(std::string_view text);

    static std::expected<std::vector<Background::BackgroundItemDataSO>, std::string> LoadBackgrounds(
        std::string_view path = "meta/Backgrounds");
    static std::expected<std::vector<Background::BackgroundItemDataSO>, std::string> ParseBackgrounds(
        std::string_view text, std::string_view source);

    static std::expected<std::vector<TrailEffectContent>, std::string> LoadTrailEffects(
        std::string_view path = "meta/TrailEffects");
    static std::expected<std::vector<TrailEffectContent>, std::string> ParseTrailEffects(std::string_view text,
                                                                                         std::string_view source);
    // One inactive child of parent per effect ("Trail_" + key), with its icon.
    static std::vector<Brushes::DrawVfxItemData> BuildTrailEffects(const std::vector<TrailEffectContent>& effects,
                                                                   Engine::GameObject& parent);
};

}  // namespace Tessark::Pickers
