#pragma once
// Sand: a movable solid that starts falling with a small random sideways drift.
#include "automaton/Elements/Solids/MovableSolid.h"

namespace Tessark::Elements::Solids {

class Sand final : public MovableSolid {
public:
    // Draws its drift direction from the given generator.
    Sand(int x, int y, Util::RandomHelper& random);
};

}  // namespace Tessark::Elements::Solids
