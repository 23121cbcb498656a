// Absorbers and food: cloth, rice and sponge soak up the liquids they react with and dry out
// as steam when hot; cooked meat drips grease, nut meat sprouts under soil, skin sweats or
// grows hair. Neighbours are grid offsets in the job's direct-neighbour order.
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

bool Occupied(const Pixel& p) { return p.hasValue != 0 && p.isBorder == 0; }

// The soaker's reaction with a neighbour's material, or nullptr.
const ReactionInfo* ReactionWith(const PixelMaterial& soaker, int targetId) {
    const int k = soaker.FindReaction(targetId);
    return k >= 0 ? &soaker.reactions[static_cast<size_t>(k)] : nullptr;
}

// A reaction that leaves nothing of the partner behind (or leaves it as it is) is what
// soaking stands for; so is one gated by a minimum temperature.
bool SoaksUp(const ReactionInfo& r, int neighbourId) {
    const int elem2 = Id(r.elem2);
    return elem2 == 0 || elem2 == neighbourId || r.conditionTempMin == 1;
}

// Shares moisture with soakers of its kind, soaks up liquids it reacts with up to `limit`
// with chance `rate` each, and when hotter than 100 degrees lets moisture off as steam.
void Absorb(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd, int limit, float rate) {
    const PixelMaterial& own = job.MaterialOf(pixel);
    for (const int2 o : job.tables->DirectNeighborCord) {
        Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (Occupied(n) && n.materialId == pixel.materialId) {
            const uint16_t shared = static_cast<uint16_t>((pixel.moist + n.moist) / 2);
            pixel.moist = shared;
            n.moist = shared;
            job.UpdatePixel(n);
        } else if (Occupied(n)) {
            const ReactionInfo* r = ReactionWith(own, n.materialId);
            if (r == nullptr || !SoaksUp(*r, n.materialId) || pixel.moist >= limit) continue;
            if (rnd.NextFloat() < rate) {
                job.ClearPixel(n);
                job.UpdatePixel(n);
                pixel.moist = static_cast<uint16_t>(pixel.moist + 1);
            }
        } else if (n.hasValue == 0) {
            if (pixel.moist == 0 || !(pixel.temperature > 100.0f)) continue;
            if (rnd.NextFloat() < 0.1f) {
                CreateAt(job, n.x, n.y, M::Steam, rnd);
                pixel.moist = static_cast<uint16_t>(pixel.moist - 1);
            }
        }
    }
}

}  // namespace

void MoveCloth(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { Absorb(job, pixel, rnd, 1, 0.01f); }

void MoveRice(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.temperature < 65.0f) Absorb(job, pixel, rnd, 1, 0.01f);
}

void MoveSponge(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // Dust clogs a sponge for good.
    if (pixel.attributeType == 1) return;
    Absorb(job, pixel, rnd, 100, 0.1f);

    const PixelMaterial& own = job.MaterialOf(pixel);
    for (const int2 o : job.tables->DirectNeighborCord) {
        Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (!Occupied(n)) continue;
        const ReactionInfo* r = ReactionWith(own, n.materialId);
        if (r != nullptr && (Id(r->elem2) == 0 || Id(r->elem2) == n.materialId)) continue;
        if (n.materialId == Id(M::Dust)) {
            pixel.attributeType = 1;
            job.ClearPixel(n);
            job.UpdatePixel(n);
            break;
        }
        // Light liquids are taken in without counting towards the moisture.
        const PixelMaterial& k = job.MaterialOf(n);
        if (k.state == PixelState::Liquid && k.density < 2500.0f) {
            job.ClearPixel(n);
            job.UpdatePixel(n);
        }
    }
}

void MoveCookedMeat(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!(pixel.temperature > 150.0f)) return;
    // reaction: CookedMeat above 150 degrees -> Grease
    // The meat renders into grease only where the grease can drip away.
    if (rnd.NextFloat() < 0.0025f && job.GetPixel(pixel.x, pixel.y - 1).hasValue == 0)
        ChangeKeepingHeat(job, pixel, M::Grease, rnd);
}

void MoveNutMeat(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MovePowder(job, pixel, rnd);
    if (pixel.hasValue == 0) return;

    Pixel above = job.GetPixel(pixel.x, pixel.y + 1);
    const float f = rnd.NextFloat();
    if (!(f < 0.005f && Occupied(above) && PixelFactory::IsSoil(above.materialId))) return;

    // reaction: NutMeat under soil -> Nut beside it + Fiber left behind
    // Sprout: a nut beside it in the soil, and a fibre shoot where the nut meat was.
    const int sideX = rnd.NextFloat() < 0.5f ? pixel.x - 1 : pixel.x + 1;
    Pixel side = job.GetPixel(sideX, pixel.y);
    if (Occupied(side) && PixelFactory::IsSoil(side.materialId)) ChangeKeepingHeat(job, side, M::Nut, rnd);

    job.ClearPixel(above);
    job.UpdatePixel(above);
    job.TryMove(pixel, pixel.x, pixel.y + 1, rnd, Id(M::Fiber));
}

void MoveSkin(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const float t = pixel.temperature;
    if (t > 40.0f || t < 10.0f) {
        if (rnd.NextFloat() < 0.005f) {
            for (const int2 o : job.tables->DirectNeighborCord) {
                const Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
                if (n.hasValue != 0) continue;
                if (t > 40.0f) {
                    CreateAt(job, n.x, n.y, M::SaltWater, rnd);
                    pixel.temperature -= 20.0f;
                } else {
                    CreateAt(job, n.x, n.y, M::Hair, rnd);
                    pixel.temperature += 20.0f;
                }
                break;
            }
        }
    }
    // Warms itself towards body heat; reads the temperature after any sweating.
    if (pixel.temperature < 36.0f && rnd.NextFloat() < 0.1f) pixel.temperature += 1.0f;
}

}  // namespace Tessark::Simulator::Kernels
