/*
 * Gives elements their shared behaviour: moving by exchanging grid cells, dying by leaving a
 * replacement, and heat, fire, corrosion and ageing. The base Step does nothing; derived types
 * call these helpers from their own. Positions live both in the matrix and in the element, and
 * SetElementAtIndex keeps the two in line. A removed element goes to the step context's retired
 * list and stays readable until the matrix frees it, so code still running on it can finish.
 */
#include "automaton/Elements/Element.h"

#include <algorithm>
#include <cmath>

#include "automaton/CellularAutomaton.h"
#include "automaton/CellularMatrix.h"
#include "automaton/Elements/ElementFactory.h"
#include "automaton/Util/ColorConstants.h"
#include "automaton/Util/EffectColors.h"

namespace Tessark::Elements {

using Engine::Vector2;
using Engine::Vector3;

Element::Element(int x, int y, ElementFamily family) : _family(family) { SetCoordinatesByMatrix(x, y); }

void Element::Step(CellularMatrix&, StepContext&) {}

bool Element::actOnNeighboringElement(Element*, int, int, CellularMatrix&, bool, bool, Vector3, int, StepContext&) {
    return false;
}

bool Element::actOnOther(Element*, CellularMatrix&) { return false; }

void Element::SetCoordinatesByMatrix(int x, int y) {
    SetXByMatrix(x);
    SetYByMatrix(y);
}

void Element::SetXByMatrix(int x) {
    _matrixX = x;
    pixelX = ToPixel(x);
}

void Element::SetYByMatrix(int y) {
    _matrixY = y;
    pixelY = ToPixel(y);
}

int Element::ToPixel(int v) { return v * CellularAutomaton::pixelSizeModifier; }

// Integer division rounds toward zero, so negative remainders need one less: with 2 pixels per
// cell, 3 gives 1 and -3 gives -2.
int Element::ToMatrix(int v) {
    int m = CellularAutomaton::pixelSizeModifier;
    if (m <= 0) return v;
    int q = v / m;
    return (v % m != 0 && v < 0) ? q - 1 : q;
}

// The other element must be the one at (x, y). The target is passed in because the shared empty
// cell knows no position. Our old cell is filled first, since placing this element changes
// _matrixX and _matrixY.
void Element::SwapPositions(CellularMatrix& matrix, Element* other, int x, int y) {
    if (!other || (x == _matrixX && y == _matrixY)) return;
    matrix.SetElementAtIndex(_matrixX, _matrixY, other);
    matrix.SetElementAtIndex(x, y, this);
}

// Takes the target from the other element's own coordinates, so it suits only elements that have
// them, not the empty cell.
void Element::SwapPositions(CellularMatrix& matrix, Element* other) {
    if (!other) return;
    SwapPositions(matrix, other, other->_matrixX, other->_matrixY);
}

// The location is cut to whole cells. One outside the grid yields no element, and the swap then
// leaves this one where it is.
void Element::MoveToLastValid(CellularMatrix& matrix, Vector3 location) {
    int x = static_cast<int>(location.x), y = static_cast<int>(location.y);
    if (x == _matrixX && y == _matrixY) return;
    SwapPositions(matrix, matrix.GetElement(x, y), x, y);
}

void Element::MoveToLastValidAndSwap(CellularMatrix& matrix, Element* other, int otherX, int otherY,
                                     Vector3 location) {
    int x = static_cast<int>(location.x), y = static_cast<int>(location.y);
    Element* atLocation = matrix.GetElement(x, y);
    if (!atLocation) return;
    if (atLocation != this && atLocation != other) {
        // With no separate partner to exchange with, this is a plain move to the last valid cell.
        if (this == other) {
            SwapPositions(matrix, atLocation, x, y);
        } else {
            // Rotate three: what sat at the last valid cell goes to our old cell, we go to
            // the other's cell, the other to the last valid cell.
            int ownX = _matrixX, ownY = _matrixY;
            // For example, from (5, 9) with last valid cell (5, 7) and the other at (5, 6): the
            // element at (5, 7) goes to (5, 9), we go to (5, 6) and the other to (5, 7). Each is
            // stored once, so none is lost or doubled.
            matrix.SetElementAtIndex(ownX, ownY, atLocation);
            matrix.SetElementAtIndex(otherX, otherY, this);
            matrix.SetElementAtIndex(x, y, other);
        }
    } else {
        // The last valid cell is our own or the other's, so just two elements are involved.
        SwapPositions(matrix, other, otherX, otherY);
    }
}

void Element::MoveToLastValidDieAndReplace(CellularMatrix& matrix, Vector3 location, StepContext& context,
                                           std::optional<ElementType> type) {
    int x = static_cast<int>(location.x), y = static_cast<int>(location.y);
    ElementType made = type.value_or(elementType);
    if (matrix.IsInBounds(x, y) && !(x == _matrixX && y == _matrixY)) {
        Element* old = matrix.GetElement(x, y);
        Element* replacement = ElementFactory::CreateElementByMatrix(made, x, y, matrix, context.random);
        // The old occupant is retired only after its cell holds the replacement; otherwise the
        // grid would point to an element about to be freed. If creation fails, it keeps its place.
        if (replacement) {
            matrix.SetElementAtIndex(x, y, replacement);
            if (old && !old->IsEmptyCell()) old->Release(context);
        }
    }
    Die(matrix, context);
}

// A null replacement from the factory becomes the empty cell. The chunk is marked so that
// neighbours can react to the change, and this object stays valid until the retired list is
// released.
void Element::Die(CellularMatrix& matrix, StepContext& context, ElementType type) {
    // A second death would overwrite whatever took the cell after the first.
    if (_released) return;
    isDead = true;
    matrix.SetElementAtIndex(_matrixX, _matrixY,
                             ElementFactory::CreateElementByMatrix(type, _matrixX, _matrixY, matrix, context.random));
    matrix.ReportToChunkActive(_matrixX, _matrixY);
    Release(context);
}

void Element::DieAndReplace(CellularMatrix& matrix, StepContext& context, ElementType type) {
    Die(matrix, context, type);
}

void Element::DieAndReplaceWithParticle(CellularMatrix& matrix, Vector2 velocity, StepContext& context) {
    if (_released) return;
    // Without a particle this element lives on in its cell. With one, Release relies on the cell
    // no longer pointing here, as this method does not write the grid itself.
    if (!ElementFactory::CreateParticleByMatrix(matrix, _matrixX, _matrixY, velocity, elementType, color, isIgnited))
        return;
    matrix.ReportToChunkActive(_matrixX, _matrixY);
    Release(context);
}

// Guards against listing an element twice, which would delete it twice, and against retiring the
// shared empty cell. Each group has its own list, so parallel groups need no lock.
void Element::Release(StepContext& context) {
    if (_released || IsEmptyCell()) return;
    _released = true;
    context.retired.push_back(this);
}

bool Element::IsEffectsFrame(const CellularMatrix& matrix) const { return matrix.FrameCount() == EFFECTS_FRAME; }

bool Element::IsReactionFrame(const CellularMatrix& matrix) const { return matrix.FrameCount() == REACTION_FRAME; }

// Runs in one frame out of four and reaches the eight surrounding cells; those outside the grid
// come back null and are skipped.
bool Element::ApplyHeatToNeighborsIfIgnited(CellularMatrix& matrix, StepContext& context) {
    if (!IsEffectsFrame(matrix) || !ShouldApplyHeat()) return false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            if (Element* neighbor = matrix.GetElement(_matrixX + dx, _matrixY + dy))
                neighbor->ReceiveHeat(heatFactor, context);
        }
    return true;
}

