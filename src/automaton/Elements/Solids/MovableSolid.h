#pragma once
// Solids that fall along their velocity, land on what lies below and slide off
// diagonally (sand). The step walks the cells of the velocity line and lets each cell's
// occupant decide whether the move goes on.
#include "automaton/Elements/Solids/Solid.h"

namespace Tessark::Elements::Solids {

class MovableSolid : public Solid {
public:
    MovableSolid(int x, int y) : Solid(x, y) {}

    void Step(CellularMatrix& matrix, StepContext& context) override;
    bool actOnNeighboringElement(Element* neighbor, int modifiedMatrixX, int modifiedMatrixY, CellularMatrix& matrix,
                                 bool isFinal, bool isFirst, Engine::Vector3 lastValidLocation, int depth,
                                 StepContext& context) override;

private:
    bool Deflect(Element* neighbor, CellularMatrix& matrix, bool isFirst, Engine::Vector3 lastValidLocation,
                 int depth, StepContext& context);
};

}  // namespace Tessark::Elements::Solids
