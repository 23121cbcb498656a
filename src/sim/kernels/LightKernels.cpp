// Light, liquid light, lasers, flashes, the heat, freeze, destruction and god rays with the
// blessing and the immolation they leave, and the sun. Offsets here are grid offsets (up is
// y + 1); the rays strike towards row 0 whatever the gravity.
#include <algorithm>
#include <cmath>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

bool IsEmptyCell(const Pixel& p) { return p.hasValue == 0 && p.isBorder != 1; }
bool Is(const Pixel& p, M id) { return p.materialId == Id(id); }

// Warms or cools a cell in place and writes it unless its phase changed (which writes it).
void AddHeat(PixelWorldSimulationJob& job, Pixel& cell, float delta, SimRandom& rnd) {
    cell.temperature += delta;
    if (!job.CheckAggregateState(cell, rnd)) job.UpdatePixel(cell);
}

// A light that bounces off matter it does not react with takes on 75 % of its colour.
void ReflectionTint(PixelWorldSimulationJob& job, Pixel& light, const Pixel& hit) {
    if (hit.hasValue == 0 || hit.isBorder == 1) return;
    if (job.MaterialOf(light).FindReaction(hit.materialId) >= 0) return;
    const Color32 c = PixelWorldSimulationJob::LerpColor(PixelWorldSimulationJob::GetWhiteColor32(), hit.GetColor(), 0.75f);
    light.SetColor(c.r, c.g, c.b, 255);
}

void ReflectionTintFrom(PixelWorldSimulationJob& job, Pixel& light, int x, int y) {
    ReflectionTint(job, light, job.GetPixel(x, y));
}

// One axis of a light particle: motion 1 steps +1, any other value -1. A blocked step warms
// what it hits by one degree, tints the light and reverses the motion.
void LightAxis(PixelWorldSimulationJob& job, Pixel& pixel, uint8_t& motion, int ax, int ay, SimRandom& rnd) {
    const int s = motion == 1 ? 1 : -1;
    const int tx = pixel.x + ax * s, ty = pixel.y + ay * s;
    if (job.TryMove(pixel, tx, ty, rnd)) return;
    Pixel target = job.GetPixel(tx, ty);
    if (target.hasValue != 0 && target.isBorder != 1 && job.MaterialOf(target).isHeatConceal == 0)
        AddHeat(job, target, 1.0f, rnd);
    ReflectionTint(job, pixel, target);
    motion = motion == 1 ? 2 : 1;
}

// One of the four straight rays; the god ray has its own walk below.
enum class Ray { Heat, Freeze, Destruction };

struct RayMark {
    Color32 colour;
    float temperature;
    M bottom;
};

RayMark MarkOf(Ray ray) {
    switch (ray) {
        case Ray::Heat: return {{255, 0, 0, 255}, 3500.0f, M::Smoke};
        case Ray::Freeze: return {{0, 255, 255, 255}, -100.0f, M::ColdFire};
        case Ray::Destruction: return {{255, 0, 137, 255}, 3500.0f, M::Smoke};
    }
    return {{255, 0, 0, 255}, 3500.0f, M::Smoke};
}

// A flash of fade length distance / 8 in an empty cell the ray crosses.
Pixel CreateFlash(PixelWorldSimulationJob& job, int x, int y, int distance, SimRandom& rnd) {
    Pixel flash = job.pixelFactory.CreatePixel(x, y, M::Flash, rnd);
    flash.attributeValue = static_cast<int16_t>(distance / 8);
    return flash;
}