bool Element::ReceiveHeat(int heat, StepContext& context) {
    // The shared empty cell must not catch fire: it stands for every empty cell at once.
    if (IsEmptyCell() || isIgnited) return false;
    // The loss is random and cut to a whole number: a draw of 0.57 with heat 10 takes off 5. Small
    // heat values can therefore take off nothing.
    flammabilityResistance -= static_cast<int>(context.random.GetRandom() * static_cast<float>(heat));
    CheckIfIgnited();
    return true;
}

// Cooling puts the fire out only if it lifts the resistance above 0: from -20, cooling by 30 gives
// 10 and ends it, while 15 gives -5 and it burns on.
bool Element::ReceiveCooling(int cooling) {
    if (!isIgnited) return false;
    flammabilityResistance += cooling;
    CheckIfIgnited();
    return true;
}

// Each call costs a fixed amount: an element with 500 health drops to 330, 160 and -10, and dies
// on the third.
bool Element::Corrode(CellularMatrix& matrix, StepContext& context) {
    health -= 170;
    if (health <= 0) Die(matrix, context);
    return true;
}

void Element::CheckIfDead(CellularMatrix& matrix, StepContext& context) {
    if (health <= 0) Die(matrix, context);
}

// Resistance of 0 or less means burning. Each check while burning picks a new fire colour, and
// going out restores the type's colour.
void Element::CheckIfIgnited() {
    if (flammabilityResistance <= 0) {
        isIgnited = true;
        ModifyColor();
    } else {
        isIgnited = false;
        color = Util::ColorConstants::GetColorForElementType(elementType);
    }
}

void Element::ModifyColor() {
    if (isIgnited) color = Util::EffectColors::GetRandomFireColor();
}

