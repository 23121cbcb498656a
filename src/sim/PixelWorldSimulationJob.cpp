#include "sim/PixelWorldSimulationJob.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/Log.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator {

const SimulationTables& SimulationTables::Default() {
    static const SimulationTables tables;
    return tables;
}

namespace {

// Offsets into a row of SimulationTables::TurnedByAngle: (dx + 1) + 3 * (dy + 1).
constexpr size_t kDownLeft = 0, kDown = 1, kDownRight = 2, kLeft = 3, kRight = 5;

// IsBlocked for an occupied or empty target in the grid, with the mover's pair row.
[[gnu::always_inline]] inline bool BlockedBy(const Pixel& t, const uint8_t* row, unsigned count) {
    if (t.isBorder == 1) return true;
    if (t.hasValue == 0) return false;
    const unsigned tid = static_cast<unsigned>(t.materialId);
    return tid < count && (row[tid] & PixelFactory::PairBlocked) != 0;
}

// One heat exchange of DoHeatTransmit with the neighbour s at (x, y), worked out without
// writing: true when it changes no phase, with `warmed` and `t` set when it exchanges heat
// at all (the mean is then the new temperature of both); false when the full path must
// decide (a threshold is crossed, the neighbour is not stored at its own position or holds
// an id outside the table).
[[gnu::always_inline]] inline bool PlainExchange(Pixel& s, int x, int y, const HotMaterial& own, const HotMaterial* hot,
                                                 unsigned count, float& t, Pixel*& warmed) {
    if (s.hasValue == 0 || s.isBorder == 1) return true;
    const unsigned sid = static_cast<unsigned>(s.materialId);
    if (sid >= count) return false;
    const HotMaterial& other = hot[sid];
    if (other.isHeatConceal != 0) return true;
    const float mean = (t + s.temperature) * 0.5f;
    if (own.MayChangePhase(mean) || other.MayChangePhase(mean) || s.x != x || s.y != y) return false;
    warmed = &s;
    t = mean;
    return true;
}

// SameHeat with the table at hand; an id outside it is left to the full path.
[[gnu::always_inline]] inline bool NothingToExchange(const Pixel& s, int32_t materialId, float t, uint32_t tb,
                                                     const HotMaterial* hot, unsigned count) {
    if (s.hasValue == 0 || s.isBorder == 1) return true;
    if (std::bit_cast<uint32_t>(s.temperature) != tb) return false;
    if (s.materialId == materialId) return true;
    const unsigned sid = static_cast<unsigned>(s.materialId);
    return sid < count && !hot[sid].MayChangePhase(t);
}

// What MovePowder or MoveLiquid draws when no move can succeed: a powder's side coin flip; a
// liquid's spread draw (with a fluid resistance above 0), then one draw per direction of its
// list and the side coin flip.
[[gnu::always_inline]] inline void HeldMoverDraws(SimRandom& r, bool liquid, bool spreads, double spreadLimit) {
    if (!liquid) {
        r.NextState();
        return;
    }
    bool spread = true;
    if (spreads) spread = static_cast<double>(r.NextFloat() * 100.0f) < spreadLimit;
    for (int i = spread ? 4 : 1; i > 0; --i) r.NextState();
}

// Whether the cell is charged or cooling down; both fields are most often +0, read at once.
[[gnu::always_inline]] inline bool Charged(const Pixel& p) {
    static_assert(offsetof(Pixel, electricCharge) == 20 && offsetof(Pixel, electricChargeCooldown) == 24);
    uint64_t both;
    std::memcpy(&both, &p.electricCharge, sizeof both);
    return both != 0 && (p.electricCharge > 0 || p.electricChargeCooldown > 0);
}

// Whether the record holds the position it is stored at, both coordinates at once.
[[gnu::always_inline]] inline bool StoredAt(const Pixel& p, int x, int y) {
    static_assert(offsetof(Pixel, x) == 0 && offsetof(Pixel, y) == 4 && std::endian::native == std::endian::little);
    uint64_t xy;
    std::memcpy(&xy, &p.x, sizeof xy);
    return xy == (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32 | static_cast<uint32_t>(x));
}

// SwapPixel for two records that are both stored at their own positions: each slot keeps
// its position (the first 8 bytes) and takes the other's remaining 56.
[[gnu::always_inline]] inline void SwapInPlace(Pixel* a, Pixel* b) {
    static_assert(offsetof(Pixel, x) == 0 && offsetof(Pixel, y) == 4 && sizeof(Pixel) == 64);
    auto* const pa = reinterpret_cast<unsigned char*>(a);
    auto* const pb = reinterpret_cast<unsigned char*>(b);
    uint64_t ha, hb;
    unsigned char ta[48], tb[48];
    std::memcpy(&ha, pa + 8, 8);
    std::memcpy(&hb, pb + 8, 8);
    std::memcpy(ta, pa + 16, 48);
    std::memcpy(tb, pb + 16, 48);
    std::memcpy(pa + 8, &hb, 8);
    std::memcpy(pb + 8, &ha, 8);
    std::memcpy(pa + 16, tb, 48);
    std::memcpy(pb + 16, ta, 48);
}

}  // namespace