// Strikes down the ray's own column from its own row. A ray that is not a gas meets its own
// cell first and stops there.
void StrikeDown(PixelWorldSimulationJob& job, Pixel& pixel, Ray ray, SimRandom& rnd) {
    const RayMark mark = MarkOf(ray);
    const int x = pixel.x;
    for (int row = pixel.y; row >= 0; --row) {
        Pixel c = job.GetPixel(x, row);
        if (c.isBorder == 1) continue;
        if (c.hasValue == 0) {
            if (row == 0) {
                CreateAt(job, x, row, mark.bottom, rnd);
                break;
            }
            if (rnd.NextFloat() <= 0.05f) {
                Pixel flash = CreateFlash(job, x, row, pixel.y - row, rnd);
                flash.SetColor(mark.colour.r, mark.colour.g, mark.colour.b);
                flash.temperature = mark.temperature;
                job.UpdatePixel(flash);
            }
            continue;
        }
        const PixelMaterial& m = job.MaterialOf(c);
        if (m.state == PixelState::Gas) continue;
        if (ray == Ray::Heat) {
            if (Is(c, M::HeatRay)) {
                c.temperature = 3500.0f;
                job.UpdatePixel(c);
            } else {
                AddHeat(job, c, 100.0f, rnd);
            }
            break;
        }
        if (ray == Ray::Freeze) {
            if (job.IsEmpty(x, row + 1, false)) CreateAt(job, x, row + 1, M::ColdFire, rnd);
            if (Is(c, M::FreezeRay)) {
                c.temperature = -100.0f;
                job.UpdatePixel(c);
            } else {
                AddHeat(job, c, -25.0f, rnd);
            }
            break;
        }
        // Destruction: immolation is passed like a gas; anything else starts to immolate in
        // its own colour.
        if (Is(c, M::Immolation)) continue;
        if (Is(c, M::DestructionRay)) {
            c.temperature = 3500.0f;
            job.UpdatePixel(c);
        } else {
            const Color32 own = c.GetColor();
            // reaction: any matter + DestructionRay -> Immolation
            ChangeKeepingHeat(job, c, M::Immolation, rnd);
            c.SetColor(own.r, own.g, own.b);
            job.UpdatePixel(c);
        }
        break;
    }
    job.ClearPixel(pixel);
}

// Sun colour and the chance of a light per empty neighbour, by temperature.
struct SunLight {
    uint8_t r, g, b;
    float chance;
};

SunLight SunLightFor(const Pixel& sun) {
    const float t = sun.temperature;
    if (sun.attributeValue == 1) return {253, 140, 3, t < 1500.0f ? 0.0f : 0.01f};
    if (t < 1500.0f) return {122, 78, 67, 0.0f};
    if (t < 3600.0f) return {255, 189, 189, 0.015f};
    if (t < 5000.0f) return {255, 213, 189, 0.025f};
    if (t < 7000.0f) return {255, 255, 189, 0.05f};
    if (t < 11000.0f) return {247, 255, 245, 0.1f};
    if (t < 28000.0f) return {189, 224, 255, 0.2f};
    return {0, 0, 0, 0.0f};
}

}  // namespace

void MoveLight(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (rnd.NextFloat() < 0.02f) {
        job.ClearPixel(pixel);
        return;
    }
    if (pixel.attributeType == 0) {
        pixel.attributeType = 1;
        // Motion per axis: 1 = +1, 2 = -1, 0 = none; a light that would stand still gets one axis.
        pixel.flipX = rnd.NextFloat() < 0.5f ? 1 : (rnd.NextFloat() < 0.5f ? 2 : 0);
        pixel.flipY = rnd.NextFloat() < 0.5f ? 1 : (rnd.NextFloat() < 0.5f ? 2 : 0);
        if (pixel.flipX == 0 && pixel.flipY == 0) {
            const float f1 = rnd.NextFloat();
            const float f2 = rnd.NextFloat();
            const uint8_t v = f2 < 0.5f ? 1 : 2;
            if (f1 < 0.5f) pixel.flipX = v;
            else pixel.flipY = v;
        }
    }
    if (pixel.flipX != 0) LightAxis(job, pixel, pixel.flipX, 1, 0, rnd);
    if (pixel.flipY != 0) LightAxis(job, pixel, pixel.flipY, 0, 1, rnd);
}

