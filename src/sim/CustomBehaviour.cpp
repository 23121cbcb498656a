// The custom 3 x 3 action interpreter: walks the nine tiles around a cell (turned by
// gravity, the actions mirrored by the cell's flips), runs each tile's actions against the
// cell in that direction, collects candidate moves and finally swaps or moves the cell.
#include <atomic>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "sim/FixedList.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;
using T = CustomBehaviourType;
using MoveList = FixedList<ushort2, 15>;

std::atomic<bool> g_overflowLogged{false};

// Content should never hold more than 15 candidates for one list; if it does, the extra
// positions are dropped and the fault is reported once for the whole run.
void AddCandidate(MoveList& list, int x, int y, int materialId) {
    if (list.Add(ushort2(x, y))) return;
    // The exchange hands the old value to one caller only, so jobs that overflow at the same
    // moment still log a single message. Relaxed order is enough because no other data is
    // published through the flag.
    if (!g_overflowLogged.exchange(true, std::memory_order_relaxed)) {
        Engine::Log::Error("Action table of " + std::string(ToString(static_cast<PixelMaterialId>(materialId))) +
                           " adds more than " + std::to_string(MoveList::Capacity) +
                           " positions to one movement list; the rest are dropped");
    }
}

// The array must not be empty: callers test that first or fall back to another id. An id listed
// more than once is more likely, so {5, 5, 9} gives 5 for two of its three indexes.
int PickByProduct(const BehaviourAction& a, SimRandom& rnd) {
    return a.biProductArray[static_cast<size_t>(rnd.NextInt(static_cast<int>(a.biProductArray.size())))];
}

}  // namespace

