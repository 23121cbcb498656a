// Chemistry and special materials: black hole, hail, reactive metals, lime, thermite, colour
// cycling, rainbow and static, tin pest, fuse, the electric cloner, the Midas touch, random
// and strange matter. Offsets are grid offsets (up is y + 1) unless a comment says turned.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

// A read outside the grid is the border, which has a value, so hasValue alone tells.
bool IsFree(const Pixel& p) { return p.hasValue == 0; }
bool IsOccupied(const Pixel& p) { return p.hasValue != 0 && p.isBorder != 1; }

// The hue of colour sand and stained glass: one turn of the colour wheel every six seconds.
float TimeHue(float time) { return std::fmod(time * 60.0f, 360.0f) / 360.0f; }

}  // namespace

void MoveBlackHole(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    for (const int2 o : job.tables->DirectNeighborCord) {
        const int2 t = TurnedFrom(job, pixel, o.x, o.y);
        Pixel n = job.GetPixel(t.x, t.y);
        if (n.materialId == pixel.materialId || !IsOccupied(n)) continue;
        job.ClearPixel(n);
        job.UpdatePixel(n);
    }
}

void MoveHail(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    for (int i = 0; i < 3; ++i) {
        if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) continue;
        Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        // Hail piles up on hail.
        if (below.hasValue != 0 && below.materialId == Id(M::Hail)) return;
        if (IsOccupied(below)) {
            const PixelMaterial& m = job.MaterialOf(below);
            if (m.state == PixelState::Powder && rnd.NextFloat() > m.fortification) {
                // A powder with nothing to break into is simply crushed.
                if (!job.BreakPixel(below, rnd)) {
                    job.ClearPixel(below);
                    job.UpdatePixel(below);
                }
            }
        }
        job.ClearPixel(pixel);
        return;
    }
}

void MoveStainedGlass(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    if (pixel.lifeTime != 0) return;
    const Color32 c = PixelFactory::HSLToColor32(TimeHue(job.Time), 0.4f, 0.3f, 1.0f);
    pixel.SetColor(c.r, c.g, c.b);
}

void MoveMoltenStainedGlass(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    if (pixel.lifeTime != 0) return;
    const Color32 c = PixelFactory::HSLToColor32(TimeHue(job.Time), 0.4f, 0.6f, 1.0f);
    pixel.SetColor(c.r, c.g, c.b);
}

void MoveRainbow(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    // Frames since the scene started; kept in 64 bits so a long session (or a stray time)
    // cannot overflow the sum below.
    const float frames = std::floor(job.Time * 60.0f);
    const int64_t k = std::isfinite(frames) ? static_cast<int64_t>(std::clamp(frames, -4.0e18f, 4.0e18f)) : 0;
    // The angle stays single precision; only the cosines are taken in double.
    const int64_t phase = static_cast<int64_t>(pixel.x) + pixel.y + k;
    const float p = static_cast<float>(phase) * std::numbers::pi_v<float> / 90.0f;
    auto channel = [](float angle) {
        const double v = std::floor((1.0 - std::cos(static_cast<double>(angle))) * 127.0);
        return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
    };
    pixel.SetColor(channel(p), channel(p + 2.0943952f), channel(p + 4.1887903f));
}

void MoveStatic(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    for (const int2 o : job.tables->DirectNeighborCord) {
        const Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (IsOccupied(n) && n.materialId == Id(M::Rainbow)) {
            // reaction: Static + Rainbow -> Rainbow
            ChangeKeepingHeat(job, pixel, M::Rainbow, rnd);
            return;
        }
    }
    static constexpr uint8_t kGrey[3] = {255, 136, 0};
    const uint8_t v = kGrey[rnd.NextInt(3)];
    pixel.SetColor(v, v, v);
}

