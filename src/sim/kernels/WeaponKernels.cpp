// Weapons and disasters: lightning, tornado, earthquake, tsunami, blaster, firework, EMP bomb,
// rocket and antibomb. Offsets are grid offsets (up is y + 1) except the lightning bolt's,
// which turn with gravity. Those that reach tens of cells act only in the whole-grid pass.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/DisasterShapes.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

// Compares the id alone; whether the cell is occupied or a border is left to the caller.
bool Is(const Pixel& p, M id) { return p.materialId == Id(id); }
bool SamePlace(const Pixel& a, const Pixel& b) { return a.x == b.x && a.y == b.y; }
bool IsOccupied(const Pixel& p) { return p.hasValue != 0 && p.isBorder != 1; }

// The chance that a disaster breaks a cell: the base chance, or fortification times it.
float BreakChance(const PixelMaterial& m, float base) { return m.fortification == 0 ? base : m.fortification * base; }

// Lifts a shaken cell one grid row, unless that row is the disaster's own cell: its copy in
// the grid is stale while it runs, and a swap with it would duplicate the disaster and lose
// the lifted cell when the working copy is written back.
bool LiftOneRow(PixelWorldSimulationJob& job, Pixel& cell, const Pixel& self, SimRandom& rnd) {
    if (cell.x == self.x && cell.y + 1 == self.y) return false;
    return job.TryMove(cell, cell.x, cell.y + 1, rnd);
}

// The tornado's tint: one draw picks one of three colours of the tint value.
Color32 GetFireColor(int v, SimRandom& rnd) {
    static constexpr Color32 kTints[4][3] = {
        {{224, 116, 49, 255}, {227, 79, 50, 255}, {227, 153, 68, 255}},
        {{189, 168, 128, 255}, {153, 134, 112, 255}, {117, 105, 81, 255}},
        {{138, 155, 181, 255}, {114, 132, 150, 255}, {86, 105, 120, 255}},
        {{181, 167, 138, 255}, {114, 132, 150, 255}, {255, 225, 61, 255}},
    };
    // Drawn before the range check, so an unknown tint, which gives plain gray, uses up as many
    // random numbers as a known one.
    const int k = rnd.NextInt(3);
    if (v < 1 || v > 4) return {184, 184, 184, 255};
    return kTints[v - 1][k];
}

// The value counts as a tint only under attribute type 3; otherwise the result is 0, which callers
// read as no tint.
int TintOf(const Pixel& p) { return p.reactionAttributeType == 3 ? p.reactionAttributeValue : 0; }

void KeepLargerLifeTime(Pixel& core, const Pixel& other) { core.lifeTime = std::max(core.lifeTime, other.lifeTime); }

// Merge while building the funnel: a quarter of the other's strength, halves away from zero.
void MergeTornadoBuilding(PixelWorldSimulationJob& job, Pixel& core, Pixel& other) {
    // The core's own cell can turn up in the scan, and merging with it would clear the tornado, so
    // it is passed over.
    if (other.attributeValue == 0 || SamePlace(core, other)) return;
    // A strength of 20 adds 5 and one of 10 adds 3, since 2.5 rounds up here. The total stops at
    // 90.
    const int gain = static_cast<int>(std::round(static_cast<double>(other.attributeValue) / 4.0));
    core.attributeValue = static_cast<int16_t>(std::min(core.attributeValue + gain, 90));
    KeepLargerLifeTime(core, other);
    // The lifetime is taken over before this, because clearing empties the copy; UpdatePixel then
    // writes the empty cell to the grid.
    job.ClearPixel(other);
    job.UpdatePixel(other);
}