void MoveLiquidLight(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (rnd.NextFloat() < 0.0002f) {
        job.ClearPixel(pixel);
        return;
    }
    if (pixel.lifeTime == 0) pixel.flipX = rnd.NextFloat() >= 0.5f ? 1 : 0;
    if (rnd.NextFloat() < 0.333f) job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
    if (job.IsEmpty(pixel.x, pixel.y - 1, false)) return;

    // flipX is the sideways heading: 1 towards -x, 0 towards +x.
    const int t = pixel.flipX == 1 ? pixel.x - 1 : pixel.x + 1;
    const int y = pixel.y;
    if (rnd.NextFloat() < 0.5f) {
        if (job.TryMove(pixel, t, y, rnd)) return;
        ReflectionTintFrom(job, pixel, t, y);
        pixel.flipX ^= 1;
        if (job.TryMove(pixel, t, y - 1, rnd)) return;
        ReflectionTintFrom(job, pixel, t, y - 1);
    } else {
        if (job.TryMove(pixel, t, y - 1, rnd)) return;
        ReflectionTintFrom(job, pixel, t, y - 1);
        if (job.TryMove(pixel, t, y, rnd)) return;
        pixel.flipX ^= 1;
        ReflectionTintFrom(job, pixel, t, y);
    }
}

void MoveLaser(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (rnd.NextFloat() < 0.0025f) {
        job.ClearPixel(pixel);
        return;
    }
    MoveBounce(job, pixel, rnd);
}

void MoveFlash(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int v = pixel.attributeValue;
    bool kept = false;
    if (v >= 1) {
        // Past its fade length a flash lingers with a chance that grows with v mod 5.
        kept = pixel.lifeTime <= v || rnd.NextFloat() >= 1.0f - static_cast<float>(v % 5) / 5.0f;
    }
    const float f = rnd.NextFloat();
    if ((!kept && f < 0.75f) || pixel.a <= 12) job.ClearPixel(pixel);
    if (pixel.attributeValue >= 1) {
        const float left = std::clamp(1.0f - static_cast<float>(pixel.lifeTime) / static_cast<float>(pixel.attributeValue), 0.0f, 1.0f);
        pixel.a = static_cast<uint8_t>(std::floor(255.0f * left));
    }
}

