#pragma once
// Guides drawn in the world over the pixel world: the stroke hand, the tapping hand, the
// circling hand and the two draw-zone markers, plus the closing text animation on the
// interface canvas. Each runs one looping routine at a time (a new show call restarts
// it) and hides its renderer through IToggleRenderer without stopping the loop.
// References left unset are found in the guide's own subtree when it wakes (a copy made
// from a template starts without them): the sprite renderer, and the child objects
// "Body", "Hand", "Rotate" and "Rotate/Indicator" where a guide has one.
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "puzzles/IToggleRenderer.h"
#include "sim/Pixel.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Tutorials {

using Engine::Vector2;
using Engine::Vector3;
using MinMax = std::pair<Vector2, Vector2>;

class HandGuide : public Engine::Cloneable<HandGuide>, public IToggleRenderer {
public:
    static constexpr float FadeDuration = 0.8f;
    static constexpr float MoveDuration = 1.f;
    static constexpr float EndInset = 0.25f;

    Engine::GameObject* _moveBodyTr = nullptr;
    Engine::SpriteRenderer* _handRenderer = nullptr;

    HandGuide() = default;
    HandGuide(const HandGuide& o) : Engine::Cloneable<HandGuide>(o), IToggleRenderer(o) {}

    void DoMove(Vector2 from, Vector2 to);
    // A horizontal stroke along the middle of the box, 0.25 units inside both ends.
    void DoMove(MinMax minMax, bool padding);
    void Hide();
    void SetActiveRenderer(bool isActive) override;

protected:
    void Awake() override;

private:
    Engine::Task<void> Stroke(Vector2 from, Vector2 to, Engine::CancellationToken token);
    Engine::RoutineHandle _routine;
};

class HandPointingGuide : public Engine::Cloneable<HandPointingGuide>, public IToggleRenderer {
public:
    static constexpr float RestY = -0.15f;
    static constexpr float PressScale = 0.8f;

    Engine::SpriteRenderer* _renderer = nullptr;
    Engine::GameObject* _handTransform = nullptr;

    HandPointingGuide() = default;
    HandPointingGuide(const HandPointingGuide& o) : Engine::Cloneable<HandPointingGuide>(o), IToggleRenderer(o) {}

    void DoPointing(Vector2 pos);
    void DoPointing(Simulator::int2 point, const PixelWorld& pixelWorld);
    void Hide();
    void SetActiveRenderer(bool isActive) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Task<void> Tap(Engine::CancellationToken token);
    Engine::RoutineHandle _routine;
};

// The engine's transforms carry no rotation, so the circling is kept here: the object's
// Euler angles turn every frame and the offset child is placed on the turned radius; the
// hand sprite, never turned, stays upright.
class HandDragCircle : public Engine::Cloneable<HandDragCircle>, public IToggleRenderer {
public:
    Engine::SpriteRenderer* _renderer = nullptr;
    Engine::GameObject* _rotateTransform = nullptr;
    Engine::GameObject* _indicatorTransform = nullptr;
    Vector3 _rotation{};  // degrees added every rendered frame
    Vector2 _center{};
    float _radius = 0;

    HandDragCircle() = default;
    HandDragCircle(const HandDragCircle& o)
        : Engine::Cloneable<HandDragCircle>(o), IToggleRenderer(o), _rotation(o._rotation), _center(o._center), _radius(o._radius) {}

    void SetView(Vector2 center, float radius);
    // A clockwise turn of speed degrees per frame.
    void SetRotationSpeed(float speed) { _rotation = {0, 0, -speed}; }
    void Hide();
    void SetActiveRenderer(bool isActive) override;
    Vector3 EulerAngles() const { return _eulerAngles; }

protected:
    void Awake() override;
    void Update() override;

private:
    void PlaceOnRadius();
    Vector3 _eulerAngles{};
};

class CircleDrawZoneView : public Engine::Cloneable<CircleDrawZoneView>, public IToggleRenderer {
public:
    Engine::SpriteRenderer* _renderer = nullptr;

    CircleDrawZoneView() = default;
    CircleDrawZoneView(const CircleDrawZoneView& o) : Engine::Cloneable<CircleDrawZoneView>(o), IToggleRenderer(o) {}

    void SetDrawZone(Vector2 position, float radius);
    void Hide();
    void SetActiveRenderer(bool isActive) override;

protected:
    void Awake() override;
};

// A bar whose width follows the box's width and whose height is fixed. The drawn size is
// given through the object's scale, measured against the sprite's own size in units.
class RectangleDrawZoneView : public Engine::Cloneable<RectangleDrawZoneView>, public IToggleRenderer {
public:
    static constexpr float WidthFactor = 4 * 0.85f;
    static constexpr float BarHeight = 0.5f;

    Engine::SpriteRenderer* _renderer = nullptr;

    RectangleDrawZoneView() = default;
    RectangleDrawZoneView(const RectangleDrawZoneView& o) : Engine::Cloneable<RectangleDrawZoneView>(o), IToggleRenderer(o) {}

    void SetDrawZone(float minX, float minY, float maxX, float maxY);
    void SetDrawZone(MinMax minMax) { SetDrawZone(minMax.first.x, minMax.first.y, minMax.second.x, minMax.second.y); }
    void Hide();
    void SetActiveRenderer(bool isActive) override;
    Vector2 DrawSize() const { return _drawSize; }

protected:
    void Awake() override;

private:
    Vector2 _drawSize{1, 1};
};

// The closing line of the tutorial: pops in, stays, and leaves, in real time.
class ScaleInAnimText : public Engine::Cloneable<ScaleInAnimText> {
public:
    Engine::GameObject* _rectTransform = nullptr;
    Vector2 _toAnchorPosition{};
    Vector2 _fromAnchorPosition{};
    float _stayDuration = 1;

    void DoAnim();

private:
    Engine::Task<void> Play(Engine::CancellationToken token);
};

}  // namespace Tessark::Tutorials