// Merge while shaking: the core's own strength counts twice, capped at 40 for the addition.
void MergeTornadoShaking(PixelWorldSimulationJob& job, Pixel& core, Pixel& other) {
    if (other.attributeValue == 0 || SamePlace(core, other)) return;
    const int q = static_cast<int>(std::nearbyint(static_cast<float>(other.attributeValue) / 4.0f));
    const int own = core.attributeValue;
    // With own = 17 and other = 20, q is 5 and the result is 17 + 22 = 39. With own = 50 the inner
    // sum of 55 is cut to 40, giving 90. In the default rounding mode a half goes to the even
    // number, so a strength of 10 gives q = 2, not 3.
    core.attributeValue = static_cast<int16_t>(std::min(own + std::min(own + q, 40), 90));
    KeepLargerLifeTime(core, other);
    job.ClearPixel(other);
    job.UpdatePixel(other);
}

// Falling comes first, then a one in ten chance of a sideways step. When that step is blocked the
// tornado tries to climb diagonally, and whether or not the climb works it may turn round, with a
// chance of one in five.
void TornadoFallAndDrift(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
    const float f = rnd.NextFloat();
    const int d = pixel.flipX == 1 ? -1 : 1;
    if (f < 0.1f && !job.TryMove(pixel, pixel.x + d, pixel.y, rnd)) {
        job.TryMove(pixel, pixel.x + d, pixel.y + 1, rnd);
        if (rnd.NextFloat() < 0.2f) pixel.flipX ^= 1;
    }
}

// From lifetime 401 on, a hit comes about every fifth step. Height loses 2 and strength 1, but the
// core regrows a row while strength exceeds height: 20 and 20 become 18 and 19, then 19 and 19.
// The falling strength is therefore what wears the tornado down.
void TornadoDecay(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.lifeTime < 401 || !(rnd.NextFloat() < 0.2f)) return;
    pixel.spoutElement = static_cast<int16_t>(pixel.spoutElement - 2);
    pixel.attributeValue = static_cast<int16_t>(pixel.attributeValue - 1);
    if (pixel.spoutElement <= 1) job.ClearPixel(pixel);
}

void TornadoFunnelCell(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    const int tint = TintOf(pixel);
    // The tint is handed to the funnel cell below and written at once, since below is a copy.
    if (tint != 0 && Is(below, M::Tornado)) {
        below.SetOverwriteFiredValue(tint);
        job.UpdatePixel(below);
    }
    if (IsOccupied(below) && !Is(below, M::Tornado) && job.MaterialOf(below).IsMovable()) {
        // The matter below rises into the funnel's place and the funnel cell is gone.
        job.SwapPixel(pixel, below);
        job.ClearPixel(pixel);
        return;
    }
    // An undisturbed funnel cell lasts about ten steps; the core refills the gaps while it stands.
    // Tint 1 leaves fire behind instead of an empty cell.
    if (rnd.NextFloat() < 0.1f) {
        if (tint == 1) ChangeKeepingHeat(job, pixel, M::Fire, rnd);
        else job.ClearPixel(pixel);
    }
}

