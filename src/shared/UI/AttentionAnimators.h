#pragma once
// Endless attention animations of buttons, hints and the title logo. Each starts when its
// object is enabled and stops when it is disabled; none has operations of its own. The
// values are editor data of the scenes.
#include "engine/core/GameObject.h"

namespace Tessark::UI {

// Pulses between scale 1 and 1.15 in game time.
class ButtonScaleAnim : public Engine::Component {
public:
    float _delay = 0;
    float _inDuration = 0.75f;
    float _outDuration = 0.75f;
    float _stayDuration = 0;

protected:
    void OnEnable() override;
    void OnDisable() override { _animRoutine.Stop(); }

private:
    Engine::Task<void> Run(Engine::CancellationToken token);
    Engine::RoutineHandle _animRoutine;
};

// Pulses between scale 1 and 1.15, optionally in real time.
class ButtonScaleAnim2 : public Engine::Component {
public:
    float _delay = 0;
    float _inDuration = 0.75f;
    float _outDuration = 0.75f;
    bool _ignoreTimeScale = false;
    float _waitInBetween = 0;

protected:
    void OnEnable() override;
    void OnDisable() override { _animRoutine.Stop(); }

private:
    Engine::Task<void> Run(Engine::CancellationToken token);
    Engine::RoutineHandle _animRoutine;
};

}  // namespace Tessark::UI

namespace Tessark::Util {

// Swings an element between a point above and a point below its first recorded position.
class GUIMoveUpDown : public Engine::Component {
public:
    float _delay = 0;
    float _upOffset = 10;
    float _downOffset = 10;
    float _upDuration = 0.75f;
    float _downDuration = 0.75f;
    bool _ignoreTimeScale = false;
    float _waitInBetween = 0;

    Engine::Vector2 Origin() const { return _origin; }

protected:
    void OnEnable() override;
    void OnDisable() override { _animRoutine.Stop(); }

private:
    Engine::Task<void> Run(Engine::CancellationToken token);
    Engine::RoutineHandle _animRoutine;
    Engine::Vector2 _origin{};
    bool _hasOrigin = false;
};

}  // namespace Tessark::Util

namespace Tessark {

// Bobs the title logo 70 units down and back, each leg in real time, resting in game time.
class TitleLogo : public Engine::Component {
public:
    static constexpr float Drop = 70;
    static constexpr float Leg = 2;

    Engine::Vector2 _origin{};
    Engine::GameObject* _rectTransform = nullptr;  // the logo; this object when empty

protected:
    void OnEnable() override;
    void OnDisable() override { _animRoutine.Stop(); }

private:
    Engine::Task<void> Run(Engine::CancellationToken token);
    Engine::RoutineHandle _animRoutine;
};

}  // namespace Tessark
