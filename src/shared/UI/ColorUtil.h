#pragma once
// Alpha helpers for sprites, images and colours: each keeps red, green and blue and
// replaces only the alpha.
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"

namespace Tessark::Util {

class ColorUtil {
public:
    static Engine::Color ToAlpha(Engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    static void SetAlpha(Engine::SpriteRenderer& renderer, float alpha) { renderer.color = ToAlpha(renderer.color, alpha); }
    static void SetAlpha(Engine::UI::Image& image, float alpha) { image.color = ToAlpha(image.color, alpha); }
    static void ToAlpha(Engine::SpriteRenderer& renderer, float alpha) { SetAlpha(renderer, alpha); }
};

}  // namespace Tessark::Util