// The order matters: funnel, shaking, growth, movement, decay. Height and position are read at the
// start and the core moves only after both scans, so merges during the scans change its strength
// without shifting the area being scanned.
void TornadoCore(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int h = pixel.spoutElement;
    const int x = pixel.x, y = pixel.y;
    const int tint = TintOf(pixel);

    // Build the funnel above the core and suck up what is in it.
    for (int i = 0; i <= h; ++i) {
        // Row i holds 2i + 2 cells, so a height of 3 gives rows of 2, 4, 6 and 8. Rows are taken
        // from the bottom up, so matter lifted out of one row may be met again in the next and
        // climb several rows in a single step.
        for (int m = 0; m < 2 * i + 2; ++m) {
            Pixel c = job.GetPixel(DisasterShapes::TornadoFunnelColumn(x, i, m), y + i);
            if (c.isBorder == 1) continue;
            if (c.hasValue == 0) {
                Pixel funnel = job.pixelFactory.CreatePixel(c.x, c.y, M::Tornado, rnd);
                // This value marks the cell as funnel, which MoveTornado sends to
                // TornadoFunnelCell instead of running it as a core.
                funnel.spoutElement = -1;
                if (tint != 0) {
                    funnel.SetColor(GetFireColor(tint, rnd));
                    funnel.SetOverwriteFiredValue(tint);
                }
                job.UpdatePixel(funnel);
                continue;
            }
            if (Is(c, M::Tornado)) {
                MergeTornadoBuilding(job, pixel, c);
                continue;
            }
            // A fortification of 0.5 halves the chance to 5%, while 0 means none is set and keeps
            // the full 10%.
            if (rnd.NextFloat() < BreakChance(job.MaterialOf(c), 0.1f)) job.BreakPixel(c, rnd);
            // Breaking can change c, so its material and hasValue are tested again before it is
            // merged or lifted.
            if (Is(c, M::Tornado)) MergeTornadoBuilding(job, pixel, c);
            else if (c.hasValue != 0 && job.MaterialOf(c).IsMovable()) job.TryMove(c, c.x, c.y + 1, rnd);
        }
    }

    // Shake the rows around the core's foot.
    const int rows = std::min(h, 4);
    for (int i = 0; i <= rows; ++i) {
        for (int k = -h; k <= h; ++k) {
            Pixel c = job.GetPixel(DisasterShapes::TornadoShakeColumn(x, k), y + i);
            if (!IsOccupied(c)) continue;
            if (rnd.NextFloat() >= 0.3f) continue;
            const PixelMaterial& before = job.MaterialOf(c);
            // Remembered before the break, because here the old material decides whether the cell
            // is lifted; the funnel scan above asks the new one.
            const bool wasMovable = before.IsMovable();
            if (!before.breakIntoBuffer.empty() && rnd.NextFloat() < BreakChance(before, 0.1f)) job.BreakPixel(c, rnd);
            if (Is(c, M::Tornado)) MergeTornadoShaking(job, pixel, c);
            else if (c.hasValue != 0 && wasMovable) job.TryMove(c, c.x, c.y + 1, rnd);
        }
    }

    // Height gains one row per step until it reaches the strength. A fresh core of strength 15 to
    // 21 starts at height 1 and needs 14 to 20 steps, unless merges raise the target.
    if (pixel.attributeValue > pixel.spoutElement) pixel.spoutElement = static_cast<int16_t>(pixel.spoutElement + 1);
    TornadoFallAndDrift(job, pixel, rnd);
    TornadoDecay(job, pixel, rnd);
}

SmallIdList Ids(std::initializer_list<M> ids) {
    SmallIdList list;
    for (const M id : ids) list.Add(Id(id));
    return list;
}

// Writes the working copy, explodes at it and takes back what the explosion left there.
void ExplodeHere(PixelWorldSimulationJob& job, Pixel& pixel, int range, const SmallIdList& byProducts, bool sound,
                 SimRandom& rnd) {
    job.UpdatePixel(pixel);
    job.DoExplosion(pixel.x, pixel.y, range, byProducts, rnd, sound, pixel.materialId);
    // Without this read, the old working copy would later be written over whatever the explosion
    // put in the cell.
    pixel = job.GetPixel(pixel.x, pixel.y);
}

}  // namespace