// Flat index steps from a cell to its turned neighbours: the three below and the two sides
// that a powder or a liquid tries, and the two it exchanges heat with (and their offsets).
struct PixelWorldSimulationJob::StepContext {
    ptrdiff_t down, downRight, downLeft, right, left;
    ptrdiff_t heat0, heat1;
    int2 heatOffset0, heatOffset1;
    int2 downOffset, downRightOffset, downLeftOffset, rightOffset, leftOffset;
};

PixelWorldSimulationJob::StepContext PixelWorldSimulationJob::MakeStepContext() const {
    const size_t angle = static_cast<size_t>(WrapAngle(angleShift));
    const std::array<int2, 9>& turned = tables->TurnedByAngle[angle];
    const std::array<int2, 2>& heat = tables->TurnedSimpleNeighbors[angle];
    auto flat = [this](int2 d) { return static_cast<ptrdiff_t>(d.x) + static_cast<ptrdiff_t>(d.y) * BufferWidth; };
    StepContext c{};
    c.down = flat(turned[kDown]);
    c.downRight = flat(turned[kDownRight]);
    c.downLeft = flat(turned[kDownLeft]);
    c.right = flat(turned[kRight]);
    c.left = flat(turned[kLeft]);
    c.heat0 = flat(heat[0]);
    c.heat1 = flat(heat[1]);
    c.heatOffset0 = heat[0];
    c.heatOffset1 = heat[1];
    c.downOffset = turned[kDown];
    c.downRightOffset = turned[kDownRight];
    c.downLeftOffset = turned[kDownLeft];
    c.rightOffset = turned[kRight];
    c.leftOffset = turned[kLeft];
    return c;
}

void PixelWorldSimulationJob::StepCell(int posX, int posY, SimRandom& rnd) {
    if (!InBounds(posX, posY)) return;
    // Most cells of a world are empty or done: look before copying the record.
    const Pixel& cell = Buffer[ToFlatIndex(posX, posY)];
    if (cell.hasValue == 0 || !Waiting(cell) || cell.isBorder == 1) return;
    if (MaterialOf(cell).streamPass != StreamPass) return;
    StepCopy(cell, rnd, -1);
}

[[gnu::always_inline]] inline bool PixelWorldSimulationJob::FinishInPlace(Pixel* at, int x, int y, const HotMaterial& h,
                                                                           const StepContext& c) {
    // DoHeatTransmit, worked out before anything is written.
    float t = at->temperature;
    Pixel* warmed0 = nullptr;
    Pixel* warmed1 = nullptr;
    float mean0 = 0;
    if (h.isHeatConceal == 0) {
        const HotMaterial* const hot = pixelFactory.HotTable();
        const unsigned count = static_cast<unsigned>(pixelFactory.TotalElement());
        // Most often both neighbours are empty, or of the same material at the same
        // temperature: when that temperature is its own mean and inside the material's
        // thresholds, neither exchange changes anything.
        const uint32_t tb = std::bit_cast<uint32_t>(t);
        Pixel& s0 = at[c.heat0];
        Pixel& s1 = at[c.heat1];
        const bool quiet = KeepsHeat(t, h) && NothingToExchange(s0, at->materialId, t, tb, hot, count) &&
                           NothingToExchange(s1, at->materialId, t, tb, hot, count);
        if (!quiet) {
            if (!PlainExchange(s0, x + c.heatOffset0.x, y + c.heatOffset0.y, h, hot, count, t, warmed0)) return false;
            mean0 = t;
            if (!PlainExchange(s1, x + c.heatOffset1.x, y + c.heatOffset1.y, h, hot, count, t, warmed1)) return false;
        }
    }
    if (warmed0 != nullptr) warmed0->temperature = mean0;
    if (warmed1 != nullptr) warmed1->temperature = t;
    at->temperature = t;
    at->lifeTime = static_cast<int32_t>(static_cast<uint32_t>(at->lifeTime) + 1u);
    at->requireSimulation = DoneMark;
    return true;
}

