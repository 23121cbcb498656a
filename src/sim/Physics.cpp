// Generic physics of the simulation job: phase change, heat exchange, burning, electricity,
// spouts, explosions and breaking. Every operation draws from the job's generator in a
// fixed order, because that order is part of the step's result.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <span>
#include <string>

#include "engine/Log.h"

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;

// A band is 16 cells wide; a reach beyond 15 could touch a band that runs at the same time.
constexpr int kBandReach = 15;

// An entry of a result list: the only one without a draw, else I(length).
int PickResult(std::span<const int16_t> list, SimRandom& rnd) {
    if (list.size() == 1) return list[0];
    return list[static_cast<size_t>(rnd.NextInt(static_cast<int>(list.size())))];
}

void LogOnce(std::atomic<bool>& logged, const std::string& message) {
    if (!logged.exchange(true, std::memory_order_relaxed)) Engine::Log::Error(message);
}

std::atomic<bool> g_spoutElementLogged{false};

}  // namespace

bool PixelWorldSimulationJob::ChangePhase(Pixel& pixel, SimRandom& rnd) {
    const PixelMaterial& m = MaterialOf(pixel);
    const float t = pixel.temperature;
    int result = -1;
    if (m.hasHotState == 1 && t > m.upperAggregateTemperature) {
        const auto list = pixelFactory.HotStateResults(m.id);
        if (!list.empty()) result = PickResult(list, rnd);
    }
    // Crossing both thresholds takes the cold result.
    if (m.hasColdState == 1 && t < m.belowAggregateTemperature) {
        const auto list = pixelFactory.ColdStateResults(m.id);
        if (!list.empty()) result = PickResult(list, rnd);
    }
    if (result < 0) return false;
    if (result == Id(M::Empty)) {
        ClearPixel(pixel);
    } else {
        pixel = pixelFactory.CreatePixel(pixel.x, pixel.y, result, rnd);
        pixel.temperature = t;
    }
    UpdatePixel(pixel);
    return true;
}

void PixelWorldSimulationJob::DoHeatTransmit(Pixel& pixel, SimRandom& rnd) {
    const HotMaterial* own = &pixelFactory.Hot(pixel.materialId);
    const std::array<int2, 2>& neighbours = tables->TurnedSimpleNeighbors[static_cast<size_t>(angleShift & 7)];
    // Nothing to exchange with either neighbour changes nothing.
    const float t = pixel.temperature;
    const uint32_t bits = std::bit_cast<uint32_t>(t);
    auto nothingWith = [&](int2 d) {
        const int x = pixel.x + d.x, y = pixel.y + d.y;
        return !InBounds(x, y) || SameHeat(Buffer[ToFlatIndex(x, y)], pixel.materialId, t, bits);
    };
    if (KeepsHeat(t, *own) && nothingWith(neighbours[0]) && nothingWith(neighbours[1])) return;
    for (const int2 d : neighbours) {
        const int x = pixel.x + d.x, y = pixel.y + d.y;
        // Outside the grid is the border, which keeps its heat.
        if (!InBounds(x, y)) continue;
        Pixel& stored = Buffer[ToFlatIndex(x, y)];
        if (stored.hasValue == 0 || stored.isBorder == 1) continue;
        const HotMaterial& other = pixelFactory.Hot(stored.materialId);
        if (other.isHeatConceal != 0) continue;
        const float mean = (pixel.temperature + stored.temperature) * 0.5f;
        const bool neighbourWarmed = std::bit_cast<uint32_t>(mean) != std::bit_cast<uint32_t>(stored.temperature);
        pixel.temperature = mean;
        // The working copy is written back whole when its step ends, and nothing reads its
        // slot before then; a neighbour whose temperature did not change is already stored
        // as it is. Skipping those writes changes no cell.
        if (own->MayChangePhase(mean)) {
            ChangePhase(pixel, rnd);
            own = &pixelFactory.Hot(pixel.materialId);
        }
        // A neighbour that keeps its phase needs only its temperature written.
        if (stored.x == x && stored.y == y && !other.MayChangePhase(mean)) {
            if (neighbourWarmed) stored.temperature = mean;
            continue;
        }
        Pixel n = stored;
        n.temperature = mean;
        if (!CheckAggregateState(n, rnd) && neighbourWarmed) UpdatePixel(n);
    }
}

