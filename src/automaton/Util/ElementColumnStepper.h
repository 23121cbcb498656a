#pragma once
// Steps one column group of a matrix as a unit of work; the automaton's passes call the
// matrix directly, this wraps the same call for callers that want an object per group.
namespace Tessark {
class CellularMatrix;
}

namespace Tessark::Util {

class ElementColumnStepper {
public:
    ElementColumnStepper(CellularMatrix& matrix, int colIndex) : matrix(&matrix), colIndex(colIndex) {}
    void run();

    CellularMatrix* matrix;
    int colIndex;
};

}  // namespace Tessark::Util
