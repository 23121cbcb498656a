/*
 * Forwards the stored column index to the matrix, which does the stepping.
 */
#include "automaton/Util/ElementColumnStepper.h"

#include "automaton/CellularMatrix.h"

namespace Tessark::Util {

void ElementColumnStepper::run() { matrix->StepProvidedColumns(colIndex); }

}  // namespace Tessark::Util
