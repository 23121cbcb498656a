#pragma once
// Liquids flow along their velocity like solids fall, but spread sideways when they meet
// something (dispersion) and sink below lighter liquids.
#include "automaton/Elements/Element.h"

namespace Tessark::Elements::Liquids {

class Liquid : public Element {
public:
    Liquid(int x, int y);

    void Step(CellularMatrix& matrix, StepContext& context) override;
    bool actOnNeighboringElement(Element* neighbor, int modifiedMatrixX, int modifiedMatrixY, CellularMatrix& matrix,
                                 bool isFinal, bool isFirst, Engine::Vector3 lastValidLocation, int depth,
                                 StepContext& context) override;

    // Denser than the neighbour and not below it.
    bool CompareDensities(const Element* neighbor) const;
    void SwapLiquidForDensities(CellularMatrix& matrix, Element* neighbor, int neighborX, int neighborY,
                                Engine::Vector3 lastValidLocation, StepContext& context);
    // Scans distance + 1 cells sideways from the start; true when the liquid did not move.
    bool IterateToAdditional(CellularMatrix& matrix, int startX, int startY, int distance,
                             Engine::Vector3 lastValidLocation, StepContext& context);

    int density = 0;
    int dispersionRate = 0;
    int yDidNotChangeCount = 0;
    int yDidNotChangeThreshold = 200;

private:
    bool Disperse(Element* neighbor, CellularMatrix& matrix, bool isFirst, Engine::Vector3 lastValidLocation,
                  bool adjacentMustDiffer, StepContext& context);
};

}  // namespace Tessark::Elements::Liquids
