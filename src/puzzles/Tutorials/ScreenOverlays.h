#pragma once
// The tutorial's overlays on the interface canvas: the iris (a screen-wide dimming image
// with a rectangular hole that closes in on one control), the pulsing pointing hand and
// the arrow; GameTutorialGUI gathers them for the tutorial and the level hints.
#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "puzzles/Tutorials/UnmaskedImage.h"

namespace Tessark::Tutorials {

// A screen point in the local space of an interface rectangle, relative to its pivot, in
// canvas units. Screen-space canvases need no camera; cam is accepted for world cameras.
Engine::Vector2 ScreenPointToLocalPoint(const Engine::GameObject& rect, Engine::Vector2 screenPoint,
                                        const Engine::Camera* cam = nullptr);
// The screen point of an interface rectangle's pivot.
Engine::Vector2 ScreenPointOf(const Engine::GameObject& rect, const Engine::Camera* cam = nullptr);

}  // namespace Tessark::Tutorials

class IrisShotHandler : public Tessark::Engine::Component {
public:
    static constexpr float StartHoleSize = 2000;
    static constexpr float HoleMargin = 20;  // 10 units on every side of the control

    Tessark::Engine::UI::Canvas* _canvas = nullptr;
    Tessark::Engine::GameObject* _panelHolder = nullptr;
    Tessark::Tutorials::UnmaskedImage* _imgScreen = nullptr;
    Tessark::Tutorials::RectUnmask* _unmaskObj = nullptr;
    Tessark::Engine::GameObject* _unmaskObjRect = nullptr;

    void Display(bool isDisplay);
    // The closing iris: the hole starts 2000 units wide and shrinks onto the control.
    void SetUnmaskPositionScaleIn(Tessark::Engine::Vector2 screenPosition, Tessark::Engine::Vector2 size,
                                  float duration);
    void SetUnmaskPositionScaleIn(const Tessark::Engine::GameObject& targetRect, const Tessark::Engine::Camera* cam,
                                  float duration);
    void SetUnmaskPosition(Tessark::Engine::Vector2 screenPosition, Tessark::Engine::Vector2 size);
    void DisplayFadeIn();

private:
    void PlaceHole(Tessark::Engine::Vector2 screenPosition);
};

class HandPointing : public Tessark::Engine::Component {
public:
    Tessark::Engine::UI::Canvas* _canvas = nullptr;
    Tessark::Engine::GameObject* _parentRect = nullptr;
    Tessark::Engine::GameObject* _rectTransform = nullptr;

    void ShowPointing(Tessark::Engine::Vector2 screenPosition);
    void ShowPointing(const Tessark::Engine::GameObject& rectTransform, const Tessark::Engine::Camera* cam);
    void DisablePointing();

private:
    Tessark::Engine::Task<void> Pulse(Tessark::Engine::Vector2 localPoint, Tessark::Engine::CancellationToken token);
    Tessark::Engine::RoutineHandle _routine;
};

class ArrowGuide : public Tessark::Engine::Component {
public:
    static constexpr float Travel = 80;

    Tessark::Engine::UI::Canvas* _canvas = nullptr;
    Tessark::Engine::GameObject* _parentRect = nullptr;
    Tessark::Engine::GameObject* _rectTransform = nullptr;

    void ShowPointing(Tessark::Engine::Vector2 screenPosition, Tessark::Engine::Vector2 direction, float padding);
    void DisableArrow();
    // The arrow's turn about the view axis, degrees counter-clockwise from up.
    float RotationZ() const { return _rotationZ; }

private:
    Tessark::Engine::Task<void> Shuttle(Tessark::Engine::Vector2 point1, Tessark::Engine::Vector2 point2,
                                        Tessark::Engine::CancellationToken token);
    Tessark::Engine::RoutineHandle _routine;
    float _rotationZ = 0;
};

namespace Tessark::Tutorials {

// The overlays of the interface canvas; no behaviour of its own.
class GameTutorialGUI : public Engine::Component {
public:
    Engine::UI::Canvas* canvas = nullptr;
    IrisShotHandler* irisShotHandler = nullptr;
    ArrowGuide* arrowGuide = nullptr;
    HandPointing* handPointing = nullptr;
    HandPointing* handPointingUpDown = nullptr;  // the level hints that point at buttons
};

}  // namespace Tessark::Tutorials
