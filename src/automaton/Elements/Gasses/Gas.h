#pragma once
// Base of the gases. No gas moves yet; the other families already treat one as a cell
// they may pass through on the last cell of their path.
#include "automaton/Elements/Element.h"

namespace Tessark::Elements::Gasses {

class Gas : public Element {
public:
    Gas(int x, int y) : Element(x, y, ElementFamily::Gas) {}
};

}  // namespace Tessark::Elements::Gasses
