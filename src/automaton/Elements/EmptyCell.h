#pragma once
// The one object that fills every empty cell. It never steps, and the grid never writes
// to it (coordinates, heat), so workers of a pass can place and read it at the same time.
#include "automaton/Elements/Element.h"

namespace Tessark::Elements {

class EmptyCell final : public Element {
public:
    static EmptyCell* GetInstance() {
        static EmptyCell instance;
        return &instance;
    }

private:
    EmptyCell() : Element(-1, -1, ElementFamily::Empty) { elementType = ElementType::EMPTYCELL; }
};

}  // namespace Tessark::Elements
