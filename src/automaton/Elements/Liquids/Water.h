#pragma once
// Water: the liquid the player paints.
#include "automaton/Elements/Liquids/Liquid.h"

namespace Tessark::Elements::Liquids {

class Water final : public Liquid {
public:
    Water(int x, int y);
};

}  // namespace Tessark::Elements::Liquids