void MoveLightning(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // A pixel with growStep 0 is the strike itself and draws the whole bolt in one step; the
    // segments it leaves have growStep 1 and take this branch. An alpha of 255 fades to 170, 113,
    // 75 and 50.
    if (pixel.growStep != 0) {
        // A bolt segment fades for four steps, then stays as charge.
        if (pixel.lifeTime >= 4) ChangeKeepingHeat(job, pixel, M::Electric, rnd);
        else pixel.a = static_cast<uint8_t>(std::floor(static_cast<float>(pixel.a) / 1.5f));
        return;
    }
    // In a buffer of 30 rows or fewer the loop does not run, and the strike is cleared without a
    // blast.
    const int steps = job.BufferHeight - 30;
    int o = 0;
    int px = pixel.x, py = pixel.y;
    bool hit = false;
    for (int i = 1; i <= steps; ++i) {
        // o is the bolt's sideways offset from its start, held within 5 cells. At o = 5 a further
        // step right is clamped, next - o is 0 and the bolt goes straight on.
        const int next = std::clamp(rnd.NextFloat() < 0.5f ? o - 1 : o + 1, -5, 5);
        int dx = 0, dy = 0;
        // The step is given as one row down plus the sideways change, and gravity turns it into dx
        // and dy, so px and py follow the gravity direction.
        job.GetDirectionAffectByGravity(next - o, -1, dx, dy);
        px += dx;
        py += dy;
        Pixel c = job.GetPixel(px, py);
        if (c.isBorder == 1) {
            hit = true;
            break;
        }
        if (c.hasValue == 0) {
            Pixel segment = job.pixelFactory.CreatePixel(px, py, M::Lightning, rnd);
            segment.growStep = 1;
            job.UpdatePixel(segment);
            o = next;
            continue;
        }
        // Gas lets the bolt through but gets no segment, so the drawn line has gaps there.
        if (job.MaterialOf(c).state == PixelState::Gas) {
            o = next;
            continue;
        }
        // The heat is written before the explosion so that the blast already finds the struck cell
        // hot.
        c.temperature = 30000.0f;
        job.UpdatePixel(c);
        hit = true;
        break;
    }
    // A bolt that uses up its steps in empty cells or gas leaves its segments but no blast.
    if (hit) job.DoExplosion(px, py, 13, Ids({M::Plasma, M::Plasma, M::Plasma, M::Electric}), rnd, false, pixel.materialId);
    job.ClearPixel(pixel);
    SetSoundFlag(job, &SoundCheckContainer::hasLightning);
}

void MoveTornado(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    const int tint = TintOf(pixel);
    if (tint != 0) {
        // Picked anew in every step, so a tinted tornado flickers between three colours.
        const Color32 c = GetFireColor(tint, rnd);
        pixel.SetColor(c.r, c.g, c.b);
    }
    // spoutElement doubles as the state: 0 is newly placed, -1 is a funnel cell and 1 or more is a
    // core with that height. The first step just sets up the core, so the start sound is requested
    // once and building begins in the next step.
    if (pixel.spoutElement == 0) {
        pixel.attributeValue = static_cast<int16_t>(15 + rnd.NextInt(7));
        pixel.spoutElement = 1;
        pixel.flipX = rnd.NextFloat() < 0.5f ? 1 : 0;
        SetSoundFlag(job, &SoundCheckContainer::hasTornado);
        TornadoFallAndDrift(job, pixel, rnd);
        TornadoDecay(job, pixel, rnd);
        return;
    }
    if (pixel.spoutElement == -1) {
        TornadoFunnelCell(job, pixel, rnd);
        return;
    }
    if (pixel.spoutElement >= 1) TornadoCore(job, pixel, rnd);
}

