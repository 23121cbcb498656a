// Generic movers (powders, liquids, gases, molten matter, oils, bouncing) and the thin
// wrappers that add one effect before the action table. Directions are relative to
// gravity unless a comment says grid.
#include <algorithm>
#include <cmath>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

// Tries the two sides in an order chosen by one coin flip (F > 0.5 starts with the first).
bool TryEitherSide(PixelWorldSimulationJob& job, Pixel& pixel, int2 first, int2 second, SimRandom& rnd) {
    // The second side is tried only when the first one fails, so the pixel moves at most once per
    // call.
    if (rnd.NextFloat() > 0.5f) {
        return TryMoveTurned(job, pixel, first.x, first.y, rnd) || TryMoveTurned(job, pixel, second.x, second.y, rnd);
    }
    return TryMoveTurned(job, pixel, second.x, second.y, rnd) || TryMoveTurned(job, pixel, first.x, first.y, rnd);
}

// The border test keeps callers from placing a cell on the border, even where a border cell
// carries no value.
bool IsEmptyCell(const Pixel& p) { return p.hasValue == 0 && p.isBorder != 1; }

}  // namespace

// Falling straight has priority, and a diagonal is tried only when that fails, which is what makes
// heaps slope.
void MovePowder(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (TryMoveTurned(job, pixel, 0, -1, rnd)) return;
    TryEitherSide(job, pixel, {1, -1}, {-1, -1}, rnd);
}