template <bool AlongRow>
void PixelWorldSimulationJob::StepLine(const int* order, int n, int fixed, SimRandom& rnd, const StepContext& c) {
    // The job's fields as locals: the cell writes below could alias the members and force
    // them to be read again for every cell.
    Pixel* const buffer = Buffer;
    const int width = BufferWidth;
    const unsigned lineLimit = static_cast<unsigned>((AlongRow ? BufferWidth : BufferHeight) - 2);
    const bool lineInner = static_cast<unsigned>(fixed - 1) < static_cast<unsigned>((AlongRow ? BufferHeight : BufferWidth) - 2);
    const uint8_t mark = DoneMark;
    const int pass = StreamPass;
    const HotMaterial* const hot = pixelFactory.HotTable();
    const uint8_t* const pairs = pixelFactory.PairTable();
    const unsigned count = static_cast<unsigned>(pixelFactory.TotalElement());
    const ptrdiff_t down = c.down, downRight = c.downRight, downLeft = c.downLeft, right = c.right, left = c.left;
    // A line along the grid's edge (or outside it) takes the full path alone.
    if (!lineInner) {
        for (int k = 0; k < n; ++k) {
            const int v = order[AlongRow ? k : n - 1 - k];
            StepCell(AlongRow ? v : fixed, AlongRow ? fixed : v, rnd);
        }
        return;
    }
    Pixel* const line = AlongRow ? buffer + static_cast<ptrdiff_t>(fixed) * width : buffer + fixed;
    const ptrdiff_t stride = AlongRow ? 1 : width;
    SimRandom r = rnd;
    for (int k = 0; k < n; ++k) {
        const int v = order[AlongRow ? k : n - 1 - k];
        const int x = AlongRow ? v : fixed, y = AlongRow ? fixed : v;
        int heldUp = -1;
        Pixel* cell = nullptr;
        // So do the cells next to the edges, and any outside.
        if (static_cast<unsigned>(v - 1) >= lineLimit) goto full;
        cell = line + v * stride;
        if (cell->hasValue == 0 || cell->isBorder == 1) continue;
        if (mark != 0 ? cell->requireSimulation == mark : cell->requireSimulation != 1) continue;
        {
            const unsigned id = static_cast<unsigned>(cell->materialId);
            if (id >= count) goto full;
            const HotMaterial& h = hot[id];
            if (h.streamPass != pass) continue;
            // A powder or a liquid that cannot move, or a solid, whose heat exchange changes no
            // phase is stepped in place: its draws, the temperatures, its age and its mark.
            // Charged, cooling down or burning cells have more to do, and a record that is
            // not stored at its own position is written back where it says.
            if (h.heldMover == HeldMover::None || cell->isBurning == 1 || Charged(*cell) || !StoredAt(*cell, x, y))
                goto copy;
            const uint8_t* row = pairs + static_cast<size_t>(id) * count;
            const bool still = h.heldMover == HeldMover::Still;
            const bool liquid = h.heldMover == HeldMover::Liquid;
            const bool held = still || (BlockedBy(cell[down], row, count) && BlockedBy(cell[downRight], row, count) &&
                                        BlockedBy(cell[downLeft], row, count) &&
                                        (!liquid || (BlockedBy(cell[right], row, count) && BlockedBy(cell[left], row, count))));
            heldUp = held ? 1 : 0;
            if (!held) {
                rnd = r;
                if (MoveInPlace(cell, x, y, h, row, rnd, c)) {
                    r = rnd;
                    continue;
                }
                goto copy;
            }
            // Held up: only the mover's draws, then the heat exchange in place.
            if (!FinishInPlace(cell, x, y, h, c)) goto copy;
            if (!still) HeldMoverDraws(r, liquid, h.liquidSpreads != 0, h.liquidSpreadLimit);
            continue;
        }
    copy:
        rnd = r;
        StepCopy(*cell, rnd, heldUp);
        r = rnd;
        continue;
    full:
        rnd = r;
        StepCell(x, y, rnd);
        r = rnd;
    }
    rnd = r;
}

