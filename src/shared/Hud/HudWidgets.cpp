/*
 * Builds HUD pieces as children of a given parent and paints their basic artwork texel by texel.
 * MakeButton joins Box, Skin, the click sound and Label; MakeIconButton takes such a button
 * without a label and lays a Glyph on it. The painted sprites are made on first use and shared
 * afterwards, so colour comes from an image's tint or, through BakedIn, from a copy. Glyph
 * pictures are loaded by name and remembered, failures included.
 */
#include "shared/Hud/HudWidgets.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Log.h"
#include "engine/graphics/SpriteFile.h"

#include "shared/Audio/BtnSfxClick.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::UI::HudWidgets {
using namespace Engine;
using namespace Engine::UI;

GameObject& Box(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, float inset) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    // The size is relative to the anchored area, so the inset comes off both sides: an inset of 6
    // gives -12 in width and height.
    rt.sizeDelta = {-2 * inset, -2 * inset};
    return o;
}

Text& Label(GameObject& parent, std::string text, std::string key) {
    GameObject& o = parent.CreateChild("Text");
    o.rectTransform().Stretch(4);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.bestFit = true;
    t.maxSize = 44;
    t.color = Ink;
    if (!key.empty()) o.AddComponent<Localize::LocalizeText>()._key = std::move(key);
    return t;
}

const std::shared_ptr<Sprite>& RoundedSprite() {
    // Painted once, on the first call. Every skinned image shares the result, so changing its
    // texels would change them all.
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 64, radius = 18, rim = 3, shadow = 5;
        auto texture = std::make_shared<Texture2D>(size, size);
        // Row 0 is the bottom: the face stands on a shadow a few texels deep.
        const float faceBottom = shadow, faceTop = size;
        // Clamping finds the nearest point of the box shrunk by r, and the distance from there
        // less r is the result. At x 0.5 and mid height that is 17.5 - 18 = -0.5. Deep inside it
        // stays at -18, which is enough because only values near the edge are told apart.
        auto outside = [&](float x, float y, float bottom, float top, float r) {
            const float cx = std::clamp(x, r, float(size) - r);
            const float cy = std::clamp(y, bottom + r, top - r);
            return std::hypot(x - cx, y - cy) - r;  // < 0 inside the rounded rectangle
        };
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Texel centres keep both sides alike: columns 0 and 63 each lie 0.5 from their
                // edge.
                const float px = x + 0.5f, py = y + 0.5f;
                const float face = outside(px, py, faceBottom, faceTop, radius);
                // The same tile moved down by 5: it spans 0 to 59 and the face 5 to 64, so the
                // shadow shows below.
                const float drop = outside(px, py, 0, faceTop - shadow, radius);
                Color32 c{0, 0, 0, 0};
                // The edge fades over one texel: a distance of -0.5 gives the full alpha of 90, 0
                // gives 45 and 0.5 nothing.
                if (drop < 0.5f) c = {0, 0, 0, static_cast<uint8_t>(90 * std::clamp(0.5f - drop, 0.0f, 1.0f))};
                if (face < 0.5f) {
                    const float cover = std::clamp(0.5f - face, 0.0f, 1.0f);
                    // A darker rim, and a face a touch lighter at its top.
                    const float shade = face > -rim ? 0.62f : 0.93f + 0.07f * (py - faceBottom) / (faceTop - faceBottom);
                    const uint8_t v = static_cast<uint8_t>(255 * std::min(1.0f, shade));
                    // Alpha of the face laid over the shadow: half cover over alpha 90 gives 0.5 +
                    // 0.353 * 0.5 = 0.676, stored as 172. The grey is the face's alone, not mixed
                    // with the shadow's black.
                    const float a = cover + c.a / 255.0f * (1 - cover);
                    c = {v, v, v, static_cast<uint8_t>(255 * a)};
                }
                texture->SetPixel(x, y, c);
            }
        texture->Apply();
        auto s = Sprite::Create(texture);
        // The borders hold the whole corners, 20 texels and 25 at the bottom where the shadow adds
        // 5, so slicing stretches only straight edges and the middle.
        s->border = {radius + 2.0f, radius + shadow + 2.0f, radius + 2.0f, radius + 2.0f};
        return s;
    }();
    return sprite;
}

namespace {

// A white shape with a soft shadow below, of the given signed distance (< 0 inside) and
// rim; shading the face a touch lighter at its top.
template <class Distance>
std::shared_ptr<Sprite> ShapeSprite(int width, int height, int shadow, float rim, Distance distance) {
    auto texture = std::make_shared<Texture2D>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // The distance function describes the shape resting on y 0, where the shadow lies.
            // Looking it up lower raises the face: with a shadow of 4, a texel at 4.5 is tested as
            // 0.5. The shape must therefore fit in height - shadow.
            const float face = distance(px, py - shadow);
            const float drop = distance(px, py);
            Color32 c{0, 0, 0, 0};
            if (drop < 0.5f) c = {0, 0, 0, static_cast<uint8_t>(90 * std::clamp(0.5f - drop, 0.0f, 1.0f))};
            if (face < 0.5f) {
                const float cover = std::clamp(0.5f - face, 0.0f, 1.0f);
                const float shade = face > -rim ? 0.62f : 0.93f + 0.07f * (py - shadow) / float(height - shadow);
                const uint8_t v = static_cast<uint8_t>(255 * std::min(1.0f, shade));
                const float a = cover + c.a / 255.0f * (1 - cover);
                c = {v, v, v, static_cast<uint8_t>(255 * a)};
            }
            texture->SetPixel(x, y, c);
        }
    texture->Apply();
    return Sprite::Create(texture);
}

}  // namespace

