/*
 * Sets the values Liquid works with; friction 1 keeps the full sideways speed when water
 * disperses.
 */
#include "automaton/Elements/Liquids/Water.h"

namespace Tessark::Elements::Liquids {

Water::Water(int x, int y) : Liquid(x, y) {
    elementType = ElementType::WATER;
    inertialResistance = 0;
    frictionFactor = 1;
    mass = 100;
    vel = {0, -124};
    density = 5;
    dispersionRate = 5;
    coolingFactor = 5;
    explosionResistance = 0;
}

}  // namespace Tessark::Elements::Liquids