bool PixelWorldSimulationJob::MoveInPlace(Pixel* cell, int x, int y, const HotMaterial& h, const uint8_t* row,
                                          SimRandom& rnd, const StepContext& c) {
    const HotMaterial* const hot = pixelFactory.HotTable();
    const unsigned count = static_cast<unsigned>(pixelFactory.TotalElement());
    const PixelFactory::PairGate* const gates = pixelFactory.GateTable() + static_cast<size_t>(cell->materialId) * count;
    const float* const chances = pixelFactory.GateChances();
    SimRandom r = rnd;
    Pixel* into = nullptr;
    int2 to{x, y};
    // One TryMove: 1 when the cells change places (into and to are set), 0 when the move
    // fails, -1 when the full path must decide.
    auto attempt = [&](ptrdiff_t step, int2 d) -> int {
        Pixel& t = cell[step];
        if (t.isBorder == 1) return 0;
        const int tx = x + d.x, ty = y + d.y;
        if (t.hasValue != 0) {
            const unsigned tid = static_cast<unsigned>(t.materialId);
            if (tid >= count) return -1;
            const uint8_t pair = row[tid];
            if ((pair & PixelFactory::PairBlocked) != 0) return 0;
            if ((pair & PixelFactory::PairNoReaction) == 0) {
                // Reactions decided by their chance alone: a draw for each, and a reaction
                // that takes place is left to the full path.
                if ((pair & PixelFactory::PairChanceGated) == 0) return -1;
                const PixelFactory::PairGate g = gates[tid];
                if (g.own != 0 && r.NextFloat() < chances[g.own]) return -1;
                if (g.theirs != 0 && r.NextFloat() < chances[g.theirs]) return -1;
            }
            // Density decides, with one draw.
            const HotMaterial& ht = hot[tid];
            if (!(h.density > ht.density)) return 0;
            const float f = r.NextFloat();
            if (!(f < (h.density - ht.density) / (h.density + ht.density) && PixelFactory::CanSinkThrough(h.state, ht.state)))
                return 0;
        }
        // The swap moves each record to the position the other names.
        if (!StoredAt(t, tx, ty)) return -1;
        into = &t;
        to = {tx, ty};
        return 1;
    };
    int moved = 0;
    if (h.heldMover == HeldMover::Powder) {
        // MovePowder: down, then both diagonals in an order chosen by a coin flip.
        moved = attempt(c.down, c.downOffset);
        if (moved == 0) {
            const bool rightFirst = r.NextFloat() > 0.5f;
            moved = rightFirst ? attempt(c.downRight, c.downRightOffset) : attempt(c.downLeft, c.downLeftOffset);
            if (moved == 0) moved = rightFirst ? attempt(c.downLeft, c.downLeftOffset) : attempt(c.downRight, c.downRightOffset);
        }
    } else {
        // MoveLiquid: the spread draw, then the cells below in random order without
        // repetition, then both sides in an order chosen by a coin flip.
        bool spread = true;
        if (h.liquidSpreads != 0) spread = static_cast<double>(r.NextFloat() * 100.0f) < h.liquidSpreadLimit;
        if (spread) {
            ptrdiff_t steps[3] = {c.downLeft, c.down, c.downRight};
            int2 offsets[3] = {c.downLeftOffset, c.downOffset, c.downRightOffset};
            for (int n = 3; n > 0 && moved == 0;) {
                const int k = r.NextInt(n);
                moved = attempt(steps[k], offsets[k]);
                if (moved != 0) break;
                for (int j = k; j + 1 < n; ++j) {
                    steps[j] = steps[j + 1];
                    offsets[j] = offsets[j + 1];
                }
                --n;
            }
            if (moved == 0) {
                const bool rightFirst = r.NextFloat() > 0.5f;
                moved = rightFirst ? attempt(c.right, c.rightOffset) : attempt(c.left, c.leftOffset);
                if (moved == 0) moved = rightFirst ? attempt(c.left, c.leftOffset) : attempt(c.right, c.rightOffset);
            }
        } else {
            r.NextState();
            moved = attempt(c.down, c.downOffset);
        }
    }
    if (moved < 0) return false;
    Pixel* at = cell;
    if (moved == 1) {
        SwapInPlace(cell, into);
        at = into;
    }
    rnd = r;
    // A cell that has moved next to the edge exchanges heat through the full path, which
    // knows the border.
    const bool inner = static_cast<unsigned>(to.x - 1) < static_cast<unsigned>(BufferWidth - 2) &&
                       static_cast<unsigned>(to.y - 1) < static_cast<unsigned>(BufferHeight - 2);
    if (inner && FinishInPlace(at, to.x, to.y, h, c)) return true;
    Pixel pixel = *at;
    FinishCopy(pixel, rnd);
    return true;
}