void MoveEarthquake(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    if (pixel.growStep == 0) {
        // The quake falls until something stops it, and the radius starts to grow in that same
        // step.
        if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
        pixel.attributeValue = static_cast<int16_t>(35 + rnd.NextInt(10));
        pixel.growStep = 1;
    }
    // growStep is the current radius and attributeValue the radius at which the quake ends, 35 to
    // 44 at first. The area widens by one column on each side per step.
    const int g = pixel.growStep;
    if (g >= pixel.attributeValue) {
        job.ClearPixel(pixel);
        return;
    }
    // The quake is half as high as it is wide: g = 10 scans 5 rows up and down and 10 columns
    // either way, and EarthquakeCovers then trims the shape.
    const int b = g / 2;
    for (int i = -b; i <= b; ++i) {
        for (int j = -g; j <= g; ++j) {
            Pixel c = job.GetPixel(pixel.x + j, pixel.y + i);
            if (c.isBorder == 1 || !DisasterShapes::EarthquakeCovers(i, j, b, g)) continue;
            if (Is(c, M::Earthquake)) {
                // Its own cell is passed over; another quake is swallowed.
                if (SamePlace(c, pixel)) continue;
                // Swallowing another quake adds 3 to the limit, with a ceiling of 50: 35 becomes
                // 38, and 49 becomes 47 + 3 = 50.
                pixel.attributeValue = static_cast<int16_t>(std::min<int>(pixel.attributeValue, 47) + 3);
                job.ClearPixel(c);
                job.UpdatePixel(c);
                continue;
            }
            const PixelMaterial& m = job.MaterialOf(c);
            if (!m.breakIntoBuffer.empty() && rnd.NextFloat() < BreakChance(m, 0.25f)) job.BreakPixel(c, rnd);
            // m still refers to the material from before the break, so movability is looked up
            // again. About two thirds of the movable cells are lifted.
            if (rnd.NextFloat() <= 0.66f && c.hasValue != 0 && job.MaterialOf(c).IsMovable()) {
                LiftOneRow(job, c, pixel, rnd);
                job.UpdatePixel(c);
            }
        }
    }
    pixel.growStep = static_cast<uint8_t>(std::min(g + 1, 254));
}

void MoveTsunami(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    if (pixel.growStep == 0) {
        if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
        const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        // A tsunami resting on another one waits, which leaves the lower one to start the wave.
        if (IsOccupied(below) && Is(below, M::Tsunami)) return;
        const PixelMaterial& bm = job.MaterialOf(below);
        // The wave is made of the liquid it lands on, unless that is too heavy.
        const bool liquid = IsOccupied(below) && bm.state == PixelState::Liquid && bm.density < 2500.0f;
        // Kept in clone so that later steps go on pouring the same liquid, even after the landing
        // place has changed.
        pixel.clone = static_cast<uint16_t>(liquid ? below.materialId : Id(M::Water));
        // The wave ends when its radius reaches this limit, 20 to 29 at first; swallowing other
        // tsunamis can raise it to 40.
        pixel.attributeValue = static_cast<int16_t>(20 + rnd.NextInt(10));
        pixel.growStep = 1;
        SetSoundFlag(job, &SoundCheckContainer::hasTsunami);
    }
    const int g = pixel.growStep;
    if (g >= pixel.attributeValue) {
        job.ClearPixel(pixel);
        return;
    }
    // Covers a wave that is already growing but has no liquid stored.
    const int liquidId = pixel.clone == 0 ? Id(M::Water) : pixel.clone;
    const int first = DisasterShapes::TsunamiFirstColumn(pixel.x, g);
    const int width = DisasterShapes::TsunamiWidth(g);
    // The wave reaches as far below its centre as above it: g = 5 scans 11 rows. Columns and width
    // come from DisasterShapes.
    for (int i = -g; i <= g; ++i) {
        for (int j = 0; j < width; ++j) {
            Pixel c = job.GetPixel(first + j, pixel.y + i);
            if (c.isBorder == 1) continue;
            if (c.hasValue == 0) {
                // Empty cells are filled without a roll, so gaps that open inside the wave are
                // refilled in the next step.
                CreateAt(job, c.x, c.y, liquidId, rnd);
                continue;
            }
            if (Is(c, M::Tsunami)) {
                if (SamePlace(c, pixel)) continue;
                pixel.attributeValue = static_cast<int16_t>(std::min<int>(pixel.attributeValue, 37) + 3);
                job.ClearPixel(c);
                job.UpdatePixel(c);
                continue;
            }
            const PixelMaterial& m = job.MaterialOf(c);
            if (!m.breakIntoBuffer.empty() && rnd.NextFloat() < BreakChance(m, 0.1f)) job.BreakPixel(c, rnd);
            // The material is looked up again because the break may have changed it. LiftOneRow
            // keeps the lifted cell out of the tsunami's own place.
            if (c.hasValue != 0 && job.MaterialOf(c).IsMovable() && rnd.NextFloat() < 0.1f) LiftOneRow(job, c, pixel, rnd);
        }
    }
    pixel.growStep = static_cast<uint8_t>(g + 1);
}

