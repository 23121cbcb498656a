#pragma once
// The bonus needle of the win card: it sweeps to and fro across the bonus bar in game
// time, turning at its two limits, and its position picks the multiplier of the level
// reward (3, 4, 5, 4, 3 across the bar, 1 beyond its left end).
#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"

namespace Tessark::UI {

class MoneyBonusIndicator : public Engine::Component {
public:
    // Editor data: the needle (its anchored x is the position), the turning points and the
    // speed in interface units per second. Without a needle the object itself moves.
    Engine::GameObject* _indicatorTransform = nullptr;
    float _min = -430;
    float _max = 430;
    float _speed = 200;

    // Zone lower edges (exclusive) and their multipliers, left to right.
    static constexpr std::array<float, 5> _rangeBuffer{-437, -310, -119, 121, 304};
    static constexpr std::array<float, 5> _bonusBuffer{3, 4, 5, 4, 3};

    bool IsPause = false;

    // Needle to x 0 (y unchanged), sweeping again.
    void DoReset();
    // The multiplier under the needle now.
    float GetBonus() const;
    static float BonusAt(float x);

    float Position() const;
    void SetPosition(float x);
    int32_t Direction() const { return _direction; }

protected:
    void Update() override;

private:
    Engine::GameObject& Needle() const { return _indicatorTransform ? *_indicatorTransform : gameObject(); }
    int32_t _direction = 1;
};

}  // namespace Tessark::UI
