#pragma once
// The base of every element object: one per cell, knowing its cell, velocity, physical and
// fire properties. It owns the moves every element shares (swaps, moving back to the last
// valid cell, dying) and the heat, fire and lifespan effects; subclasses decide how they
// travel when the grid calls Step.
#include <optional>

#include "automaton/Elements/ElementType.h"
#include "automaton/Elements/StepContext.h"
#include "engine/core/Math.h"

namespace Tessark {
class CellularMatrix;
}

namespace Tessark::Elements {

// The class family an element belongs to; behaviours react to a neighbour by family.
enum class ElementFamily { Empty, Solid, Liquid, Gas, Particle };

class Element {
public:
    static constexpr int REACTION_FRAME = 3;
    static constexpr int EFFECTS_FRAME = 1;

    Element(int x, int y, ElementFamily family = ElementFamily::Empty);
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    virtual void Step(CellularMatrix& matrix, StepContext& context);
    // Acts on the next cell of the path; true stops the move.
    virtual bool actOnNeighboringElement(Element* neighbor, int modifiedMatrixX, int modifiedMatrixY,
                                         CellularMatrix& matrix, bool isFinal, bool isFirst,
                                         Engine::Vector3 lastValidLocation, int depth, StepContext& context);
    virtual bool actOnOther(Element* other, CellularMatrix& matrix);

    ElementFamily Family() const { return _family; }
    bool IsEmptyCell() const { return _family == ElementFamily::Empty; }
    bool IsSolid() const { return _family == ElementFamily::Solid; }
    bool IsLiquid() const { return _family == ElementFamily::Liquid; }
    bool IsGas() const { return _family == ElementFamily::Gas; }
    bool IsParticle() const { return _family == ElementFamily::Particle; }

    void SetCoordinatesByMatrix(int x, int y);
    void SetXByMatrix(int x);
    void SetYByMatrix(int y);
    static int ToPixel(int v);
    static int ToMatrix(int v);
    int GetMatrixX() const { return _matrixX; }
    void SetMatrixX(int x) { _matrixX = x; }
    int GetMatrixY() const { return _matrixY; }
    void SetMatrixY(int y) { _matrixY = y; }

    // Moves.
    void SwapPositions(CellularMatrix& matrix, Element* other, int x, int y);
    void SwapPositions(CellularMatrix& matrix, Element* other);
    void MoveToLastValid(CellularMatrix& matrix, Engine::Vector3 location);
    void MoveToLastValidAndSwap(CellularMatrix& matrix, Element* other, int otherX, int otherY,
                                Engine::Vector3 location);
    void MoveToLastValidDieAndReplace(CellularMatrix& matrix, Engine::Vector3 location, StepContext& context,
                                      std::optional<ElementType> type = std::nullopt);

    // Ends.
    void Die(CellularMatrix& matrix, StepContext& context, ElementType type = ElementType::EMPTYCELL);
    void DieAndReplace(CellularMatrix& matrix, StepContext& context, ElementType type = ElementType::EMPTYCELL);
    void DieAndReplaceWithParticle(CellularMatrix& matrix, Engine::Vector2 velocity, StepContext& context);
    // Takes the element out of the grid's ownership; it is freed after the pass.
    void Release(StepContext& context);
    bool IsReleased() const { return _released; }

    // Effects.
    bool ApplyHeatToNeighborsIfIgnited(CellularMatrix& matrix, StepContext& context);
    bool IsEffectsFrame(const CellularMatrix& matrix) const;
    bool IsReactionFrame(const CellularMatrix& matrix) const;
    bool ShouldApplyHeat() const { return isIgnited || heated; }
    bool ReceiveHeat(int heat, StepContext& context);
    bool ReceiveCooling(int cooling);
    bool Corrode(CellularMatrix& matrix, StepContext& context);
    void CheckIfDead(CellularMatrix& matrix, StepContext& context);
    void CheckIfIgnited();
    void ModifyColor();
    void TakeEffectsDamage(CellularMatrix& matrix, StepContext& context);
    void TakeFireDamage(CellularMatrix& matrix);
    bool IsSurrounded(CellularMatrix& matrix) const;
    void SpawnSparkIfIgnited(CellularMatrix& matrix, StepContext& context);
    void CheckLifeSpan(CellularMatrix& matrix, StepContext& context);
    bool DidNotMove(Engine::Vector3 formerLocation) const;
    bool HasNotMovedBeyondThreshold() const { return stoppedMovingCount >= stoppedMovingThreshold; }

    ElementType elementType = ElementType::EMPTYCELL;
    int pixelX = 0, pixelY = 0;
    Engine::Vector2 vel{};
    float frictionFactor = 0;
    bool isFreeFalling = true;
    float inertialResistance = 0;
    int stoppedMovingCount = 0;
    int stoppedMovingThreshold = 60;
    int mass = 0;
    int health = 500;
    int flammabilityResistance = 100;
    int resetFlammabilityResistance = 50;
    bool isIgnited = false;
    int heatFactor = 10;
    int fireDamage = 3;
    bool heated = false;
    int temperature = 0;
    int coolingFactor = 5;
    std::optional<int> lifeSpan;
    int explosionResistance = 1;
    int explosionRadius = 0;
    bool discolored = false;
    bool isDead = false;
    bool stepped = false;
    Engine::Color color{0, 0, 0, 1};

protected:
    int _matrixX = 0, _matrixY = 0;
    float _xThreshold = 0, _yThreshold = 0;

    // Cells an axis part covers this step, carrying fractions below one cell to the next.
    static int CellsThisStep(float cells, float& threshold);
    static Engine::Vector2 Normalized(Engine::Vector2 v);
    // -1, 0 or +1 by the sign of a normalised velocity part, with a dead zone of 0.1.
    static int GetAdditional(float value);
    // The vertical speed after hitting a neighbour: the average with a fast-falling one.
    static float GetAverageVelOrGravity(float velocity, float otherVelocity);
    static bool SetElementFreeFalling(Element* element, StepContext& context);
    void SetAdjacentNeighborsFreeFalling(CellularMatrix& matrix, int depth, Engine::Vector3 lastValidLocation,
                                         StepContext& context);

private:
    ElementFamily _family;
    bool _released = false;
};

}  // namespace Tessark::Elements