// With no diagonal to fall back on, a blocked pixel stays put, so these materials stack in upright
// columns.
void MoveHardPowder(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { TryMoveTurned(job, pixel, 0, -1, rnd); }

void MoveLiquid(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const PixelMaterial& m = job.MaterialOf(pixel);
    // Thicker liquids spread on fewer steps: the chance is 1 / r^0.25.
    bool spread = true;
    // The limit is a percentage: at 50 the liquid spreads on about half its steps. Without
    // resistance no number is drawn and it spreads on each step.
    if (m.fluidResistance > 0) spread = static_cast<double>(rnd.NextFloat() * 100.0f) < m.liquidSpreadLimit;

    PickList list;
    if (spread) list = {{-1, -1}, {0, -1}, {1, -1}};
    else list = {{0, -1}};
    const bool moved = WorkPickList(job, pixel, list, rnd);
    // Sideways flow is the last resort after the three downward cells. On a step without spread, a
    // liquid blocked below simply rests.
    if (spread && !moved) TryEitherSide(job, pixel, {1, 0}, {-1, 0}, rnd);
}

void MoveGas(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    PickList list;
    for (const int2 o : job.tables->DirectNeighborCord) list.Add(o);
    if (WorkPickList(job, pixel, list, rnd)) return;
    // Diagonals join the list only after no direct neighbour could be entered.
    for (const int2 o : job.tables->DiagonalNeighborCord) list.Add(o);
    WorkPickList(job, pixel, list, rnd);
}

void MoveSelfDeleteGas(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // One chance in twenty per step gives a mean life of about 20 steps. The return matters
    // because the cleared pixel must not be moved afterwards.
    if (rnd.NextFloat() < 0.05f) {
        job.ClearPixel(pixel);
        return;
    }
    MoveGas(job, pixel, rnd);
}

// Rises by preference: the three upper cells come first, then the sides and straight down. The
// lower diagonals are not in the list.
void MoveGasV2(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    PickList list{{-1, 1}, {0, 1}, {1, 1}};
    if (WorkPickList(job, pixel, list, rnd)) return;
    list.Add({-1, 0});
    list.Add({0, -1});
    list.Add({1, 0});
    WorkPickList(job, pixel, list, rnd);
}

void MoveMolten(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int2 up = TurnedFrom(job, pixel, 0, 1);
    // The fire is placed before the liquid moves, since the cell above is worked out from the
    // present position. Over an open cell this happens about once in 47 steps.
    if (IsEmptyCell(job.GetPixel(up.x, up.y)) && rnd.NextFloat() < 0.0215f) CreateAt(job, up.x, up.y, M::Fire, rnd);
    MoveLiquid(job, pixel, rnd);
}

void MoveMegaFluid(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int2 down = TurnedFrom(job, pixel, 0, -1);
    if (job.TryMove(pixel, down.x, down.y, rnd)) return;
    // flipX holds the heading: 1 left, 0 right.
    const int2 side = TurnedFrom(job, pixel, pixel.flipX == 1 ? -1 : 1, 0);
    const int2 low{side.x, down.y};
    // Half the steps try the side first, the others the low cell first. Both targets were fixed
    // before the draw, so flipping the heading affects only later steps.
    if (rnd.NextFloat() < 0.5f) {
        if (!job.TryMove(pixel, side.x, side.y, rnd)) {
            pixel.flipX ^= 1;
            job.TryMove(pixel, low.x, low.y, rnd);
        }
    } else if (!job.TryMove(pixel, low.x, low.y, rnd) && !job.TryMove(pixel, side.x, side.y, rnd)) {
        pixel.flipX ^= 1;
    }
}

void MoveOil(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveLiquid(job, pixel, rnd);
    // Oil that is already burning never cracks, however hot it is.
    if (pixel.isBurning == 1 || !(pixel.temperature > 90.0f)) return;
    if (rnd.NextFloat() < 0.001f) {
        // The lower bound of each band belongs to it: 149 gives Propane, 150 gives MoltenPlastic
        // and 300 gives LampOil.
        const float t = pixel.temperature;
        // reaction: Oil + heat -> Propane, MoltenPlastic or LampOil (cracking by temperature)
        const M result = t < 150.0f ? M::Propane : (t < 300.0f ? M::MoltenPlastic : M::LampOil);
        ChangeKeepingHeat(job, pixel, result, rnd);
    }
}

void MoveLampOil(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveLiquid(job, pixel, rnd);
    // Ignites from heat alone. Testing isBurning keeps the burn counter from being reset on each
    // hot step.
    if (pixel.temperature > 500.0f && pixel.isBurning != 1) {
        pixel.burnLifetime = 0;
        pixel.isBurning = 1;
    }
}

void MoveBounce(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // growStep is the mode for life: 1 vertical, 2 horizontal, 3 diagonal.
    if (pixel.growStep == 0) {
        // NextInt(3) yields 0 to 2, so the mode is 1 to 3 and never returns to 0, the mark for not
        // yet chosen.
        pixel.growStep = static_cast<uint8_t>(1 + rnd.NextInt(3));
        if (pixel.growStep == 2 || pixel.growStep == 3) pixel.flipX = rnd.NextFloat() >= 0.5f ? 1 : 0;
        if (pixel.growStep == 1 || pixel.growStep == 3) pixel.flipY = rnd.NextFloat() >= 0.5f ? 1 : 0;
    }
    auto horizontal = [&] {
        // A blocked pixel spends the step turning round and tries the other way on its next one.
        if (!TryMoveTurned(job, pixel, pixel.flipX == 1 ? -1 : 1, 0, rnd)) pixel.flipX ^= 1;
    };
    auto vertical = [&] {
        if (!TryMoveTurned(job, pixel, 0, pixel.flipY == 1 ? -1 : 1, rnd)) pixel.flipY ^= 1;
    };
    switch (pixel.growStep) {
        case 1: vertical(); break;
        case 2: horizontal(); break;
        case 3:
            // The axes move and bounce separately, and the vertical move starts where the
            // horizontal one ended, so a diagonal mover can cover two cells in a step.
            horizontal();
            vertical();
            break;
        default: break;
    }
}

void MoveEmber(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.lifeTime == 0) pixel.a = 61;
    else if (pixel.a != 255) pixel.a = static_cast<uint8_t>(std::min<int>(pixel.a, 245) + 10);
    RunCustom(job, pixel, rnd);
}