void MoveBlaster(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    bool explode = false;
    // Up to three cells are drilled per step, and the first stop ends the rounds.
    for (int round = 0; round < 3 && !explode; ++round) {
        Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        bool belowIsBlaster = false;
        if (IsOccupied(below)) {
            const float f = rnd.NextFloat();
            // Noted before the cell is cleared, since clearing changes the copy that Is reads.
            belowIsBlaster = Is(below, M::Blaster);
            // Only a fortification of exactly 1 withstands the drill.
            if (f < 0.9f && std::fabs(job.MaterialOf(below).fortification - 1.0f) > 0.0001f) {
                job.ClearPixel(below);
                job.UpdatePixel(below);
            }
        }
        const int k = rnd.NextInt(3);
        const M trail = k == 0 ? M::Flash : (k == 1 ? M::HeatRay : M::Electric);
        // The move leaves a random trail cell behind. A failed move sets off the blast unless
        // another blaster was below, so stacked blasters do not explode on each other. Border
        // cells are not drilled, so the edge of the grid stops the drill as well.
        if (!job.TryMove(pixel, pixel.x, pixel.y - 1, rnd, Id(trail)) && !belowIsBlaster) explode = true;
    }
    if (!explode) return;

    ExplodeHere(job, pixel, 20, Ids({M::Plasma, M::HeatRay, M::Flash}), false, rnd);
    SetSoundFlag(job, &SoundCheckContainer::hasBlaster);
    for (int i = -15; i <= 15; ++i) {
        for (int j = -15; j <= 15; ++j) {
            if (i * i + j * j > 15) continue;
            Pixel c = job.GetPixel(pixel.x + i, pixel.y + j);
            if (!IsOccupied(c)) continue;
            c.temperature += 10000.0f;
            if (!job.CheckAggregateState(c, rnd)) job.UpdatePixel(c);
        }
    }
    // ExplodeHere has put the explosion's result into pixel; clearing it leaves the blaster's own
    // cell empty.
    job.ClearPixel(pixel);
}

void MoveFirework(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.temperature > 1000.0f || pixel.electricCharge > 0) {
        // The fuse is reset on ignition alone. Without this check a firework that stays hot would
        // restart its count in every step and not go off.
        if (pixel.isBurning != 1) {
            pixel.burnLifetime = 0;
            pixel.isBurning = 1;
        }
    } else if (pixel.isBurning != 1) {
        // Unlit, it drops like loose matter: straight down first, then diagonally to a random
        // side. Once lit it stays lit after cooling and rises by the mirrored moves.
        if (!job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) {
            const int side = rnd.NextFloat() < 0.5f ? -1 : 1;
            job.TryMove(pixel, pixel.x + side, pixel.y - 1, rnd);
        }
        return;
    }
    if (!job.TryMove(pixel, pixel.x, pixel.y + 1, rnd)) {
        const int side = rnd.NextFloat() < 0.5f ? -1 : 1;
        job.TryMove(pixel, pixel.x + side, pixel.y + 1, rnd);
    }
    // From a burn lifetime of 51 the chance is one in ten per step, so fireworks lit together go
    // off at different times.
    if (pixel.burnLifetime >= 51 && rnd.NextFloat() < 0.1f) {
        ExplodeHere(job, pixel, 10, Ids({M::FwEmber}), false, rnd);
        SetSoundFlag(job, &SoundCheckContainer::hasFirework);
    }
}

