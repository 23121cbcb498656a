/*
 * Throws confetti flakes as short-lived child objects, each moved by its own tween along a path
 * computed from elapsed time. A flake's random values are drawn once at the throw, and its tween's
 * completion destroys it and lowers the alive count.
 */
#include "world/Hud/ConfettiBurst.h"

#include <cmath>
#include <numbers>

#include "engine/tween/Tween.h"
#include "engine/util/Random.h"

namespace Tessark::UI {
using namespace Engine;

void ConfettiBurst::Play() {
    if (!gameObject().activeInHierarchy()) return;
    ++_plays;
    // Keeps the tween's duration above zero.
    const float life = lifetime > 0 ? lifetime : 0.01f;
    for (int i = 0; i < count; ++i) {
        GameObject& flake = gameObject().CreateChild("Flake");
        RectTransform& rt = flake.rectTransform();
        rt.sizeDelta = flakeSize;
        auto& image = flake.AddComponent<Engine::UI::Image>();
        image.raycastTarget = false;
        if (!colors.empty()) image.color = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        // The angle is taken from straight up, so sine gives x and cosine y: 900 units at 30
        // degrees is about 450 across and 779 up.
        const float angle = Random::Range(-spreadDegrees, spreadDegrees) * std::numbers::pi_v<float> / 180.0f;
        const float v = speed * Random::Range(0.6f, 1.0f);
        const Vector2 velocity{v * std::sin(angle), v * std::cos(angle)};
        const float spin = Random::Range(0.5f, 2.0f);
        const Color base = image.color;
        ++_alive;
        GameObject* flakePtr = &flake;
        Engine::UI::Image* imagePtr = &image;
        Tweens::Play(&rt, &flake,
                     [=, g = gravity, &rt](float t) {
                         // Progress becomes seconds, which holds only with linear easing. Thrown
                         // straight up at 900, a flake ends 1.6 s later at 1440 - 1792 = -352.
                         const float s = t * life;
                         rt.anchoredPosition = {velocity.x * s, velocity.y * s - 0.5f * g * s * s};
                         rt.localScale = {std::cos(s * spin * 6.0f), 1, 1};
                         imagePtr->color = Color{base.r, base.g, base.b, base.a * (1 - t)};
                     },
                     life)
            ->SetEase(Ease::Linear)
            .SetUpdate(true)
            .OnComplete([this, flakePtr] {
                --_alive;
                Destroy(flakePtr);
            });
    }
}

}  // namespace Tessark::UI