void MoveNeutron(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // The bounce comes first, so the action table works from the new position.
    MoveBounce(job, pixel, rnd);
    RunCustom(job, pixel, rnd);
}

void MoveProton(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveBounce(job, pixel, rnd);
    RunCustom(job, pixel, rnd);
}

void MoveThunderCloud(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // Resetting the temperature each step discards heat gained or lost since the last one, so the
    // action table starts from 70.
    pixel.temperature = 70.0f;
    job.MoveCustom(pixel, job.MaterialOf(pixel).methodMap, rnd);
}

void MoveBubble(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // clone holds what the bubble turns into, 0 for nothing; the grid cell above, not turned.
    const Pixel above = job.GetPixel(pixel.x, pixel.y + 1);
    // A bubble bursts at random after about 400 steps on average, even with no open cell above it.
    if (rnd.NextFloat() < 0.0025f) {
        if (pixel.clone != 0) ChangeKeepingHeat(job, pixel, pixel.clone, rnd);
        else job.ClearPixel(pixel);
        return;
    }
    // Only a bubble with something in clone changes on reaching an open cell; an empty one carries
    // on with the action table.
    if (pixel.clone != 0 && IsEmptyCell(above)) {
        ChangeKeepingHeat(job, pixel, pixel.clone, rnd);
        return;
    }
    RunCustom(job, pixel, rnd);
}

void MoveFoam(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // spoutElement is the height still to grow; the grid cell above, not turned.
    const Pixel above = job.GetPixel(pixel.x, pixel.y + 1);
    if (pixel.spoutElement > 0 && above.hasValue == 0) {
        // The height drops before it is copied, so both cells hold the reduced value and growth
        // must end. From 3, the next cells up start with 2, 1 and 0, and the last adds nothing.
        pixel.spoutElement = static_cast<int16_t>(pixel.spoutElement < 2 ? 0 : pixel.spoutElement - 1);
        Pixel foam = job.pixelFactory.CreatePixel(above.x, above.y, M::Foam, rnd);
        foam.spoutElement = pixel.spoutElement;
        foam.temperature = pixel.temperature;
        job.UpdatePixel(foam);
    }
    // Drawn after growth, so foam can still add a cell in the step in which it collapses.
    if (rnd.NextFloat() < 0.05f) {
        if (pixel.clone != 0) {
            ChangeKeepingHeat(job, pixel, pixel.clone, rnd);
            return;
        }
        job.ClearPixel(pixel);
    }
    RunCustom(job, pixel, rnd);
}

void MoveAlgae(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // Spreads sideways along the surface of a liquid.
    auto spreadTo = [&](int sideX) {
        const int2 low = TurnedFrom(job, pixel, sideX, -1);
        const int2 side = TurnedFrom(job, pixel, sideX, 0);
        const Pixel lowCell = job.GetPixel(low.x, low.y);
        const Pixel sideCell = job.GetPixel(side.x, side.y);
        // Drawn before the cells are tested, so each side uses up one number whether or not it can
        // spread.
        const float f = rnd.NextFloat();
        // The tests for value and border come before the material lookup, so only a real cell is
        // looked up. Algae below does not count as a surface, whatever its state.
        if (f < 0.01f && lowCell.hasValue != 0 && lowCell.isBorder != 1 && lowCell.materialId != Id(M::Algae) &&
            job.MaterialOf(lowCell).state == PixelState::Liquid && IsEmptyCell(sideCell))
            CreateAt(job, side.x, side.y, M::Algae, rnd);
    };
    // Each side has its own draw, so both can fill in one step. Spreading precedes the action
    // table and therefore uses the position before any move.
    spreadTo(1);
    spreadTo(-1);
    RunCustom(job, pixel, rnd);
}

}  // namespace Tessark::Simulator::Kernels
