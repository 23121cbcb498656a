#pragma once
// A particle carrying another element type, its colour and its ignition, as a dying
// element leaves it behind. Particles never move yet; solids and liquids pass through
// them like empty cells. A particle may not contain a particle: the factory refuses it.
#include <optional>

#include "automaton/Elements/Element.h"

namespace Tessark::Elements::Particles {

class Particle final : public Element {
public:
    static constexpr Engine::Vector2 DefaultVelocity{0, -124};

    // The contained type must not be PARTICLE (ElementFactory checks it).
    Particle(int x, int y, std::optional<Engine::Vector2> velocity, ElementType type, Engine::Color color,
             bool ignited);
    Particle(int x, int y, std::optional<Engine::Vector2> velocity, const Element& source);

    ElementType containedElementType;
};

}  // namespace Tessark::Elements::Particles