void PixelWorldSimulationJob::Execute() {
    SimRandom rnd = SimRandom::CreateFromIndex(RandomSeed);
    const StepContext c = MakeStepContext();
    WalkLines(rnd, [&](const int* order, int n, int fixed, bool alongRow) {
        if (alongRow) StepLine<true>(order, n, fixed, rnd, c);
        else StepLine<false>(order, n, fixed, rnd, c);
    });
}

void PixelWorldSimulationJob::SimulatePixel(int posX, int posY, SimRandom& rnd) {
    StepLine<true>(&posX, 1, posY, rnd, MakeStepContext());
}

void PixelWorldSimulationJob::StepCopy(const Pixel& stored, SimRandom& rnd, int heldUp) {
    Pixel pixel = stored;
    const PixelMaterial* m = &MaterialOf(pixel);

    bool ran = false;
    if (pixel.electricCharge > 0) {
        if (m->methodPoweredConcreteBehaviourType != ConcreteBehaviourType::None) {
            MoveConcreteBehaviour(pixel, m->methodPoweredConcreteBehaviourType, rnd);
            ran = true;
        } else if (!m->methodPoweredMap.empty()) {
            MoveCustom(pixel, m->methodPoweredMap, rnd);
            ran = true;
        }
    }
    if (!ran) {
        // The held-up test is made here unless the in-place step made it already.
        auto held = [&](bool (PixelWorldSimulationJob::*test)(const Pixel&) const) {
            return heldUp >= 0 ? heldUp == 1 : (this->*test)(pixel);
        };
        if (m->concreteBehaviourType == ConcreteBehaviourType::Powder && held(&PixelWorldSimulationJob::PowderIsHeldUp)) {
            HeldMoverDraws(rnd, false, false, 0);
        } else if (m->concreteBehaviourType == ConcreteBehaviourType::Liquid &&
                   held(&PixelWorldSimulationJob::LiquidIsHeldUp)) {
            HeldMoverDraws(rnd, true, m->fluidResistance > 0, m->liquidSpreadLimit);
        } else if (m->concreteBehaviourType != ConcreteBehaviourType::None)
            MoveConcreteBehaviour(pixel, m->concreteBehaviourType, rnd);
        else
            MoveCustom(pixel, m->methodMap, rnd);
    }

    FinishCopy(pixel, rnd);
}

void PixelWorldSimulationJob::FinishCopy(Pixel& pixel, SimRandom& rnd) {
    if (pixel.hasValue != 0) {
        const PixelMaterial* m = &MaterialOf(pixel);
        if (pixel.materialId == Id(PixelMaterialId::Spout)) DoSpout(pixel, rnd);
        if (m->isHeatConceal == 0) DoHeatTransmit(pixel, rnd);
        if (pixel.isBurning == 1) DoBurning(pixel, rnd);
        // Uncharged and cooled down: electricity has nothing to do.
        if (pixel.electricCharge > 0 || pixel.electricChargeCooldown > 0) DoElectric(pixel, rnd);
        pixel.lifeTime = static_cast<int32_t>(static_cast<uint32_t>(pixel.lifeTime) + 1u);
    }
    pixel.requireSimulation = DoneMark;
    UpdatePixel(pixel);
}

// IsBlocked for the cells around a mover, with its pair row and the turned offsets looked
// up once; false when the mover's id is outside the table (the full path then decides).
struct PixelWorldSimulationJob::BlockTest {
    const PixelWorldSimulationJob& job;
    const Pixel& pixel;
    const std::array<int2, 9>& turned;
    const uint8_t* row;
    unsigned count;

