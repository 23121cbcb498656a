/*
 * Builds the heap objects that fill the grid. CreateElementByMatrix only makes the element and
 * leaves storing it to the caller, while CreateParticleByMatrix also puts the particle in its
 * cell.
 */
#include "automaton/Elements/ElementFactory.h"

#include "automaton/CellularMatrix.h"
#include "automaton/Elements/EmptyCell.h"
#include "automaton/Elements/Liquids/Water.h"
#include "automaton/Elements/Particles/Particle.h"
#include "automaton/Elements/Solids/Sand.h"
#include "engine/Log.h"

namespace Tessark::Elements {

Element* ElementFactory::CreateElementByMatrix(ElementType type, int x, int y, const CellularMatrix& matrix,
                                               Util::RandomHelper& random) {
    Element* made = nullptr;
    switch (type) {
        case ElementType::WATER: made = new Liquids::Water(x, y); break;
        case ElementType::SAND: made = new Solids::Sand(x, y, random); break;
        // Returned early because the empty cell is one shared object: stamping its parity below
        // would write to it from every caller. For the same reason callers must not delete this
        // result.
        case ElementType::EMPTYCELL: return EmptyCell::GetInstance();
        default: return nullptr;
    }
    made->stepped = matrix.StepParity();
    return made;
}

Element* ElementFactory::CreateParticleByMatrix(CellularMatrix& matrix, int x, int y,
                                                std::optional<Engine::Vector2> velocity, ElementType type,
                                                Engine::Color color, bool isIgnited) {
    // Both refusals come before the allocation, so a null return leaves nothing to free.
    if (!matrix.IsInBounds(x, y)) return nullptr;
    if (type == ElementType::PARTICLE) {
        Engine::Log::Error("Containing element cannot be particle");
        return nullptr;
    }
    auto* particle = new Particles::Particle(x, y, velocity, type, color, isIgnited);
    particle->stepped = matrix.StepParity();
    matrix.SetElementAtIndex(x, y, particle);
    return particle;
}

}  // namespace Tessark::Elements