const std::shared_ptr<Sprite>& PillSprite() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int width = 136, height = 64, shadow = 4;
        // Half of the 60 texels left above the shadow, which makes the ends half circles.
        constexpr float r = (height - shadow) / 2.0f;
        return ShapeSprite(width, height, shadow, 3, [=](float x, float y) {
            // Only x is clamped, to 30..106, so distance is measured from a centre line: straight
            // up or down in the middle, round at the ends.
            const float cx = std::clamp(x, r, width - r);
            return std::hypot(x - cx, y - r) - r;
        });
    }();
    return sprite;
}

const std::shared_ptr<Sprite>& DotSprite() {
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int size = 64, shadow = 4;
        constexpr float r = (size - shadow) / 2.0f;
        // The centre is at x 32, the middle of the texture, but at y 30, leaving the 4 rows above
        // for the raised face.
        return ShapeSprite(size, size, shadow, 2, [=](float x, float y) { return std::hypot(x - r - shadow / 2.0f, y - r) - r; });
    }();
    return sprite;
}

// Call this after the label exists: it is found by the child name "Text" that Label gives, and one
// added later is not narrowed.
GameObject& Badge(GameObject& parent, Vector2 anchorMin, Vector2 anchorMax) {
    GameObject& o = Box(parent, "Badge", anchorMin, anchorMax, 0);
    auto& dot = o.AddComponent<Image>();
    dot.sprite = DotSprite();
    dot.preserveAspect = true;
    dot.raycastTarget = false;
    dot.color = Color{0.9f, 0.2f, 0.2f, 1};
    // A label beside a dot on the right keeps clear of it, on both sides so it stays
    // centred: a long word would otherwise run under the dot.
    if (GameObject* label = parent.Find("Text"); label && anchorMin.x > 0.5f) {
        // A dot starting at 0.8 limits the label to 0.2..0.8. The max and min can only narrow it,
        // so a label already tighter stays as it is.
        RectTransform& rt = label->rectTransform();
        rt.anchorMin.x = std::max(rt.anchorMin.x, 1 - anchorMin.x);
        rt.anchorMax.x = std::min(rt.anchorMax.x, anchorMin.x);
    }
    return o;
}

std::shared_ptr<Sprite> BakedIn(const Sprite& sprite, Color32 colour) {
    const auto& source = *sprite.texture;
    auto texture = std::make_shared<Texture2D>(source.width(), source.height());
    auto from = source.GetRawTextureData();
    auto to = texture->GetRawTextureData();
    // Channels are multiplied as fractions of 255, so white takes the colour exactly and a rim
    // grey of 158 times 128 becomes 79.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i)
        to[i] = {static_cast<uint8_t>(from[i].r * colour.r / 255), static_cast<uint8_t>(from[i].g * colour.g / 255),
                 static_cast<uint8_t>(from[i].b * colour.b / 255), static_cast<uint8_t>(from[i].a * colour.a / 255)};
    texture->Apply();
    auto baked = Sprite::Create(texture);
    // A new sprite does not inherit the border, and without it a sliced image would stretch its
    // corners.
    baked->border = sprite.border;
    return baked;
}

std::shared_ptr<Sprite> RoundedSpriteIn(Color32 colour) { return BakedIn(*RoundedSprite(), colour); }

void Skin(Image& image) {
    image.sprite = RoundedSprite();
    image.type = Image::Type::Sliced;
    image.sliceScale = 0.75f;
}

Image& Card(GameObject& card) {
    auto& image = card.AddComponent<Image>();
    image.color = Panel;
    Skin(image);
    // Must follow Skin, which sets 0.75 and would overwrite it.
    image.sliceScale = 1.2f;
    return image;
}

std::shared_ptr<Sprite> GlyphSprite(std::string_view name) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (auto s = Engine::LoadContentSprite("images/glyphs/" + std::string(name) + ".png")) sprite = *s;
    else Engine::Log::Error("No glyph " + std::string(name) + ": " + s.error());
    // A failed load is stored as null too, so a missing picture is tried and logged once per name.
    // No lock guards the map; keep calls on one thread.
    loaded.emplace(std::string(name), sprite);
    return sprite;
}

Image& Glyph(GameObject& parent, std::string_view name, Color color, float inset) {
    GameObject& o = parent.CreateChild("Glyph");
    o.rectTransform().Stretch(inset);
    auto& image = o.AddComponent<Image>();
    image.sprite = GlyphSprite(name);
    image.preserveAspect = true;
    // Lets pointers through to the button beneath.
    image.raycastTarget = false;
    image.color = color;
    // A missing picture draws nothing rather than a square.
    if (!image.sprite) image.color.a = 0;
    return image;
}

Button& MakeIconButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string_view glyph,
                       Color color) {
    Button& b = MakeButton(parent, std::move(name), anchorMin, anchorMax, "", "", color);
    Glyph(b.gameObject(), glyph, Ink, 12);
    return b;
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string label,
                   std::string key, Color color) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    auto& face = o.AddComponent<Image>();
    face.color = color;
    Skin(face);
    auto& b = o.AddComponent<Button>();
    o.AddComponent<BtnSfxClick>();
    if (!label.empty() || !key.empty()) {
        // Clear of the rounded rim: a label that fills its button (two lines of a long
        // word pair) would touch the border.
        Label(o, std::move(label), std::move(key)).gameObject().rectTransform().sizeDelta = {-28, -20};
    }
    return b;
}

GameObject& Dimmer(GameObject& parent, std::string name, Color color) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    o.AddComponent<Image>().color = color;
    return o;
}

}  // namespace Tessark::UI::HudWidgets
