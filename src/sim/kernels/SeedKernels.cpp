// Seeds, pollen, flowers, kelp, fungi and crops: mixed seeds pick a kind, pollen settles
// into seeds on soil, pistils open petals, kelp roots and grows through liquid, mushroom
// gills grow caps, pumpkin seeds grow a vine, a leaf and a pumpkin. Offsets are grid offsets.
#include <string>

#include "engine/Log.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

// A border cell fails this test even when it carries a value, so callers that must react to the
// border check isBorder themselves, as kelp rooting does.
bool Occupied(const Pixel& p) { return p.hasValue != 0 && p.isBorder == 0; }

bool IsLiquid(const PixelWorldSimulationJob& job, const Pixel& p) {
    return Occupied(p) && job.MaterialOf(p).state == PixelState::Liquid;
}

// A colour picked at most once per step and shared by everything made in that step.
struct SharedColor {
    // The value means nothing until drawn is true; the first cell made in the step picks it and
    // later ones reuse it.
    Color32 color{};
    bool drawn = false;
};

// The colour is set between creation and UpdatePixel because p is a local copy: a colour set after
// the write would not reach the grid.
Pixel CreateColored(PixelWorldSimulationJob& job, int x, int y, M id, Color32 color, SimRandom& rnd) {
    Pixel p = job.pixelFactory.CreatePixel(x, y, id, rnd);
    p.SetColor(color);
    job.UpdatePixel(p);
    return p;
}

// Turns a liquid cell into kelp of the given stage.
void GrowKelpInto(PixelWorldSimulationJob& job, Pixel& cell, uint8_t stage, SimRandom& rnd) {
    ChangeKeepingHeat(job, cell, M::Kelp, rnd);
    cell.growStep = stage;
    job.UpdatePixel(cell);
}

// The cap colour: hue 180 to 379 degrees around the wheel.
Color32 DrawCapColor(SimRandom& rnd) {
    // k runs from 0 to 199, so k = 179 gives hue 359 and k = 180 wraps to 0; hues 20 to 179 never
    // come up.
    const int k = rnd.NextInt(200);
    return PixelFactory::HSLToColor32(static_cast<float>((180 + k) % 360) / 360.0f, 0.54f, 0.52f, 1.0f);
}

}  // namespace

// reaction: Seeds -> one of the nine seed kinds
void MoveSeeds(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    ChangeKeepingHeat(job, pixel, PixelFactory::GetRandomSeedMaterial(rnd), rnd);
}

// On soil, pollen has a 0.5% chance per step to become a seed and the same chance to vanish. On
// other occupied cells the full 1% makes it vanish. A new seed still moves as powder in the same
// step, while cleared pollen returns early so that an emptied cell is not moved.
void MovePollen(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    if (rnd.NextFloat() < 0.01f && Occupied(below)) {
        if (rnd.NextFloat() < 0.5f && PixelFactory::IsSoil(below.materialId)) {
            // reaction: Pollen on soil -> its seed (FlowerSeed when unset)
            int seed = pixel.spoutElement;
            if (seed != 0 && !job.pixelFactory.HasMaterial(seed)) {
                // An unknown seed id would be clamped into some other material.
                Engine::Log::Error("Pollen seed material " + std::to_string(seed) +
                                   " is not in the material table; it becomes a flower seed");
                seed = 0;
            }
            ChangeKeepingHeat(job, pixel, seed == 0 ? Id(M::FlowerSeed) : seed, rnd);
        } else {
            job.ClearPixel(pixel);
            return;
        }
    }
    MovePowder(job, pixel, rnd);
}

void MovePistil(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // The colour is drawn at the first empty neighbour, so a pistil with no free side uses no
    // random numbers. Petals opened in one step match; one regrown in a later step gets a new hue.
    // Lightness lies between 25/360 and 96/360, about 0.07 to 0.27.
    SharedColor petal;
    for (const int2 o : job.tables->DirectNeighborCord) {
        const Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (n.hasValue != 0) continue;
        if (!petal.drawn) {
            const float hue = rnd.NextFloat();
            const float f2 = rnd.NextFloat();
            petal.color = PixelFactory::HSLToColor32(hue, 1.0f, (f2 * 71.0f + 25.0f) / 360.0f, 1.0f);
            petal.drawn = true;
        }
        CreateColored(job, n.x, n.y, M::Petal, petal.color, rnd);
    }
}