// Actions on neighbours take effect during the tile loop, while movement is only noted there and
// carried out afterwards, once every tile has had its say on whether the cell is held.
void PixelWorldSimulationJob::MoveCustom(Pixel& pixel, const ActionTable& methodMap, SimRandom& rnd) {
    if (methodMap.empty()) return;

    MoveList swapList, primaryList, secondaryList;
    // Flips are toggled in these copies and the mirroring is fixed before the loop, so a flip
    // found at one tile does not change which actions later tiles use. Two toggles cancel: 0
    // becomes 1, then 0 again.
    uint8_t newFlipX = pixel.flipX, newFlipY = pixel.flipY;
    const bool mirrorX = pixel.flipX == 1, mirrorY = pixel.flipY == 1;
    bool stuck = false, supportAny = false;
    int supportAllCount = 0, supportAllOccupied = 0;
    int leave = 0, leavePrimary = 0, leaveSecondary = 0, afterSecondary = 0;

    // When CheckAggregateState returns true the plain write is skipped, so the passed cell is not
    // stored a second time from here.
    auto settle = [&](Pixel& c) {
        if (!CheckAggregateState(c, rnd)) UpdatePixel(c);
    };

    const int tileCount = static_cast<int>(methodMap.size());
    for (int t = 0; t < tileCount; ++t) {
        // Tiles are stored row by row: t = 0 is (-1, -1), t = 4 the cell itself, t = 5 gives dx =
        // 2 - 1 = 1 and dy = 1 - 1 = 0. With mirrorX, t = 5 takes its actions from tile 4 - 1 = 3.
        const int dx = (t % 3) - 1, dy = (t / 3) - 1;
        int ox = 0, oy = 0;
        GetDirectionAffectByGravity(dx, dy, ox, oy);
        const int tx = pixel.x + ox, ty = pixel.y + oy;
        const bool self = ox == 0 && oy == 0;

        // Mirroring picks which tile's actions act in this direction; the offset stays.
        const int tile = 4 + (mirrorX ? -dx : dx) + 3 * (mirrorY ? -dy : dy);
        // Nine tiles always map back into 0 .. 8. A shorter table can miss: with six tiles and
        // mirrorY, t = 2 gives 4 + 1 + 3 = 8, which is skipped.
        if (tile < 0 || tile >= tileCount) continue;
        const auto& actions = methodMap[static_cast<size_t>(tile)];

        for (const BehaviourAction& a : actions) {
            if (a.type == T::None) continue;
            // A chance of 0 means the action always runs and draws no random number. A chance of
            // 0.25 runs when the draw is below 0.25. Adding or removing a draw shifts all later
            // results of the same generator.
            if (a.chance != 0 && rnd.NextFloat() >= a.chance) continue;

            // Read afresh for each action, because an earlier one may have changed this cell. It
            // is a copy, so a change to it has to be written back to reach the grid.
            Pixel target = GetPixel(tx, ty);
            const bool occupied = target.hasValue != 0 && target.isBorder != 1;
            // An empty condition map accepts every material.
            const bool conditionMet = a.materialConditionalMap.Empty() || a.materialConditionalMap.Contains(target.materialId);
            const bool sameMaterial = target.materialId == pixel.materialId;
            const PixelMaterial& own = MaterialOf(pixel);
            const PixelMaterial& tm = MaterialOf(target);
            bool endTile = false;

            switch (a.type) {
                case T::MovePrimary: AddCandidate(primaryList, tx, ty, pixel.materialId); break;
                case T::MoveSecondary: AddCandidate(secondaryList, tx, ty, pixel.materialId); break;
                case T::Swap:
                    // Fortification is a resistance: 0.25 lets draws above 0.25 through, about
                    // three in four, and 1 lets none through. The draw happens only once the
                    // cheaper tests pass, and is not repeated when the swap is chosen.
                    if (occupied && conditionMet && rnd.NextFloat() > tm.fortification)
                        AddCandidate(swapList, tx, ty, pixel.materialId);
                    break;
                case T::Change:
                    if (!a.biProductArray.empty() && occupied && conditionMet) {
                        const bool strongEnough = rnd.NextFloat() > tm.fortification;
                        // A cell's change to itself ignores fortification, though the draw above
                        // is still used up.
                        if (strongEnough || self) {
                            ChangePixel(target, PickByProduct(a, rnd), true, rnd);
                            // The working cell must follow the grid, or later actions and the
                            // final move would carry on with the old material.
                            if (self) pixel = target;
                        }
                    }
                    break;
                case T::Heating:
                case T::Cooling:
                    if (occupied && conditionMet && (!sameMaterial || self)) {
                        // Here the first entry is an amount of degrees to add or subtract, not a
                        // material id; without one the step is 1.
                        const float amount = a.biProductArray.empty() ? 1.0f : static_cast<float>(a.biProductArray[0]);
                        if (a.type == T::Heating) {
                            target.temperature += amount;
                            UpdatePixel(target);
                        } else {
                            target.temperature -= amount;
                            settle(target);
                        }
                        if (self) pixel = target;
                    }
                    break;
                case T::Explode:
                    // The cell's own tile sets it off unconditionally. Other tiles need a border
                    // or a cell of another material that is not a gas.
                    if (self || (occupied && !sameMaterial && tm.state != PixelState::Gas) || target.isBorder == 1) {
                        bool playSound = false;
                        // These four materials raise their own sound flag and leave playSound
                        // false; any other material asks DoExplosion for the sound.
                        switch (static_cast<M>(pixel.materialId)) {
                            case M::Bomb: Kernels::SetSoundFlag(*this, &SoundCheckContainer::hasBomb); break;
                            case M::C4: Kernels::SetSoundFlag(*this, &SoundCheckContainer::hasC4); break;
                            case M::DirtyBomb: Kernels::SetSoundFlag(*this, &SoundCheckContainer::hasDirtyBomb); break;
                            case M::ColdBomb: Kernels::SetSoundFlag(*this, &SoundCheckContainer::hasColdBomb); break;
                            default: playSound = true; break;
                        }
                        DoExplosion(tx, ty, own.explosion, std::span<const int>(a.biProductArray), rnd, playSound,
                                    pixel.materialId);
                        // A material with fortification within 0.001 of 1 survives its own
                        // explosion. It still does not move in this call, since supportAny is set
                        // below.
                        if (pixel.hasValue != 0 && std::fabs(MaterialOf(pixel).fortification - 1.0f) > 0.001f)
                            ClearPixel(pixel);
                        supportAny = true;
                    }
                    break;
                case T::Create:
                    if (target.hasValue == 0 && target.isBorder != 1) {
                        // Without a product list the cell spreads its own material.
                        const int id = a.biProductArray.empty() ? pixel.materialId : PickByProduct(a, rnd);
                        Pixel made = pixelFactory.CreatePixel(tx, ty, id, rnd);
                        made.temperature = pixel.temperature;
                        settle(made);
                    }
                    break;
                case T::Delete:
                    // A target of the same material is removed only if it shares a column or row
                    // with the cell: offset (1, 0) qualifies, (1, 1) does not. The cell itself
                    // shares both.
                    if (occupied && (!sameMaterial || target.x == pixel.x || target.y == pixel.y) && conditionMet &&
                        rnd.NextFloat() > tm.fortification) {
                        ClearPixel(target);
                        UpdatePixel(target);
                        // Clearing the working copy too makes the check after the loop stop the
                        // deleted cell from moving.
                        if (self) ClearPixel(pixel);
                    }
                    break;
                case T::SupportAll:
                    ++supportAllCount;
                    if (occupied) ++supportAllOccupied;
                    break;
                case T::SupportAny:
                    if (occupied) supportAny = true;
                    break;
                case T::SelfCreate:
                    if (target.hasValue == 0 && target.isBorder != 1) UpdatePixel(pixelFactory.CreatePixel(tx, ty, pixel.materialId, rnd));
                    break;
                case T::Electrify:
                    if (occupied && tm.electricConductivity > 0 && conditionMet) {
                        // Only a cell with neither charge nor cooldown left takes a new charge, so
                        // one already carrying current is not topped up.
                        if (rnd.NextFloat() < tm.electricConductivity && target.electricCharge <= 0 &&
                            target.electricChargeCooldown <= 0) {
                            target.electricCharge = 1.0f;
                            UpdatePixel(target);
                        }
                    }
                    break;
                case T::Reflect:
                    if (occupied || target.isBorder == 1 || sameMaterial || tm.state == PixelState::Powder) {
                        // This flag belongs to the material and says whether its cells may flip;
                        // the cell's current orientation is in pixel.flipX.
                        if (own.flipX == 1) newFlipX ^= 1;
                        if (own.flipY == 1) newFlipY ^= 1;
                    }
                    break;
                case T::KeepTemp:
                    if (self) pixel.temperature = own.startTemperature;
                    break;
                case T::DeleteTargetAndSelf:
                    if (conditionMet && !own.behaviourIgnoreMap.Contains(target.materialId) && !sameMaterial && occupied &&
                        target.x != pixel.x && target.y != pixel.y && rnd.NextFloat() > tm.fortification) {
                        ClearPixel(target);
                        UpdatePixel(target);
                        if (pixel.hasValue != 0) {
                            ClearPixel(pixel);
                            UpdatePixel(pixel);
                        }
                        // Ends this tile's list only. The remaining tiles are still visited, and
                        // the empty cell is caught before the movement phase.
                        endTile = true;
                    }
                    break;
                case T::CloneOnTouch:
                    // A clone of 0 means nothing is learnt yet. The first suitable contact sets
                    // material and temperature; from then on the cell fills empty neighbours and
                    // no longer learns.
                    if (pixel.clone != 0) {
                        if (target.hasValue == 0) {
                            Pixel made = pixelFactory.CreatePixel(tx, ty, pixel.clone, rnd);
                            made.temperature = pixel.temperature;
                            settle(made);
                        }
                    } else if (occupied && !own.behaviourIgnoreMap.Contains(target.materialId)) {
                        if (!sameMaterial) {
                            pixel.clone = static_cast<uint16_t>(target.materialId);
                            pixel.temperature = target.temperature;
                        } else if (target.clone != 0) {
                            // A cloner that has learnt a material teaches its neighbours.
                            pixel.clone = target.clone;
                            pixel.temperature = target.temperature;
                        }
                    }
                    break;
                case T::ChangeAfterMoveSecondary:
                    if (!a.biProductArray.empty()) afterSecondary = PickByProduct(a, rnd);
                    break;
                case T::LeaveBehind:
                    // If several actions set this, the last one visited wins; 0 stands for leaving
                    // nothing special behind.
                    if (!a.biProductArray.empty()) leave = PickByProduct(a, rnd);
                    break;
                case T::LeaveWhenMovePrimary:
                    if (!a.biProductArray.empty()) leavePrimary = PickByProduct(a, rnd);
                    break;
                case T::LeaveWhenMoveSecondary:
                    if (!a.biProductArray.empty()) leaveSecondary = PickByProduct(a, rnd);
                    break;
                case T::Stick:
                    if (occupied && !own.behaviourIgnoreMap.Contains(target.materialId) && !sameMaterial &&
                        !a.biProductArray.empty() && a.biProductArray[0] == target.materialId)
                        stuck = true;
                    break;
                case T::FlipX:
                    if (self && own.flipX == 1) newFlipX ^= 1;
                    break;
                case T::FlipY:
                    if (self && own.flipY == 1) newFlipY ^= 1;
                    break;
                case T::Smash:
                    if (occupied && rnd.NextFloat() > tm.fortification) BreakPixel(target, rnd);
                    break;
                case T::Mix:
                case T::ChangeColor:
                case T::Rotate:
                default: break;
            }
            if (endTile) break;
        }
    }

    if (pixel.hasValue == 0) return;

    // Every SupportAll action that ran must have found an occupied cell: two of three do not hold.
    // The count test keeps 0 == 0 from holding cells without such actions, whereas a single
    // SupportAny is enough.
    const bool held = stuck || (supportAllCount > 0 && supportAllOccupied == supportAllCount) || supportAny;
    bool swapped = false, moved = false;
    if (!held) {
        while (!swapList.IsEmpty()) {
            const int k = rnd.NextInt(swapList.Length());
            // Read again, since later tiles may have emptied the cell after it was listed.
            Pixel t = GetPixel(swapList[k].x, swapList[k].y);
            if (t.hasValue != 0 && t.isBorder != 1) {
                // The first occupied candidate ends the search even if the swap fails; the cell
                // then goes on to its primary moves.
                swapped = SwapPixel(pixel, t);
                break;
            }
            swapList.RemoveAt(k);
        }
    }
    if (!held && !swapped) {
        // The specific material goes before the general one: leavePrimary 12 with leave 7 passes
        // 12, and leavePrimary 0 passes 7.
        const int l = leavePrimary != 0 ? leavePrimary : leave;
        while (!primaryList.IsEmpty()) {
            const int k = rnd.NextInt(primaryList.Length());
            if (TryMove(pixel, primaryList[k].x, primaryList[k].y, rnd, l)) {
                moved = true;
                break;
            }
            // Dropping each failed candidate tries the rest in random order and guarantees that
            // the loop ends.
            primaryList.RemoveAt(k);
        }
    }
    if (!held && !swapped && !moved) {
        const int l = leaveSecondary != 0 ? leaveSecondary : leave;
        while (!secondaryList.IsEmpty()) {
            const int k = rnd.NextInt(secondaryList.Length());
            if (TryMove(pixel, secondaryList[k].x, secondaryList[k].y, rnd, l)) {
                // Changed only after the move succeeded, so a blocked cell keeps its material.
                if (afterSecondary != 0) ChangePixel(pixel, afterSecondary, true, rnd);
                break;
            }
            secondaryList.RemoveAt(k);
        }
    }
    // Stored last and for held cells too. This also puts the collected flips onto a cell that a
    // Change replaced during the loop.
    pixel.flipX = newFlipX;
    pixel.flipY = newFlipY;
}

}  // namespace Tessark::Simulator