void MoveHeatRay(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { StrikeDown(job, pixel, Ray::Heat, rnd); }

void MoveFreezeRay(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { StrikeDown(job, pixel, Ray::Freeze, rnd); }

void MoveDestructionRay(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    StrikeDown(job, pixel, Ray::Destruction, rnd);
}

void MoveGodRay(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int x = pixel.x;
    // Starts below itself and goes through all matter, blessing it, until another god ray.
    for (int row = pixel.y - 1; row >= 0; --row) {
        Pixel c = job.GetPixel(x, row);
        if (c.isBorder == 1) continue;
        if (c.hasValue == 0) {
            if (row == 0) {
                CreateAt(job, x, row, M::Bless, rnd);
                break;
            }
            if (rnd.NextFloat() <= 0.1f) job.UpdatePixel(CreateFlash(job, x, row, pixel.y - row, rnd));
            continue;
        }
        if (Is(c, M::Flash)) continue;
        if (Is(c, M::GodRay)) break;
        if (job.MaterialOf(c).state != PixelState::Gas && job.IsEmpty(x, row + 1, false))
            CreateAt(job, x, row + 1, M::Bless, rnd);
        if (rnd.NextFloat() >= 0.1f) Bless(job, c, rnd);
    }
    job.ClearPixel(pixel);
}

void Bless(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (job.MaterialOf(pixel).behaviourIgnoreMap.Contains(pixel.materialId)) return;
    if (pixel.isBurning == 1 && job.MaterialOf(pixel).isNatureBurn == 0) {
        pixel.isBurning = 0;
        pixel.burnLifetime = 0;
    }
    if (pixel.temperature > 100.0f) {
        pixel.temperature = (pixel.temperature + 100.0f) / 2.0f;
        if (!job.CheckAggregateState(pixel, rnd)) job.UpdatePixel(pixel);
        if (pixel.hasValue == 0) return;
    }
    if (pixel.electricCharge > 0) {
        pixel.electricCharge = 0;
        pixel.electricChargeCooldown = 16;
    }
    // A material that reacts with itself is purified into that reaction's partner product.
    const PixelMaterial& m = job.MaterialOf(pixel);
    const int self = m.FindReaction(pixel.materialId);
    if (self >= 0 && rnd.NextFloat() < 0.25f) {
        const int product = Id(m.reactions[static_cast<size_t>(self)].elem2);
        if (product == Id(M::Empty)) job.ClearPixel(pixel);
        else if (product != pixel.materialId) pixel = job.pixelFactory.CreatePixel(pixel.x, pixel.y, product, rnd);
    }
    job.UpdatePixel(pixel);
}

void MoveImmolation(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const PixelMaterial& own = job.MaterialOf(pixel);
    if (pixel.lifeTime >= 11) {
        for (const int2 o : job.tables->DirectNeighborCord) {
            Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
            if (n.hasValue == 0 || n.isBorder == 1 || Is(n, M::Immolation)) continue;
            if (job.MaterialOf(n).state == PixelState::Gas || own.behaviourIgnoreMap.Contains(n.materialId)) continue;
            const Color32 c = n.GetColor();
            // reaction: any matter + Immolation -> Immolation
            ChangeKeepingHeat(job, n, M::Immolation, rnd);
            n.SetColor(c.r, c.g, c.b);
            n.lifeTime = 10;
            job.UpdatePixel(n);
        }
    }
    if (rnd.NextFloat() < 0.9f) pixel.burnLifetime = static_cast<int32_t>(static_cast<uint32_t>(pixel.burnLifetime) + 1u);
    const float b = std::min(static_cast<float>(pixel.burnLifetime) / 120.0f, 1.0f);
    pixel.temperature = 100.0f + 3000.0f * b;
    if (b >= 1.0f) {
        const int x = pixel.x, y = pixel.y;
        job.ClearPixel(pixel);
        job.UpdatePixel(pixel);
        job.DoExplosion(x, y, 8, SmallIdList{Id(M::FwEmber)}, rnd, true, Id(M::Immolation));
        return;
    }
    const Color32 target = b <= 0.925f ? PixelFactory::HSLToColor32(0.025f, 1.0f, 0.46f, 1.0f)
                                       : PixelFactory::HSLToColor32(0.15277778f, 1.0f, 0.95f, 1.0f);
    auto toward = [b](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(static_cast<int>(static_cast<float>(from) + b * static_cast<float>(to - from)));
    };
    pixel.SetColor(toward(pixel.r, target.r), toward(pixel.g, target.g), toward(pixel.b, target.b));
}

void MoveSun(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const SunLight light = SunLightFor(pixel);
    pixel.SetColor(light.r, light.g, light.b);
    for (const int2 o : job.tables->DirectNeighborCord) {
        Pixel n = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (IsEmptyCell(n)) {
            if (rnd.NextFloat() <= light.chance) {
                Pixel made = job.pixelFactory.CreatePixel(n.x, n.y, M::Light, rnd);
                made.SetColor(light.r, light.g, light.b);
                job.UpdatePixel(made);
            }
            continue;
        }
        if (n.isBorder == 1 || !Is(n, M::Sun)) continue;
        // Touching suns share the special colour and even out their temperatures.
        if (pixel.attributeValue == 1) n.attributeValue = 1;
        if (n.temperature != pixel.temperature) {
            const float mean = (pixel.temperature + n.temperature) * 0.5f;
            pixel.temperature = mean;
            n.temperature = mean;
        }
        job.UpdatePixel(n);
    }
}

}  // namespace Tessark::Simulator::Kernels
