/*
 * Moves the needle while it is not paused and maps its position to a multiplier.
 */
#include "puzzles/Endcard/MoneyBonusIndicator.h"

#include "engine/core/Time.h"

namespace Tessark::UI {
using namespace Engine;

float MoneyBonusIndicator::Position() const { return Needle().rectTransform().anchoredPosition.x; }

void MoneyBonusIndicator::SetPosition(float x) { Needle().rectTransform().anchoredPosition.x = x; }

void MoneyBonusIndicator::DoReset() {
    SetPosition(0);
    IsPause = false;
}

float MoneyBonusIndicator::BonusAt(float x) {
    // Scanning from the right finds the zone's own edge first: at 200, 304 fails and 121 matches,
    // giving 4. Exactly 121 still gives 5.
    for (int i = 4; i >= 0; --i)
        if (x > _rangeBuffer[static_cast<size_t>(i)]) return _bonusBuffer[static_cast<size_t>(i)];
    return 1;
}

float MoneyBonusIndicator::GetBonus() const { return BonusAt(Position()); }

void MoneyBonusIndicator::Update() {
    if (IsPause) return;
    float x = Position();
    // The turn is decided before the step, so the needle can pass a limit by one step.
    if (x <= _min) _direction = 1;
    if (x >= _max) _direction = -1;
    SetPosition(x + _speed * static_cast<float>(_direction) * Time::deltaTime());
}

}  // namespace Tessark::UI
