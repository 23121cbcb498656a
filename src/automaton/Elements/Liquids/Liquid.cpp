/*
 * Moves a liquid along its velocity and lets it run sideways where the way is blocked. Step turns
 * speed into a line of cells and asks actOnNeighboringElement about each; the swap waits for the
 * last cell or a stop, so offsets stay measured from the starting cell. A blocking liquid or solid
 * before the last cell goes to Disperse, which tries a diagonal and then a level run through
 * IterateToAdditional. The results read differently: true from actOnNeighboringElement ends the
 * path, true from IterateToAdditional means the run failed.
 */
#include "automaton/Elements/Liquids/Liquid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "automaton/CellularAutomaton.h"
#include "automaton/CellularMatrix.h"

namespace Tessark::Elements::Liquids {

using Engine::Vector2;
using Engine::Vector3;

Liquid::Liquid(int x, int y) : Element(x, y, ElementFamily::Liquid) { stoppedMovingThreshold = 10; }

void Liquid::Step(CellularMatrix& matrix, StepContext& context) {
    if (stepped == matrix.StepParity()) return;
    // Stamped before the chunk test, so that an element skipped there is marked too. Otherwise its
    // old parity would match the next frame's and it would miss that step even if its chunk had
    // become active.
    stepped = matrix.StepParity();
    if (!matrix.GetElementShouldStepInChunk(this)) return;

    bool wasFreeFalling = isFreeFalling;
    vel += CellularAutomaton::gravity;
    if (wasFreeFalling) vel.x *= 0.8f;

    int xCells = CellsThisStep(std::abs(vel.x) / 60.f, _xThreshold);
    int yCells = CellsThisStep(std::abs(vel.y) / 60.f, _yThreshold);
    int upper = std::max(xCells, yCells);
    int smaller = std::min(xCells, yCells);
    // The shorter axis advances by this slope for each cell of the longer one. With 1 cell across
    // and 3 down it is 2/4, so the path is shifted 0, 1 and 1 cells sideways. An axis without
    // cells gives 0, a straight line.
    float slope = (xCells == 0 || yCells == 0) ? 0.f : static_cast<float>(smaller + 1) / static_cast<float>(upper + 1);

    bool xDiffIsLarger = xCells > yCells;
    int xDir = vel.x < 0 ? -1 : 1;
    int yDir = vel.y < 0 ? -1 : 1;
    const int formerX = _matrixX, formerY = _matrixY;
    Vector3 lastValidLocation(static_cast<float>(formerX), static_cast<float>(formerY), 0);

    for (int i = 1; i <= upper; ++i) {
        int along = i;
        int across = static_cast<int>(std::floor(slope * static_cast<float>(i)));
        int modifiedX = _matrixX + (xDiffIsLarger ? along : across) * xDir;
        int modifiedY = _matrixY + (xDiffIsLarger ? across : along) * yDir;
        if (!matrix.IsInBounds(modifiedX, modifiedY)) {
            // The cell gives up its pointer before Release, so the grid does not keep an element
            // that is due to be freed.
            matrix.SetElementAtIndex(_matrixX, _matrixY, nullptr);
            Release(context);
            return;
        }
        Element* neighbor = matrix.GetElement(modifiedX, modifiedY);
        if (neighbor == this) continue;
        if (actOnNeighboringElement(neighbor, modifiedX, modifiedY, matrix, i == upper, i == 1, lastValidLocation, 0,
                                    context))
            break;
        lastValidLocation = Vector3(static_cast<float>(modifiedX), static_cast<float>(modifiedY), 0);
    }

    // These run once per step, even when the speed was too low to cover a cell and the loop did
    // not run.
    ApplyHeatToNeighborsIfIgnited(matrix, context);
    ModifyColor();
    SpawnSparkIfIgnited(matrix, context);
    CheckLifeSpan(matrix, context);
    TakeEffectsDamage(matrix, context);

    bool stillInFormerCell = _matrixX == formerX && _matrixY == formerY;
    int count = stillInFormerCell ? stoppedMovingCount + 1 : 0;
    stoppedMovingCount = std::min(count, stoppedMovingThreshold);
    // With a threshold of 10, the tenth step in a row without a move ends the reports, unless the
    // liquid is burning. After a move both the cell left and the cell entered are reported.
    if (matrix.UseChunks && (isIgnited || count < stoppedMovingThreshold)) {
        matrix.ReportToChunkActive(_matrixX, _matrixY);
        matrix.ReportToChunkActive(formerX, formerY);
    }
}

bool Liquid::actOnNeighboringElement(Element* neighbor, int modifiedMatrixX, int modifiedMatrixY,
                                     CellularMatrix& matrix, bool isFinal, bool isFirst, Vector3 lastValidLocation,
                                     int depth, StepContext& context) {
    if (actOnOther(neighbor, matrix)) return true;
    if (!neighbor) return false;
    if (neighbor->IsEmptyCell() || neighbor->IsParticle()) {
        SetAdjacentNeighborsFreeFalling(matrix, depth, lastValidLocation, context);
        if (isFinal) {
            isFreeFalling = true;
            SwapPositions(matrix, neighbor, modifiedMatrixX, modifiedMatrixY);
        }
        return false;
    }
    if (neighbor->IsLiquid()) {
        // A lighter liquid is crossed like free space and swapped with only on the final cell.
        // Equal densities, as with water on water, fail the test and count as an obstacle.
        if (CompareDensities(neighbor)) {
            if (isFinal) {
                SwapLiquidForDensities(matrix, neighbor, modifiedMatrixX, modifiedMatrixY, lastValidLocation, context);
                return true;
            }
            return false;
        }
        if (depth > 0) return true;
        if (isFinal) {
            MoveToLastValid(matrix, lastValidLocation);
            return true;
        }
        return Disperse(neighbor, matrix, isFirst, lastValidLocation, true, context);
    }
    if (neighbor->IsSolid()) {
        if (depth > 0) return true;
        if (isFinal) {
            MoveToLastValid(matrix, lastValidLocation);
            return true;
        }
        return Disperse(neighbor, matrix, isFirst, lastValidLocation, false, context);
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

// Turns a blocked path into sideways flow. A falling liquid first gets a sideways speed of at
// least 105: at a vertical speed of 124, 124 / 31 is only 4, so 105 wins. The direction is read
// before the collision changes the velocity, so both runs follow the incoming motion. The result
// is true on each way out, because the path ends here.
bool Liquid::Disperse(Element* neighbor, CellularMatrix& matrix, bool isFirst, Vector3 lastValidLocation,
                      bool adjacentMustDiffer, StepContext& context) {
    if (isFreeFalling) {
        float speed = std::max(std::abs(vel.y) / 31.f, 105.f);
        vel.x = vel.x < 0 ? -speed : speed;
    }
    Vector2 normalized = Normalized(vel);
    int additionalX = GetAdditional(normalized.x);
    int additionalY = GetAdditional(normalized.y);

    float r = context.random.GetRandom();
    // At a rate of 5 the run aims 7 cells past its start for a draw above 0.5, otherwise 4.
    int distance = r > 0.5f ? (dispersionRate + 2) * additionalX : (dispersionRate - 1) * additionalX;

    int diagonalX = _matrixX + additionalX, diagonalY = _matrixY + additionalY;
    Element* diagonal = matrix.GetElement(diagonalX, diagonalY);

    float newVelY = isFirst ? GetAverageVelOrGravity(vel.y, neighbor->vel.y) : -124.f;
    vel.y = newVelY;
    neighbor->vel.y = newVelY;
    vel.x *= frictionFactor;

    // A diagonal run keeps the liquid falling, whereas a level run below ends the fall.
    if (diagonal && !IterateToAdditional(matrix, diagonalX, diagonalY, distance, lastValidLocation, context)) {
        isFreeFalling = true;
        return true;
    }

    int adjacentX = _matrixX + additionalX, adjacentY = _matrixY;
    Element* adjacent = matrix.GetElement(adjacentX, adjacentY);
    // Without a vertical direction both runs start in the same cell; for a liquid neighbour the
    // second scan is then left out.
    if (adjacent && (!adjacentMustDiffer || adjacent != diagonal)) {
        if (!IterateToAdditional(matrix, adjacentX, adjacentY, distance, lastValidLocation, context)) {
            isFreeFalling = false;
            return true;
        }
        // The level run failed, so the next attempt heads the other way.
        vel.x *= -1;
    }
    isFreeFalling = false;
    MoveToLastValid(matrix, lastValidLocation);
    return true;
}

// The last valid location is a copy: cells noted during a failed run do not reach Disperse, which
// falls back to its own.
bool Liquid::IterateToAdditional(CellularMatrix& matrix, int startX, int startY, int distance,
                                 Vector3 lastValidLocation, StepContext& context) {
    int distanceModifier = distance > 0 ? 1 : -1;
    int cells = std::abs(distance);
    for (int i = 0; i <= cells; ++i) {
        int x = startX + i * distanceModifier;
        Element* element = matrix.GetElement(x, startY);
        if (!element) return true;
        if (actOnOther(element, matrix)) return false;
        if (element->IsEmptyCell() || element->IsParticle()) {
            if (i == cells) {
                SwapPositions(matrix, element, x, startY);
                return false;
            }
            lastValidLocation = Vector3(static_cast<float>(x), static_cast<float>(startY), 0);
            continue;
        }
        if (element->IsLiquid()) {
            if (i == cells && CompareDensities(element)) {
                SwapLiquidForDensities(matrix, element, x, startY, lastValidLocation, context);
                return false;
            }
            // Crossed but not noted as valid, since it is occupied. In a run of empty, liquid,
            // solid the element therefore ends in the first cell.
            continue;
        }
        if (element->IsSolid()) {
            if (i == 0) return true;
            MoveToLastValid(matrix, lastValidLocation);
            return false;
        }
    }
    return true;
}

// Callers must check IsLiquid first, because the cast itself checks nothing.
bool Liquid::CompareDensities(const Element* neighbor) const {
    const auto* other = static_cast<const Liquid*>(neighbor);
    return density > other->density && _matrixY >= other->GetMatrixY();
}

void Liquid::SwapLiquidForDensities(CellularMatrix& matrix, Element* neighbor, int neighborX, int neighborY,
                                    Vector3 lastValidLocation, StepContext& context) {
    vel.y = -62;
    if (context.random.GetRandom() > 0.8f) vel.x *= -1;
    MoveToLastValidAndSwap(matrix, neighbor, neighborX, neighborY, lastValidLocation);
}

}  // namespace Tessark::Elements::Liquids
