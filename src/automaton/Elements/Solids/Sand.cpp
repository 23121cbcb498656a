/*
 * Gives sand its starting values; friction 0.9 makes it lose sideways speed at each deflection.
 */
#include "automaton/Elements/Solids/Sand.h"

namespace Tessark::Elements::Solids {

Sand::Sand(int x, int y, Util::RandomHelper& random) : MovableSolid(x, y) {
    elementType = ElementType::SAND;
    vel = {random.GetRandom() > 0.5f ? -1.f : 1.f, -124.f};
    frictionFactor = 0.9f;
    inertialResistance = 0.01f;
    mass = 150;
}

}  // namespace Tessark::Elements::Solids
