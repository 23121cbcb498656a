/*
 * Sets up a particle with its contained type, colour and fire state, using the default velocity
 * when none is given.
 */
#include "automaton/Elements/Particles/Particle.h"

#include "engine/Log.h"

namespace Tessark::Elements::Particles {

Particle::Particle(int x, int y, std::optional<Engine::Vector2> velocity, ElementType type, Engine::Color particleColor,
                   bool ignited)
    : Element(x, y, ElementFamily::Particle), containedElementType(type) {
    elementType = ElementType::PARTICLE;
    if (type == ElementType::PARTICLE) {
        Engine::Log::Error("Containing element cannot be particle");
        containedElementType = ElementType::EMPTYCELL;
    }
    vel = velocity.value_or(DefaultVelocity);
    color = particleColor;
    isIgnited = ignited;
    // Replaces the default resistance of 100, so a burning particle starts with none left.
    if (ignited) flammabilityResistance = 0;
}

// A source that is itself a particle is logged and contained as EMPTYCELL.
Particle::Particle(int x, int y, std::optional<Engine::Vector2> velocity, const Element& source)
    : Particle(x, y, velocity, source.elementType, source.color, source.isIgnited) {}

}  // namespace Tessark::Elements::Particles
