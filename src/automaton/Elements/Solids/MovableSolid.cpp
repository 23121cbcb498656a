/*
 * Moves a loose solid along its velocity and lets it slide off what it hits. Step walks the line
 * of cells and hands each occupant to actOnNeighboringElement; free cells are crossed and the
 * grain is swapped only on the last one. A solid met earlier goes to Deflect, which calls
 * actOnNeighboringElement again for the diagonal and then the level cell, with a greater depth. In
 * that second round false is read as a successful move.
 */
#include "automaton/Elements/Solids/MovableSolid.h"

#include <algorithm>
#include <cmath>

#include "automaton/CellularAutomaton.h"
#include "automaton/CellularMatrix.h"

namespace Tessark::Elements::Solids {

using Engine::Vector2;
using Engine::Vector3;

void MovableSolid::Step(CellularMatrix& matrix, StepContext& context) {
    if (stepped == matrix.StepParity()) return;
    // Keeps a grain that was swapped into a cell visited later from stepping twice in one frame.
    stepped = matrix.StepParity();
    if (!matrix.GetElementShouldStepInChunk(this)) return;

    bool wasFreeFalling = isFreeFalling;
    vel += CellularAutomaton::gravity;
    if (wasFreeFalling) vel.x *= 0.9f;

    // A speed of 135 gives 4.5 cells: four now, with the half carried over in the threshold.
    int xCells = CellsThisStep(std::abs(vel.x) / 30.f, _xThreshold);
    int yCells = CellsThisStep(std::abs(vel.y) / 30.f, _yThreshold);
    int upper = std::max(xCells, yCells);
    int smaller = std::min(xCells, yCells);
    float slope = (xCells == 0 || yCells == 0) ? 0.f : static_cast<float>(smaller + 1) / static_cast<float>(upper + 1);
    // Below one whole cell only velocity and carried fractions change; effects and the idle count
    // wait.
    if (upper == 0) return;

    bool xDiffIsLarger = xCells > yCells;
    int xDir = vel.x > 0 ? 1 : -1;
    int yDir = vel.y > 0 ? 1 : -1;
    const int formerX = _matrixX, formerY = _matrixY;
    Vector3 lastValidLocation(static_cast<float>(formerX), static_cast<float>(formerY), 0);

    for (int i = 1; i <= upper; ++i) {
        int along = i;
        int across = static_cast<int>(std::floor(slope * static_cast<float>(i)));
        int modifiedX = _matrixX + (xDiffIsLarger ? along : across) * xDir;
        int modifiedY = _matrixY + (xDiffIsLarger ? across : along) * yDir;
        if (!matrix.IsInBounds(modifiedX, modifiedY)) {
            // The path leaves the world: so does the grain.
            matrix.SetElementAtIndex(_matrixX, _matrixY, nullptr);
            Release(context);
            return;
        }
        Element* neighbor = matrix.GetElement(modifiedX, modifiedY);
        if (neighbor == this) continue;
        // A stop leaves the step at once, so the effects, count and reports below run only for
        // crossed cells.
        if (actOnNeighboringElement(neighbor, modifiedX, modifiedY, matrix, i == upper, i == 1, lastValidLocation, 0,
                                    context))
            return;

        ApplyHeatToNeighborsIfIgnited(matrix, context);
        TakeEffectsDamage(matrix, context);
        SpawnSparkIfIgnited(matrix, context);
        CheckLifeSpan(matrix, context);
        ModifyColor();
        // A dead grain is no longer in the grid; going on would swap it back in.
        if (IsReleased()) return;

        bool stillInFormerCell = _matrixX == formerX && _matrixY == formerY;
        // The swap comes on the final cell, so the earlier cells of a moving path still raise the
        // count, and the final one resets it to 0.
        int count = stillInFormerCell && !isIgnited ? stoppedMovingCount + 1 : 0;
        stoppedMovingCount = std::min(count, stoppedMovingThreshold);
        lastValidLocation = Vector3(static_cast<float>(modifiedX), static_cast<float>(modifiedY), 0);
        if (matrix.UseChunks && (isFreeFalling || isIgnited || count < stoppedMovingThreshold)) {
            matrix.ReportToChunkActive(_matrixX, _matrixY);
            matrix.ReportToChunkActive(formerX, formerY);
        }
    }
}

bool MovableSolid::actOnNeighboringElement(Element* neighbor, int modifiedMatrixX, int modifiedMatrixY,
                                           CellularMatrix& matrix, bool isFinal, bool isFirst,
                                           Vector3 lastValidLocation, int depth, StepContext& context) {
    if (!neighbor) return false;
    if (neighbor->IsEmptyCell() || neighbor->IsParticle()) {
        SetAdjacentNeighborsFreeFalling(matrix, depth, lastValidLocation, context);
        if (isFinal) {
            isFreeFalling = true;
            SwapPositions(matrix, neighbor, modifiedMatrixX, modifiedMatrixY);
        }
        return false;
    }
    // Unlike empty cells, liquid is entered at the first contact and ends the path, so a grain
    // sinks through it one cell per step.
    if (neighbor->IsLiquid()) {
        isFreeFalling = true;
        if (depth > 0) {
            SwapPositions(matrix, neighbor, modifiedMatrixX, modifiedMatrixY);
            return false;
        }
        MoveToLastValidAndSwap(matrix, neighbor, modifiedMatrixX, modifiedMatrixY, lastValidLocation);
        return true;
    }
    if (neighbor->IsSolid()) {
        // Ends the recursion: a solid found while deflecting is a plain refusal, never a reason to
        // deflect again.
        if (depth > 0) return true;
        if (isFinal) {
            MoveToLastValid(matrix, lastValidLocation);
            return true;
        }
        return Deflect(neighbor, matrix, isFirst, lastValidLocation, depth, context);
    }
    if (neighbor->IsGas()) {
        if (isFinal) {
            MoveToLastValidAndSwap(matrix, neighbor, modifiedMatrixX, modifiedMatrixY, lastValidLocation);
            return true;
        }
        return false;
    }
    return false;
}

// Looks for a way around a solid, then settles at the last valid cell if there is none. A fall
// becomes a slide of at least 105 sideways, with the sign of the old drift, and a drift of zero
// turns positive.
bool MovableSolid::Deflect(Element* neighbor, CellularMatrix& matrix, bool isFirst, Vector3 lastValidLocation,
                           int depth, StepContext& context) {
    if (isFreeFalling) {
        float speed = std::max(std::abs(vel.y) / 31.f, 105.f);
        vel.x = vel.x < 0 ? -speed : speed;
    }
    Vector2 normalized = Normalized(vel);
    int additionalX = GetAdditional(normalized.x);
    int additionalY = GetAdditional(normalized.y);

    int diagonalX = _matrixX + additionalX, diagonalY = _matrixY + additionalY;
    Element* diagonal = matrix.GetElement(diagonalX, diagonalY);

    float newVelY = isFirst ? GetAverageVelOrGravity(vel.y, neighbor->vel.y) : -124.f;
    vel.y = newVelY;
    neighbor->vel.y = newVelY;
    // Both surfaces count: sand on sand keeps 0.9 * 0.9 = 0.81, so 105 drops to about 85. A
    // neighbour with the default factor 0 removes the sideways speed.
    vel.x *= frictionFactor * neighbor->frictionFactor;

    // Passed as the final cell, so a free diagonal is entered right away.
    if (diagonal && !actOnNeighboringElement(diagonal, diagonalX, diagonalY, matrix, true, false, lastValidLocation,
                                             depth + 1, context)) {
        isFreeFalling = true;
        return true;
    }

    int adjacentX = _matrixX + additionalX, adjacentY = _matrixY;
    Element* adjacent = matrix.GetElement(adjacentX, adjacentY);
    // With no vertical direction the diagonal is the level cell, which has already refused.
    if (adjacent && adjacent != diagonal) {
        if (!actOnNeighboringElement(adjacent, adjacentX, adjacentY, matrix, true, false, lastValidLocation,
                                     depth + 1, context)) {
            isFreeFalling = false;
            return true;
        }
        vel.x *= -1;
    }
    isFreeFalling = false;
    MoveToLastValid(matrix, lastValidLocation);
    return true;
}

}  // namespace Tessark::Elements::Solids
