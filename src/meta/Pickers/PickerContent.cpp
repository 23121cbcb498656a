/*
 * Reads picker content from JSON and turns trail effects into scene objects. Each load function
 * fetches the text and hands it to its parse function, which takes the named list through ListOf
 * and checks the entries one by one. A broken document returns an error for the whole call, while
 * a broken entry is logged and skipped so that the rest still loads. BuildTrailEffects is a
 * separate, later step that draws one texture per effect.
 */
#include "meta/Pickers/PickerContent.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/util/Resources.h"

namespace Tessark::Pickers {

using namespace Engine;

// Accepts exactly 7 or 9 characters. The loop steps over digit pairs, with i pointing one before
// the pair: "#FF8000" gives i = 0, 2, 4 and bytes 255, 128, 0, while alpha keeps its preset 255;
// nine characters add i = 6 for alpha. A non-hex digit makes the whole text invalid.
std::optional<Color> PickerContent::ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int v = 0;
        for (size_t k = 1; k <= 2; ++k) {
            char c = text[i + k];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        bytes[i / 2] = static_cast<uint8_t>(v);
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

namespace {

std::expected<nlohmann::json, std::string> ListOf(std::string_view text, const std::string& src, const char* field) {
    // With exceptions switched off, a syntax error gives a discarded value, which becomes an error
    // text here.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::unexpected(src + ": not a JSON object");
    if (!j.contains(field) || !j[field].is_array()) return std::unexpected(src + ": \"" + field + "\" must be a list");
    return j[field];
}

std::optional<Color> ColorField(const nlohmann::json& e, const std::string& at) {
    if (!e.contains("color") || !e["color"].is_string()) {
        Log::Error(at + ": \"color\" must be a text like \"#RRGGBB\"; the entry is left out");
        return std::nullopt;
    }
    auto c = PickerContent::ParseColor(e["color"].get<std::string>());
    if (!c) Log::Error(at + ": \"" + e["color"].get<std::string>() + "\" is no colour; the entry is left out");
    return c;
}

}  // namespace

std::expected<std::vector<Background::BackgroundItemDataSO>, std::string> PickerContent::LoadBackgrounds(
    std::string_view path) {
    auto text = Resources::LoadText(path);
    if (!text) return std::unexpected(text.error());
    return ParseBackgrounds(*text, path);
}

std::expected<std::vector<Background::BackgroundItemDataSO>, std::string> PickerContent::ParseBackgrounds(
    std::string_view text, std::string_view source) {
    const std::string src(source);
    auto list = ListOf(text, src, "backgrounds");
    if (!list) return std::unexpected(list.error());
    std::vector<Background::BackgroundItemDataSO> out;
    std::set<std::string> names;
    int i = 0;
    for (const auto& e : *list) {
        // The index advances before any check, so a logged position matches the entry's place in
        // the list even after skipped entries.
        const std::string at = src + ".backgrounds[" + std::to_string(i++) + "]";
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty()) {
            Log::Error(at + ": \"name\" must be a non-empty text; the entry is left out");
            continue;
        }
        auto color = ColorField(e, at);
        if (!color) continue;
        std::string name = e["name"].get<std::string>();
        // The name is claimed only once the colour has passed, so a rejected entry does not block
        // a later valid one.
        if (!names.insert(name).second) {
            Log::Error(at + ": the name " + name + " is used twice; the entry is left out");
            continue;
        }
        out.push_back({std::move(name), *color});
    }
    return out;
}

std::expected<std::vector<TrailEffectContent>, std::string> PickerContent::LoadTrailEffects(std::string_view path) {
    auto text = Resources::LoadText(path);
    if (!text) return std::unexpected(text.error());
    return ParseTrailEffects(*text, path);
}

std::expected<std::vector<TrailEffectContent>, std::string> PickerContent::ParseTrailEffects(std::string_view text,
                                                                                            std::string_view source) {
    const std::string src(source);
    auto list = ListOf(text, src, "effects");
    if (!list) return std::unexpected(list.error());
    std::vector<TrailEffectContent> out;
    std::set<std::string> keys;
    int i = 0;
    for (const auto& e : *list) {
        const std::string at = src + ".effects[" + std::to_string(i++) + "]";
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || e["key"].get<std::string>().empty()) {
            Log::Error(at + ": \"key\" must be a non-empty text; the entry is left out");
            continue;
        }
        auto color = ColorField(e, at);
        if (!color) continue;
        TrailEffectContent effect{e["key"].get<std::string>(), *color, 0.4f};
        if (e.contains("size")) {
            // The type is tested first because get<double>() throws on a value such as a text.
            if (!e["size"].is_number() || !(e["size"].get<double>() > 0) || !std::isfinite(e["size"].get<double>())) {
                Log::Error(at + ": \"size\" must be a positive number; the entry is left out");
                continue;
            }
            effect.size = e["size"].get<float>();
        }
        // Checked last, so an entry refused for its colour or size leaves its key free.
        if (!keys.insert(effect.key).second) {
            Log::Error(at + ": the key " + effect.key + " is used twice; the entry is left out");
            continue;
        }
        out.push_back(std::move(effect));
    }
    return out;
}

// The returned items hold plain pointers to children of parent, so they are usable only while
// those children exist.
std::vector<Brushes::DrawVfxItemData> PickerContent::BuildTrailEffects(const std::vector<TrailEffectContent>& effects,
                                                                       GameObject& parent) {
    constexpr int N = 32;
    std::vector<Brushes::DrawVfxItemData> out;
    for (const auto& effect : effects) {
        auto texture = std::make_shared<Texture2D>(N, N);
        texture->filterMode = FilterMode::Bilinear;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // Maps pixel centres into -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875, so
                // the dot is symmetric about the texture's middle.
                float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
                // Falls from nearly 1 at the middle to 0 at distance 1; corner pixels lie at about
                // 1.37 and clamp to 0, which makes the dot round.
                float fall = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); };
                texture->SetPixel(x, y, {byte(effect.color.r), byte(effect.color.g), byte(effect.color.b),
                                         byte(effect.color.a * fall)});
            }
        texture->Apply();
        // At the default size 0.4 this is 32 / 0.4 = 80 pixels per unit, so 32 pixels span 0.4
        // world units.
        auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, static_cast<float>(N) / effect.size);
        GameObject& go = parent.CreateChild("Trail_" + effect.key);
        auto& renderer = go.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.sortingOrder = 100;
        go.SetActive(false);
        out.push_back({effect.key, &go, sprite});
    }
    return out;
}

}  // namespace Tessark::Pickers