// growStep is the life stage: 0 is loose kelp looking for a hold, 1 is rooted and spreads, and
// other values, such as the 2 given to side shoots, just sink now and then. Whatever its stage,
// kelp drops first when the cell below is empty.
void MoveKelp(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (job.IsEmpty(pixel.x, pixel.y - 1, false)) {
        job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
        return;
    }

    if (pixel.growStep == 1) {
        if (!(rnd.NextFloat() < 0.01f)) return;
        Pixel into = job.GetPixel(pixel.x, pixel.y - 1);
        // The cell above is considered only when the one below is not liquid, so a strand fills
        // downwards before it climbs. The new cell starts at stage 1 and goes on growing by
        // itself.
        if (!IsLiquid(job, into)) into = job.GetPixel(pixel.x, pixel.y + 1);
        if (!IsLiquid(job, into)) return;
        GrowKelpInto(job, into, 1, rnd);
        // One growth in ten also puts out a side shoot, about 0.1% per step. Its stage 2 keeps it
        // from spreading further.
        if (rnd.NextFloat() < 0.1f) {
            const int sideX = rnd.NextFloat() < 0.5f ? pixel.x - 1 : pixel.x + 1;
            Pixel side = job.GetPixel(sideX, pixel.y);
            if (IsLiquid(job, side)) GrowKelpInto(job, side, 2, rnd);
        }
    } else if (pixel.growStep == 0) {
        if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
        const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        // Kelp below is accepted by its stage alone, so a strand that has left stage 0 can hold
        // this one whatever IsNeedFood says about kelp.
        const bool roots = below.isBorder == 1 ||
                           (Occupied(below) && below.materialId == Id(M::Kelp) && below.growStep != 0) ||
                           (Occupied(below) && job.MaterialOf(below).state != PixelState::Liquid &&
                            !PixelFactory::IsNeedFood(below.materialId));
        if (roots) pixel.growStep = 1;
    } else {
        if (rnd.NextFloat() < 0.01f) job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
    }
}

void MoveMushroomGill(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    SharedColor cap;
    // Emptiness is tested before the chance is rolled, and the colour is drawn last, so blocked
    // cells use no random numbers. A free cell above fills in about 10 steps on average, a free
    // side cell in about 50.
    auto grow = [&](int x, int y, float chance) {
        if (job.GetPixel(x, y).hasValue != 0) return;
        if (!(rnd.NextFloat() < chance)) return;
        if (!cap.drawn) {
            cap.color = DrawCapColor(rnd);
            cap.drawn = true;
        }
        CreateColored(job, x, y, M::MushroomCap, cap.color, rnd);
    };
    grow(pixel.x, pixel.y + 1, 0.1f);
    grow(pixel.x - 1, pixel.y, 0.02f);
    grow(pixel.x + 1, pixel.y, 0.02f);
}

void MovePumpkin(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // The mark is set by the last stage of MovePumpkinSeed. Pumpkin cells created here are not
    // given it by this method, and the parent loses it below, so the fruit spreads once.
    if (pixel.attributeType != 1) return;
    if (!(rnd.NextFloat() < 0.01f)) return;
    // The fruit spreads away from the vine. With the seed at x = 10 and the pumpkin at 9, flipX is
    // 1 and the fruit covers columns 9 and 8.
    const int d = pixel.flipX == 1 ? -1 : 1;
    auto createIfEmpty = [&](int x, int y, M id) {
        if (job.GetPixel(x, y).hasValue == 0) CreateAt(job, x, y, id, rnd);
    };
    // The stalk, then the fruit grows to two by two on its spreading side.
    createIfEmpty(pixel.x, pixel.y + 1, M::Wood);
    createIfEmpty(pixel.x, pixel.y - 1, M::Pumpkin);
    createIfEmpty(pixel.x + d, pixel.y - 1, M::Pumpkin);
    createIfEmpty(pixel.x + d, pixel.y, M::Pumpkin);
    // Cleared even when some cells were blocked, so those gaps are not tried again.
    pixel.attributeType = 0;
}

void MovePumpkinSeed(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) return;
    if (!(rnd.NextFloat() < 0.01f)) return;

    switch (pixel.growStep) {
        case 0: {
            const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
            if (!Occupied(below) || !PixelFactory::IsSoil(below.materialId)) return;
            // The seed climbs one cell and leaves a vine behind. From y = 5 it moves to 6, so
            // pixel.y - 1 below is the old cell. If the way up is blocked, growStep stays 0 and a
            // later roll tries again.
            if (!job.TryMove(pixel, pixel.x, pixel.y + 1, rnd, Id(M::Vine))) return;
            Pixel vine = job.GetPixel(pixel.x, pixel.y - 1);
            if (!Occupied(vine) || vine.materialId != Id(M::Vine)) return;
            vine.isDead = 1;
            job.UpdatePixel(vine);
            pixel.growStep = 1;
            return;
        }
        case 1:
            if (job.GetPixel(pixel.x, pixel.y + 1).hasValue == 0) CreateAt(job, pixel.x, pixel.y + 1, M::Plant, rnd);
            pixel.growStep = 2;
            return;
        case 2: {
            const bool leftFirst = rnd.NextFloat() < 0.5f;
            int sideX = leftFirst ? pixel.x - 1 : pixel.x + 1;
            // The other side is tried when the first is taken. With both taken no pumpkin is made,
            // yet the seed still turns into vine and its growth ends.
            if (!job.IsEmpty(sideX, pixel.y, false)) sideX = leftFirst ? pixel.x + 1 : pixel.x - 1;
            if (job.IsEmpty(sideX, pixel.y, false)) {
                Pixel pumpkin = job.pixelFactory.CreatePixel(sideX, pixel.y, M::Pumpkin, rnd);
                pumpkin.attributeType = 1;
                pumpkin.flipX = sideX < pixel.x ? 1 : 0;
                job.UpdatePixel(pumpkin);
            }
            ChangeKeepingHeat(job, pixel, M::Vine, rnd);
            pixel.isDead = 1;
            return;
        }
        default: return;
    }
}

}  // namespace Tessark::Simulator::Kernels