void Element::TakeEffectsDamage(CellularMatrix& matrix, StepContext& context) {
    if (!IsEffectsFrame(matrix)) return;
    // Damage comes before the health test, so an element that burns up dies in the same frame.
    if (isIgnited) TakeFireDamage(matrix);
    if (health <= 0) Die(matrix, context);
}

void Element::TakeFireDamage(CellularMatrix& matrix) {
    health -= fireDamage;
    // Fire with no empty cell beside it gets its resistance reset; a positive reset value then
    // puts it out in the check below.
    if (IsSurrounded(matrix)) flammabilityResistance = resetFlammabilityResistance;
    CheckIfIgnited();
}

// Looks at the four side neighbours. Cells beyond the grid count as closed, so an element in a
// corner can be surrounded by two.
bool Element::IsSurrounded(CellularMatrix& matrix) const {
    const int offsets[4][2] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    for (auto& o : offsets) {
        Element* e = matrix.GetElement(_matrixX + o[0], _matrixY + o[1]);
        if (e && e->IsEmptyCell()) return false;
    }
    return true;
}

void Element::SpawnSparkIfIgnited(CellularMatrix& matrix, StepContext& context) {
    if (!IsEffectsFrame(matrix) || !isIgnited) return;
    Element* above = matrix.GetElement(_matrixX, _matrixY + 1);
    if (!above || !above->IsEmptyCell()) return;
    // A draw above 0.1 gives a spark, otherwise smoke. Passing on the context keeps the spawn
    // within the running group's own generator and retired list.
    ElementType type = context.random.GetRandom() > 0.1f ? ElementType::SPARK : ElementType::SMOKE;
    matrix.SpawnElementByMatrix(_matrixX, _matrixY + 1, type, context);
}

void Element::CheckLifeSpan(CellularMatrix& matrix, StepContext& context) {
    // An element without a life span does not age. One with 3 dies on the third call.
    if (!lifeSpan) return;
    *lifeSpan -= 1;
    if (*lifeSpan <= 0) Die(matrix, context);
}

bool Element::DidNotMove(Vector3 formerLocation) const {
    return static_cast<int>(formerLocation.x) == _matrixX && static_cast<int>(formerLocation.y) == _matrixY;
}

// Speeds below one cell build up in threshold: 0.4 per step gives 0, 0, then 1 at 1.2, and the
// leftover 0.2 is dropped. At 1 or more the fraction is cut, so 2.7 moves 2 cells.
int Element::CellsThisStep(float cells, float& threshold) {
    if (cells < 1) {
        cells += threshold;
        int whole = static_cast<int>(cells);
        threshold = whole == 0 ? cells : 0;
        return whole;
    }
    threshold = 0;
    return static_cast<int>(cells);
}

// A vector of almost no length gives zero, which avoids dividing by a tiny number.
Vector2 Element::Normalized(Vector2 v) {
    float length = v.Length();
    if (length > 1e-5f) return {v.x / length, v.y / length};
    return {};
}

// Rounds away from zero outside a small dead zone: 0.3 gives 1, -0.3 gives -1 and 0.05 gives 0.
int Element::GetAdditional(float value) {
    if (value < -0.1f) return static_cast<int>(std::floor(value));
    if (value > 0.1f) return static_cast<int>(std::ceil(value));
    return 0;
}

// Unless the other velocity is -125 or lower, the result is -124. Otherwise the two are averaged:
// -300 and -200 give -250, 0 and -200 give -100, which is lowered to -124, and 300 and -200 give
// 50, which is kept.
float Element::GetAverageVelOrGravity(float velocity, float otherVelocity) {
    if (otherVelocity > -125.f) return -124.f;
    float average = (otherVelocity + velocity) / 2.f;
    return average > 0 ? average : std::min(average, -124.f);
}

// An element already falling stays so whatever the draw. Otherwise a higher inertialResistance
// makes it less likely to be set loose.
bool Element::SetElementFreeFalling(Element* element, StepContext& context) {
    float r = context.random.GetRandom();
    element->isFreeFalling = r > element->inertialResistance || element->isFreeFalling;
    return element->isFreeFalling;
}

void Element::SetAdjacentNeighborsFreeFalling(CellularMatrix& matrix, int depth, Vector3 lastValidLocation,
                                              StepContext& context) {
    // Only the first level of a move disturbs its neighbours. A solid left falling has its chunk
    // marked, because one in an inactive chunk would not be stepped.
    if (depth > 0) return;
    Element* right = matrix.GetElement(lastValidLocation.x + 1, lastValidLocation.y);
    if (right && right->IsSolid() && SetElementFreeFalling(right, context)) matrix.ReportToChunkActive(right);
    Element* left = matrix.GetElement(lastValidLocation.x - 1, lastValidLocation.y);
    if (left && left->IsSolid() && SetElementFreeFalling(left, context)) matrix.ReportToChunkActive(left);
}

}  // namespace Tessark::Elements
