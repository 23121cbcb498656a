#pragma once
// Makes the element objects the grid stores. Only sand, water and the shared empty cell
// can be made by type; every other type yields none. A new element takes the matrix's
// current frame parity, so it does not step in the frame it is made.
#include <optional>

#include "automaton/Elements/Element.h"

namespace Tessark::Elements {

class ElementFactory {
public:
    static Element* CreateElementByMatrix(ElementType type, int x, int y, const CellularMatrix& matrix,
                                          Util::RandomHelper& random);
    // A new particle stored in the cell, or none outside the grid or when it would
    // contain a particle (logged).
    static Element* CreateParticleByMatrix(CellularMatrix& matrix, int x, int y,
                                           std::optional<Engine::Vector2> velocity, ElementType type,
                                           Engine::Color color, bool isIgnited);
};

}  // namespace Tessark::Elements