void PixelWorldSimulationJob::DoBurning(Pixel& pixel, SimRandom& rnd) {
    if (pixel.isBurning != 1) return;
    pixel.temperature += 1.0f;

    const float flame = rnd.NextFloat();
    if (flame < 0.33f) pixel.SetColor(255, 0, 0);
    else if (flame < 0.66f) pixel.SetColor(255, 255, 0);
    else pixel.SetColor(255, 150, 0);

    const PixelMaterial& own = MaterialOf(pixel);
    for (const int2 o : tables->DirectNeighborCord) {
        const int2 at = Kernels::TurnedFrom(*this, pixel, o.x, o.y);
        Pixel n = GetPixel(at.x, at.y);
        const PixelMaterial& k = MaterialOf(n);
        if (n.isBurning != 1 && n.hasValue != 0 && n.isBorder != 1 && k.isFlammable == 1) {
            if (rnd.NextFloat() < k.flameSensitivity) {
                n.isBurning = 1;
                UpdatePixel(n);
            }
        }
        // A fire that touches an extinguisher goes out before it can burn out.
        if (k.canExtinguishFire == 1 && own.isNatureBurn == 0) {
            pixel.isBurning = 0;
            pixel.burnLifetime = 0;
            const Color32 c = pixelFactory.GetColor(pixel.materialId, rnd);
            pixel.SetColor(c.r, c.g, c.b);
            return;
        }
    }

    bool burntOut = false;
    if (pixel.burnLifetime > own.maxBurnTime && rnd.NextFloat() < 0.1f) {
        const float t = pixel.temperature;
        const auto list = pixelFactory.BurnStateResults(own.id);
        const int result = list.empty() ? Id(M::Fire) : list[static_cast<size_t>(rnd.NextInt(static_cast<int>(list.size())))];
        pixel = pixelFactory.CreatePixel(pixel.x, pixel.y, result, rnd);
        // A cell that burns out into nothing is gone; it neither warms nor burns on.
        if (pixel.hasValue == 0) {
            UpdatePixel(pixel);
            return;
        }
        pixel.temperature = (t + MaterialOf(pixel).startTemperature) * 0.5f;
        UpdatePixel(pixel);
        burntOut = true;
    }
    if (!burntOut) {
        if (rnd.NextFloat() < 0.1f && pixel.materialId != Id(M::Fire)) {
            const int2 up = Kernels::TurnedFrom(*this, pixel, 0, 1);
            if (IsEmpty(up.x, up.y, false))
                Kernels::CreateAtWithTemperature(*this, up.x, up.y, Id(M::Fire), pixel.temperature, rnd);
        }
    }

    pixel.burnLifetime = static_cast<int32_t>(static_cast<uint32_t>(pixel.burnLifetime) + 1u);
    if (!CheckAggregateState(pixel, rnd)) UpdatePixel(pixel);
}

void PixelWorldSimulationJob::DoElectric(Pixel& pixel, SimRandom& rnd) {
    if (!(pixel.electricCharge > 0)) {
        if (pixel.electricChargeCooldown > 0) pixel.electricChargeCooldown -= 1.0f;
        return;
    }
    // Charge passes along the grid, not along gravity.
    for (const int2 o : tables->DirectNeighborCord) {
        Pixel n = GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (n.hasValue == 0 || n.isBorder == 1) continue;
        const PixelMaterial& k = MaterialOf(n);
        const float c = k.electricConductivity;
        if (c <= 0) continue;
        if (rnd.NextFloat() < c && n.electricCharge <= 0 && n.electricChargeCooldown <= 0) {
            n.electricCharge = 1.0f;
            UpdatePixel(n);
        } else if (k.isHeatConceal == 0) {
            n.temperature += pixel.electricCharge * 0.25f;
            if (!CheckAggregateState(n, rnd)) UpdatePixel(n);
        }
    }
    pixel.electricCharge -= 0.25f;
    if (pixel.electricCharge <= 0) {
        const float cOwn = MaterialOf(pixel).electricConductivity;
        pixel.electricChargeCooldown = std::nearbyint((1.0f - cOwn) * 4.0f + 4.0f);
    }
}

void PixelWorldSimulationJob::DoSpout(Pixel& pixel, SimRandom& rnd) {
    const int e = pixel.spoutElement;
    if (e < 1) return;
    // A saved or painted cell may carry any 16-bit value; an unknown material emits nothing.
    if (!pixelFactory.HasMaterial(e)) {
        LogOnce(g_spoutElementLogged, "Spout element " + std::to_string(e) + " is not a material; the spout emits nothing");
        return;
    }
    const bool gas = pixelFactory.Material(e).state == PixelState::Gas;
    const int2 outlet = Kernels::TurnedFrom(*this, pixel, 0, gas ? 1 : -1);
    if (rnd.NextFloat() < 0.33f && IsEmpty(outlet.x, outlet.y, false)) Kernels::CreateAt(*this, outlet.x, outlet.y, e, rnd);
}