void MoveEmpBomb(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    if (pixel.lifeTime == 0) return;
    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    // Another EMP bomb or a gas below does not set it off, so of a stack the bottom one goes
    // first. The border counts as ground.
    if (below.isBorder != 1 && (Is(below, M::EmpBomb) || job.MaterialOf(below).state == PixelState::Gas)) return;

    // The pulse takes every charge within 20 cells and kills gray goo.
    for (int i = -20; i <= 20; ++i) {
        for (int j = -20; j <= 20; ++j) {
            // Keeps the scan to a circle: (12, 16) lies exactly on the edge with 144 + 256 = 400,
            // while (15, 15) with 450 is left out.
            if (i * i + j * j > 400) continue;
            Pixel c = job.GetPixel(pixel.x + i, pixel.y + j);
            if (!IsOccupied(c)) continue;
            if (c.electricCharge > 0) {
                c.electricCharge = 0;
                c.electricChargeCooldown = 16;
            }
            // reaction: GrayGoo + EMP pulse -> Flash
            if (Is(c, M::GrayGoo)) ChangeKeepingHeat(job, c, M::Flash, rnd);
            job.UpdatePixel(c);
        }
    }
    // The explosion comes after the pulse, so it acts on cells that have already lost their
    // charge.
    ExplodeHere(job, pixel, 20, Ids({M::Flash}), true, rnd);
}

void MoveRocket(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!job.CheckWeaponStreamPass()) return;
    // A clone of 0 means the rocket is still on the ground. The id stored there is both the launch
    // signal and the exhaust material.
    if (pixel.clone == 0) {
        if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
        const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        // The exhaust is learnt from the ground it rests on.
        if (below.isBorder == 1) pixel.clone = static_cast<uint16_t>(Id(M::Smoke));
        else if (below.clone != 0) pixel.clone = below.clone;
        else if (Is(below, M::Rocket)) MovePowder(job, pixel, rnd);
        else if (const int ground = job.MaterialOf(below).id;
                 !job.MaterialOf(pixel).behaviourIgnoreMap.Empty() && !job.MaterialOf(pixel).behaviourIgnoreMap.Contains(ground))
            pixel.clone = static_cast<uint16_t>(ground);
        // Renewed in each waiting step, so flight time is measured from the last step on the
        // ground.
        pixel.burnLifetime = pixel.lifeTime;
        return;
    }
    // The upward move leaves the exhaust in the vacated cell; the sideways step after it makes the
    // path wobble and leaves no trail.
    job.TryMove(pixel, pixel.x, pixel.y + 1, rnd, pixel.clone);
    const int side = rnd.NextFloat() < 0.5f ? -1 : 1;
    job.TryMove(pixel, pixel.x + side, pixel.y, rnd);
    // Both counters are widened to signed 64 bits first, so the difference cannot wrap.
    const int64_t flight = static_cast<int64_t>(pixel.lifeTime) - static_cast<int64_t>(pixel.burnLifetime);
    // From a flight of 21 the chance is 2.5% per step, about 40 further steps on average.
    if (flight >= 21 && rnd.NextFloat() < 0.025f) {
        job.DoExplosion(pixel.x, pixel.y, 10, Ids({M::Smoke}), rnd, false, pixel.materialId);
        SetSoundFlag(job, &SoundCheckContainer::hasRocket);
        // The cell is read back and then cleared, so neither the rocket nor anything the blast put
        // there remains in it.
        pixel = job.GetPixel(pixel.x, pixel.y);
        job.ClearPixel(pixel);
    }
}

void MoveAntibomb(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    int product = Id(M::Smoke);
    if (below.isBorder != 1) {
        // On empty space, gas or another antibomb it waits for firmer ground. The border is let
        // through above and gives a blast of smoke.
        if (below.hasValue == 0 || Is(below, M::Antibomb) || job.MaterialOf(below).state == PixelState::Gas) return;
        // The blast is made of what it landed on.
        product = job.MaterialOf(below).id;
    }
    job.DoExplosion(pixel.x, pixel.y, 8, Ids({static_cast<M>(product)}), rnd, true, pixel.materialId);
    // Takes over what the blast left here, so the old antibomb is not written back over it.
    pixel = job.GetPixel(pixel.x, pixel.y);
}

}  // namespace Tessark::Simulator::Kernels