    BlockTest(const PixelWorldSimulationJob& j, const Pixel& p)
        : job(j), pixel(p), turned(j.tables->TurnedByAngle[static_cast<size_t>(j.angleShift & 7)]),
          row(nullptr), count(static_cast<unsigned>(j.pixelFactory.TotalElement())) {
        if (static_cast<unsigned>(p.materialId) < count) row = j.pixelFactory.PairRow(p.materialId);
    }
    bool Valid() const { return row != nullptr; }
    bool Blocked(size_t offset) const {
        const int x = pixel.x + turned[offset].x, y = pixel.y + turned[offset].y;
        if (!job.InBounds(x, y)) return true;
        const Pixel& t = job.Buffer[job.ToFlatIndex(x, y)];
        if (t.isBorder == 1) return true;
        if (t.hasValue == 0) return false;
        const unsigned tid = static_cast<unsigned>(t.materialId);
        return tid < count && (row[tid] & PixelFactory::PairBlocked) != 0;
    }
};

bool PixelWorldSimulationJob::PowderIsHeldUp(const Pixel& pixel) const {
    const BlockTest test(*this, pixel);
    return test.Valid() && test.Blocked(kDown) && test.Blocked(kDownRight) && test.Blocked(kDownLeft);
}

bool PixelWorldSimulationJob::LiquidIsHeldUp(const Pixel& pixel) const {
    const BlockTest test(*this, pixel);
    return test.Valid() && test.Blocked(kDown) && test.Blocked(kDownRight) && test.Blocked(kDownLeft) &&
           test.Blocked(kRight) && test.Blocked(kLeft);
}

void PixelWorldSimulationJob::MoveConcreteBehaviour(Pixel& pixel, ConcreteBehaviourType type, SimRandom& rnd) {
    if (type == ConcreteBehaviourType::None) {
        MoveCustom(pixel, MaterialOf(pixel).methodMap, rnd);
        return;
    }
    switch (type) {
#define TESSARK_BEHAVIOUR(Name, Value, Kernel) \
    case ConcreteBehaviourType::Name:          \
        Kernels::Kernel(*this, pixel, rnd);    \
        break;
#include "sim/ConcreteBehaviourTypeList.inc"
#undef TESSARK_BEHAVIOUR
        default: break;
    }
}

void PixelWorldSimulationJob::ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, SimRandom& rnd) {
    if (pixel.isBorder == 1) {
#ifndef NDEBUG
        Engine::Log::Warning("Try to change Border");
#endif
        return;
    }
    const float t = pixel.temperature;
    const int32_t burnLifetime = pixel.burnLifetime;
    pixel = pixelFactory.CreatePixel(pixel.x, pixel.y, newMaterialId, rnd);
    if (pixel.hasValue == 0) {
        UpdatePixel(pixel);
        return;
    }
    const PixelMaterial& m = MaterialOf(pixel);
    pixel.burnLifetime = (m.isFlammable == 0 || m.isNatureBurn == 1) ? 0 : burnLifetime;
    if (retainTemp) pixel.temperature = (t + m.startTemperature) * 0.5f;
    UpdatePixel(pixel);
}

bool PixelWorldSimulationJob::SwapPixel(Pixel& pixel, Pixel& target) {
    if (pixel.x == target.x && pixel.y == target.y) return false;
    std::swap(pixel.x, target.x);
    std::swap(pixel.y, target.y);
    UpdatePixel(pixel);
    UpdatePixel(target);
    return true;
}