void MoveTin(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (!(pixel.temperature < 13.2f)) return;
    // reaction: Tin (cold) -> MetalScrap, tin pest
    if (static_cast<double>(rnd.NextFloat()) < 0.0005) ChangeKeepingHeat(job, pixel, M::MetalScrap, rnd);
}

void MoveSodium(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MovePowder(job, pixel, rnd);
    for (const int2 o : job.tables->DirectNeighborCord) {
        if (!IsFree(job.GetPixel(pixel.x + o.x, pixel.y + o.y))) continue;
        // reaction: Sodium + air -> nothing (it oxidises away)
        if (rnd.NextFloat() < 0.005f) {
            job.ClearPixel(pixel);
            return;
        }
    }
}

void MoveCalcium(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    for (const int2 o : job.tables->DirectNeighborCord) {
        if (!IsFree(job.GetPixel(pixel.x + o.x, pixel.y + o.y))) continue;
        if (rnd.NextFloat() < 0.005f) {
            // reaction: Calcium + air -> Quicklime
            ChangeKeepingHeat(job, pixel, M::Quicklime, rnd);
            return;
        }
    }
}

void MoveQuicklime(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const float t = pixel.temperature;
    bool coolAir = false;
    for (const int2 o : job.tables->DirectNeighborCord) {
        const int nx = pixel.x + o.x, ny = pixel.y + o.y;
        if (!IsFree(job.GetPixel(nx, ny))) continue;
        if (t < 200.0f) coolAir = true;
        // Glowing lime fills its free sides with light.
        if (t > 2400.0f) CreateAtWithTemperature(job, nx, ny, Id(M::Flash), t, rnd);
    }
    // reaction: Quicklime + cool air -> Limestone
    if (coolAir && rnd.NextFloat() < 0.05f) ChangeKeepingHeat(job, pixel, M::Limestone, rnd);
}

void MoveThermite(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.isBurning != 1) return;
    // reaction: Thermite (burning) -> MoltenThermite at 2200 degrees
    ChangeKeepingHeat(job, pixel, M::MoltenThermite, rnd);
    pixel.temperature = 2200.0f;
}

void MoveMoltenThermite(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveMolten(job, pixel, rnd);
    pixel.temperature += 1.0f;
}

void MoveColorSand(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MovePowder(job, pixel, rnd);
    if (pixel.lifeTime != 0) return;
    const Color32 c = PixelFactory::HSLToColor32(TimeHue(job.Time), 1.0f, 0.65f, 1.0f);
    pixel.SetColor(c.r, c.g, c.b, 255);
}

void MoveSodiumAcetate(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int ax = pixel.x, ay = pixel.y + 1;
    const bool aboveFree = IsFree(job.GetPixel(ax, ay));
    if (pixel.spoutElement > 0) {
        if (!aboveFree) return;
        // reaction: SodiumAcetate -> Foam pushed out above, one per step
        Pixel foam = job.pixelFactory.CreatePixel(ax, ay, M::Foam, rnd);
        foam.spoutElement = pixel.spoutElement;
        job.UpdatePixel(foam);
        pixel.spoutElement = static_cast<int16_t>(pixel.spoutElement - 1);
        return;
    }
    if (rnd.NextFloat() < 0.25f && aboveFree) CreateAt(job, ax, ay, M::Foam, rnd);
}

void MovePointer(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    if (pixel.lifeTime > 0) job.ClearPixel(pixel);
}

void MoveEcloner(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom&) {
    // Only a cloner that has already learnt something relearns from its neighbours.
    if (pixel.clone == 0) return;
    const PixelMaterial& own = job.MaterialOf(pixel);
    for (const int2 o : job.tables->DirectNeighborCord) {
        const Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (!IsOccupied(n)) continue;
        pixel.temperature = n.temperature;
        if (n.clone != 0) {
            pixel.clone = n.clone;
            return;
        }
        if (n.materialId == pixel.materialId) continue;
        if (own.behaviourIgnoreMap.Contains(n.materialId) && n.materialId != Id(M::Fuse)) continue;
        pixel.clone = static_cast<uint16_t>(n.materialId);
        return;
    }
}