namespace {

// The two explosion forms differ only in these three points.
struct ExplosionForm {
    int lastRowOffset;   // the last row visited is y + range + lastRowOffset
    float spreadFactor;  // weight of the float draw in the power
    bool tryBreak;       // mid-power cells are broken first
};

constexpr ExplosionForm kGrowableForm{0, 0.66f, true};
constexpr ExplosionForm kFixedForm{-1, 1.0f, false};

void Explode(PixelWorldSimulationJob& job, int x, int y, int range, std::span<const int> biProduct, SimRandom& rnd,
             bool playSound, const ExplosionForm& form) {
    if (range > kBandReach && job.StreamPass != 0) return;
    const float scale = static_cast<float>(range) / 10.0f;
    auto pick = [&]() {
        if (biProduct.empty()) return Id(M::Fire);
        return biProduct[static_cast<size_t>(rnd.NextInt(static_cast<int>(biProduct.size())))];
    };
    auto settle = [&](Pixel& c) {
        if (!job.CheckAggregateState(c, rnd)) job.UpdatePixel(c);
    };
    for (int cx = x - range; cx <= x + range; ++cx) {
        for (int cy = y - range; cy <= y + range + form.lastRowOffset; ++cy) {
            if (!job.InBounds(cx, cy)) continue;
            const float f = rnd.NextFloat();
            const float dx = static_cast<float>(cx - x), dy = static_cast<float>(cy - y);
            const float d = std::sqrt(dx * dx + dy * dy);
            // A range of 0 would divide 0 by 0; such an explosion has no power.
            const float power = range == 0 ? 0.0f : scale * std::max(0.0f, 1.0f - (d / static_cast<float>(range) + form.spreadFactor * f));

            Pixel c = job.GetPixel(cx, cy);
            if (c.hasValue != 0 && c.isBorder != 1) {
                const float fort = job.MaterialOf(c).fortification;
                if (fort >= 1.0f) {
                    settle(c);
                    continue;
                }
                const float p = power * static_cast<float>(std::pow(static_cast<double>(1.0f - fort), static_cast<double>(fort)));
                if (p > 0.9f) {
                    job.ChangePixel(c, pick(), true, rnd);
                } else if (p > 0.25f) {
                    if (!form.tryBreak || !job.BreakPixel(c, rnd)) job.ChangePixel(c, pick(), true, rnd);
                } else {
                    c.temperature += scale * (p * static_cast<float>(range));
                    settle(c);
                }
            } else if (c.hasValue == 0) {
                if (power > 0.02f && power < 0.2f) Kernels::CreateAt(job, cx, cy, M::Smoke, rnd);
                else if (power > 0.2f) Kernels::CreateAt(job, cx, cy, pick(), rnd);
            }
        }
    }
    if (range >= 6 && playSound) Kernels::SetSoundFlag(job, &SoundCheckContainer::hasExplosion, 1);
}

}  // namespace

void PixelWorldSimulationJob::DoExplosion(int x, int y, int range, std::span<const int> biProduct, SimRandom& rnd,
                                          bool playSound, int /*instigator*/) {
    Explode(*this, x, y, range, biProduct, rnd, playSound, kGrowableForm);
}

void PixelWorldSimulationJob::DoExplosion(int x, int y, int range, const SmallIdList& biProduct, SimRandom& rnd,
                                          bool playSound, int /*instigator*/) {
    Explode(*this, x, y, range, biProduct.AsSpan(), rnd, playSound, kFixedForm);
}

bool PixelWorldSimulationJob::BreakPixel(Pixel& pixel, SimRandom& rnd) {
    if (pixel.isBorder == 1) {
#ifndef NDEBUG
        Engine::Log::Warning("Try to break Border");
#endif
        return false;
    }
    const PixelMaterial& m = MaterialOf(pixel);
    if (m.breakIntoBuffer.empty()) return false;
    const int id = m.breakIntoBuffer[static_cast<size_t>(rnd.NextInt(static_cast<int>(m.breakIntoBuffer.size())))];
    if (id == Id(M::Empty)) {
        ClearPixel(pixel);
        UpdatePixel(pixel);
        return true;
    }
    if (!m.breakIntoColorBuffer.empty()) {
        const Color32 c =
            m.breakIntoColorBuffer[static_cast<size_t>(rnd.NextInt(static_cast<int>(m.breakIntoColorBuffer.size())))];
        ChangePixel(pixel, id, true, rnd);
        pixel.SetColor(c.r, c.g, c.b);
        UpdatePixel(pixel);
        return true;
    }
    ChangePixel(pixel, id, true, rnd);
    return true;
}

}  // namespace Tessark::Simulator
