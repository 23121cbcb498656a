#pragma once
// Base of the solid elements: anything derived from it counts as a solid to its
// neighbours. A plain solid never moves.
#include "automaton/Elements/Element.h"

namespace Tessark::Elements::Solids {

class Solid : public Element {
public:
    Solid(int x, int y) : Element(x, y, ElementFamily::Solid) {}
};

}  // namespace Tessark::Elements::Solids