void MoveFuse(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.electricCharge > 0) pixel.attributeValue = 1;
    if (pixel.attributeValue == 1 && pixel.electricCharge < 0.999f) {
        // reaction: Fuse (lit, charge fading) -> Flash
        ChangeKeepingHeat(job, pixel, M::Flash, rnd);
        pixel.electricCharge = 0;
    }
}

void MoveMidasTouch(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveLiquid(job, pixel, rnd);
    const PixelMaterial& midas = job.MaterialOf(pixel);
    const int x = pixel.x, y = pixel.y;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 3; ++j) {
            Pixel c = job.GetPixel(x + i, y + j);
            if (!IsOccupied(c) || c.materialId == pixel.materialId) continue;
            if (midas.FindReaction(c.materialId) >= 0) continue;
            const PixelMaterial& m = job.MaterialOf(c);
            const float f = rnd.NextFloat();
            const float resist = std::isnan(m.fortification) ? 0.25f : std::max(m.fortification, 0.25f);
            if (f < resist) continue;
            // reaction: MidasTouch + anything -> SprayPaint (gas), MoltenGold or MidasTouch (liquid), GoldCoin or Gold
            if (m.state == PixelState::Gas) {
                job.ChangePixel(c, Id(M::SprayPaint), true, rnd);
                static constexpr Color32 kGold[2] = {{255, 223, 94, 255}, {255, 230, 130, 255}};
                const Color32 g = PixelFactory::GetColor(std::span<const Color32>(kGold), rnd);
                c.SetColor(g.r, g.g, g.b);
                job.UpdatePixel(c);
            } else if (m.state == PixelState::Liquid) {
                job.ChangePixel(c, Id(c.temperature > 500.0f ? M::MoltenGold : M::MidasTouch), true, rnd);
            } else {
                job.ChangePixel(c, Id(m.IsMovable() ? M::GoldCoin : M::Gold), true, rnd);
            }
        }
    }
}

void MoveRandom(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    job.ChangePixel(pixel, PixelFactory::GetRandomMaterialId(rnd), false, rnd);
}

void MoveStrangeMatter(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const PixelMaterial& strange = job.MaterialOf(pixel);
    for (const int2 o : job.tables->DirectNeighborCord) {
        Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        const float f = rnd.NextFloat();
        const bool vertical = o.x == 0;
        if ((vertical && f >= 0.05f) || n.hasValue == 0) continue;
        // The border reads as material 0 with a value; swapping with it would write the
        // border record into the grid and drop this cell outside it.
        if (n.isBorder == 1) continue;
        if (!strange.behaviourIgnoreMap.Contains(n.materialId) || !(job.MaterialOf(n).fortification < 1.0f)) continue;
        if (vertical) {
            job.SwapPixel(pixel, n);
        } else {
            // reaction: StrangeMatter + listed material -> StrangeMatter
            job.ChangePixel(n, Id(M::StrangeMatter), true, rnd);
        }
    }

    PickList list{{0, -1}, {1, -1}, {-1, -1}};
    static constexpr int2 kRare[5] = {{-1, 0}, {1, 0}, {0, 1}, {-1, 1}, {1, 1}};
    for (const int2 o : kRare)
        if (rnd.NextFloat() < 0.1f) list.Add(o);
    WorkPickListUnturned(job, pixel, list, rnd);
}

void MoveCement(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    MoveLiquid(job, pixel, rnd);
    // reaction: Cement (set) -> Concrete
    if (pixel.lifeTime > 100 && rnd.NextFloat() < 0.1f) ChangeKeepingHeat(job, pixel, M::Concrete, rnd);
}

void MoveSensor(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}
void ReleaseMoist(PixelWorldSimulationJob&, Pixel&, SimRandom&) {}

}  // namespace Tessark::Simulator::Kernels