bool PixelWorldSimulationJob::TryMoveInto(Pixel& pixel, int targetX, int targetY, SimRandom& rnd, int leaveBehind) {
    if (!InBounds(targetX, targetY)) return false;
    const Pixel& stored = Buffer[ToFlatIndex(targetX, targetY)];
    if (stored.isBorder == 1) return false;

    if (stored.hasValue == 0) {
        Pixel target = stored;
        if (leaveBehind != 0) target = pixelFactory.CreatePixel(target.x, target.y, leaveBehind, rnd);
        return SwapPixel(pixel, target);
    }

    // Most moves meet a cell with no reaction either way: only density can decide them, so
    // the record is copied only when the cells change places.
    const int pid = pixel.materialId, tid = stored.materialId;
    const int count = pixelFactory.TotalElement();
    if (static_cast<unsigned>(pid) < static_cast<unsigned>(count) && static_cast<unsigned>(tid) < static_cast<unsigned>(count) &&
        pixelFactory.NoReaction(pid, tid)) {
        const HotMaterial& hp = pixelFactory.Hot(pid);
        const HotMaterial& ht = pixelFactory.Hot(tid);
        if (!(hp.density > ht.density)) return false;
        const float f = rnd.NextFloat();
        if (f < (hp.density - ht.density) / (hp.density + ht.density) && PixelFactory::CanSinkThrough(hp.state, ht.state)) {
            Pixel target = stored;
            return SwapPixel(pixel, target);
        }
        return false;
    }
    Pixel target = stored;

    const PixelMaterial& P = MaterialOf(pixel);
    const PixelMaterial& T = MaterialOf(target);

    // Chance first, then the conditions; the chance draw is taken even when a later one fails.
    auto passes = [&](const ReactionInfo& r, float ownerTemperature) {
        bool ok = r.chance == 0 || rnd.NextFloat() < r.chance;
        if (r.skyLayer == 1 && !(pixel.y > 251)) ok = false;
        if ((r.skyLayer == 2 || r.skyLayer == 3 || r.skyLayer == 4) && !(pixel.y > 256)) ok = false;
        if (r.conditionTempMin == 1 && ownerTemperature < r.tempMin) ok = false;
        if (r.conditionTempMax == 1 && ownerTemperature > r.tempMax) ok = false;
        if (r.needPower == 1 && !(pixel.electricCharge > 0) && !(target.electricCharge > 0)) ok = false;
        return ok;
    };
    auto becomes = [&](Pixel& cell, PixelMaterialId elem) {
        const int e = Id(elem);
        if (e == 0) ClearPixel(cell);
        else if (e != cell.materialId) cell = pixelFactory.CreatePixel(cell.x, cell.y, e, rnd);
    };
    auto settle = [&](Pixel& cell) {
        if (!CheckAggregateState(cell, rnd)) UpdatePixel(cell);
    };

    // reaction: the mover's own list
    const int own = P.FindReaction(target.materialId);
    if (own >= 0) {
        const ReactionInfo& r = P.reactions[static_cast<size_t>(own)];
        if (passes(r, pixel.temperature)) {
            becomes(pixel, r.elem1);
            becomes(target, r.elem2);
            if (r.attributeType1 != 0) {
                pixel.reactionAttributeType = r.attributeType1;
                pixel.reactionAttributeValue = static_cast<int16_t>(r.attributeValue1);
            }
            if (r.attributeType2 != 0) {
                target.reactionAttributeType = r.attributeType2;
                target.reactionAttributeValue = static_cast<int16_t>(r.attributeValue2);
            }
            pixel.temperature += r.temp1;
            target.temperature += r.temp2;
            settle(pixel);
            settle(target);
            if (r.func == 1 && pixel.hasValue != 0) Kernels::Feed(*this, pixel, rnd);
            return true;
        }
    }

    // reaction: the partner's list, unless one-way
    const int theirs = T.FindReaction(pixel.materialId);
    if (theirs >= 0) {
        const ReactionInfo& r = T.reactions[static_cast<size_t>(theirs)];
        if (r.isDirect != 1 && passes(r, target.temperature)) {
            becomes(target, r.elem1);
            becomes(pixel, r.elem2);
            if (r.attributeType1 != 0) {
                target.reactionAttributeType = r.attributeType1;
                target.reactionAttributeValue = static_cast<int16_t>(r.attributeValue1);
            }
            if (r.attributeType2 != 0) {
                pixel.reactionAttributeType = r.attributeType2;
                pixel.reactionAttributeValue = static_cast<int16_t>(r.attributeValue2);
            }
            target.temperature += r.temp1;
            pixel.temperature += r.temp2;
            UpdatePixel(pixel);
            UpdatePixel(target);
            settle(pixel);
            settle(target);
            return true;
        }
    }

    // Density displacement.
    if (P.density > T.density) {
        const float f = rnd.NextFloat();
        if (f < (P.density - T.density) / (P.density + T.density) && PixelFactory::CanSinkThrough(P.state, T.state))
            return SwapPixel(pixel, target);
    }
    return false;
}

Color32 PixelWorldSimulationJob::LerpColor(Color32 a, Color32 b, float t) {
    if (std::isnan(t)) t = 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    auto ch = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(static_cast<int>(x + (static_cast<double>(y) - x) * static_cast<double>(t)));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

}  // namespace Tessark::Simulator
