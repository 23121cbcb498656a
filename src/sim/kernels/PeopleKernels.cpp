// People, eggs, tadpoles and feeding. A person is a Body cell with a Head cell on top, held
// together only by these rules; eggs fall, roll, break and hatch; eating creatures count
// their meals and lay. Offsets are grid offsets, except Feed's, which turn with gravity.
#include <string>

#include "engine/Log.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

bool Is(const Pixel& p, M id) { return p.hasValue != 0 && p.isBorder == 0 && p.materialId == Id(id); }

void Die(Pixel& p) {
    p.isDead = 1;
    p.lifeTime = 0;
}

// Body heat: one degree per step towards 37.
void TowardsBodyHeat(Pixel& p) {
    if (p.temperature > 37.0f) p.temperature -= 1.0f;
    else if (p.temperature < 37.0f) p.temperature += 1.0f;
}

// A part with nothing on top (or below) bleeds into the free cell and may die of it.
void Bleed(PixelWorldSimulationJob& job, Pixel& pixel, int x, int y, SimRandom& rnd) {
    if (rnd.NextFloat() < 0.1f && pixel.electricCharge <= 0.0f) {
        CreateAt(job, x, y, M::Blood, rnd);
        if (rnd.NextFloat() < 0.15f) Die(pixel);
    }
}

int16_t Agitate(int16_t v, int by) { return static_cast<int16_t>(v + by); }

}  // namespace

void MoveHuman(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const uint8_t r = pixel.r, g = pixel.g, b = pixel.b;
    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    if (below.hasValue == 0) {
        CreateAt(job, below.x, below.y, M::Body, rnd);
        ChangeKeepingHeat(job, pixel, M::Head, rnd);
        pixel.SetColor(r, g, b);
        return;
    }
    const Pixel above = job.GetPixel(pixel.x, pixel.y + 1);
    if (above.hasValue != 0) {
        // No room for a person here.
        job.ClearPixel(pixel);
        return;
    }
    Pixel head = job.pixelFactory.CreatePixel(above.x, above.y, M::Head, rnd);
    head.SetColor(r, g, b);
    job.UpdatePixel(head);
    ChangeKeepingHeat(job, pixel, M::Body, rnd);
}

void MoveBody(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // Fall, dragging the head down from where it was.
    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) {
        Pixel head = job.GetPixel(pixel.x, pixel.y + 2);
        if (Is(head, M::Head) && !job.TryMove(head, head.x, head.y - 1, rnd)) {
            Pixel between = job.GetPixel(pixel.x, pixel.y + 1);
            if (between.isBorder == 0) job.SwapPixel(head, between);
        }
    }
    // A reaction on the way may have consumed the body.
    if (pixel.hasValue == 0) return;

    if (pixel.isDead == 1) {
        if (pixel.lifeTime >= 201 && rnd.NextFloat() < 0.1f) ChangeKeepingHeat(job, pixel, M::RottenMeat, rnd);
        return;
    }

    Pixel up = job.GetPixel(pixel.x, pixel.y + 1);
    if (!Is(up, M::Head)) {
        if (pixel.isBurning == 1) pixel.attributeValue = Agitate(pixel.attributeValue, 1);
        else if (pixel.attributeValue > 0) pixel.attributeValue = Agitate(pixel.attributeValue, -1);
        if (up.hasValue == 0) Bleed(job, pixel, up.x, up.y, rnd);
        return;
    }

    if (up.isDead == 1) {
        Die(pixel);
    } else if (up.attributeValue > 0) {
        // The head's agitation passes to the body; the head's cell keeps its own value
        // unless it is carried along below.
        pixel.attributeValue = up.attributeValue;
        up.attributeValue = 0;
    }
    if (pixel.isBurning == 1) {
        pixel.attributeValue = Agitate(pixel.attributeValue, 1);
        if (pixel.burnLifetime >= 241) pixel.SetColor(up.r, up.g, up.b);
    } else if (pixel.attributeValue > 0) {
        pixel.attributeValue = Agitate(pixel.attributeValue, -1);
    }

    // Walk: more often the more agitated, always at 0.1 while falling.
    const float chance = job.IsEmpty(pixel.x, pixel.y - 1, false)
                             ? 0.1f
                             : (static_cast<float>(pixel.attributeValue) / 10.0f + 1.0f) * 0.1f;
    if (!(rnd.NextFloat() < chance)) return;
    const int d = pixel.flipX == 1 ? -1 : 1;
    const int x = pixel.x, y = pixel.y;
    PickList list{{d, 0}, {d, 1}};
    while (!list.IsEmpty()) {
        const int k = rnd.NextInt(list.Length());
        const int2 o = list[k];
        // The body steps only where its head can follow; a successful step ends the
        // search, not the step: the turn and the body heat below always follow.
        if (job.IsEmpty(x + o.x, y + o.y + 1, false) && job.TryMove(pixel, x + o.x, y + o.y, rnd) &&
            pixel.x == x + o.x && pixel.y == y + o.y) {
            job.TryMove(up, up.x + o.x, up.y + o.y, rnd);
            break;
        }
        if (pixel.hasValue == 0) return;
        list.RemoveAt(k);
    }
    if (rnd.NextFloat() < 0.15f) pixel.flipX = pixel.flipX == 1 ? 0 : 1;
    TowardsBodyHeat(pixel);
}

void MoveHead(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.isDead == 1 && pixel.lifeTime >= 201 && rnd.NextFloat() < 0.1f) {
        ChangeKeepingHeat(job, pixel, M::RottenMeat, rnd);
        return;
    }
    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    if (Is(below, M::Body) && below.isDead == 1) Die(pixel);

    const bool moved = job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
    if (pixel.hasValue == 0) return;
    if (moved && pixel.isDead == 0) {
        const Pixel under = job.GetPixel(pixel.x, pixel.y - 1);
        if (under.hasValue == 0) Bleed(job, pixel, under.x, under.y, rnd);
    }
    TowardsBodyHeat(pixel);
}

void MoveTadpole(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // reaction: Tadpole after 501 steps -> Frog
    if (pixel.lifeTime >= 501) ChangeKeepingHeat(job, pixel, M::Frog, rnd);
    RunCustom(job, pixel, rnd);
}

void MoveEgg(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // A freshly laid egg rests for its first step.
    if (pixel.lifeTime == 0) return;

    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) {
        if (pixel.growStep < 254) ++pixel.growStep;
    } else {
        const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
        if (pixel.spoutElement > 0 || pixel.growStep <= 19) {
            const int x = pixel.x, y = pixel.y;
            const int first = rnd.NextFloat() < 0.5f ? 1 : -1;
            if (!job.TryMove(pixel, x + first, y - 1, rnd)) job.TryMove(pixel, x - first, y - 1, rnd);
            pixel.growStep = 0;
        } else {
            const PixelMaterial& egg = job.MaterialOf(pixel);
            const bool hard = below.isBorder == 1 ||
                              (below.hasValue != 0 && !egg.behaviourIgnoreMap.Contains(below.materialId) &&
                               job.MaterialOf(below).state == PixelState::Solid);
            // reaction: infertile Egg falling 20 rows onto solid ground -> Yolk
            if (hard) ChangeKeepingHeat(job, pixel, M::Yolk, rnd);
            else pixel.growStep = 0;
        }

        if (pixel.spoutElement >= 1 && pixel.lifeTime >= 501) {
            if (!job.pixelFactory.HasMaterial(pixel.spoutElement)) {
                // An unknown hatching material would be clamped into some other material.
                Engine::Log::Error("Egg hatching material " + std::to_string(pixel.spoutElement) +
                                   " is not in the material table; the egg is infertile");
                pixel.spoutElement = 0;
            } else if (rnd.NextFloat() < 0.2f) {
                ChangeKeepingHeat(job, pixel, pixel.spoutElement, rnd);
            }
        }
    }

    if (pixel.temperature < -2.0f || pixel.temperature > 100.0f) pixel.spoutElement = 0;
}

void Feed(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // The meal counter wraps through unsigned arithmetic when a boxed-in creature keeps eating.
    pixel.food = static_cast<int16_t>(static_cast<uint16_t>(pixel.food) + 1u);
    if (pixel.food < 20) return;

    for (const int2 o : job.tables->DirectNeighborCord) {
        const int2 t = TurnedFrom(job, pixel, o.x, o.y);
        const Pixel n = job.GetPixel(t.x, t.y);
        if (n.hasValue != 0) continue;
        const int birth = PixelFactory::GetElementBirthEntity(pixel.materialId);
        if (birth != pixel.materialId) {
            // reaction: Bee feeds -> Honey
            CreateAt(job, t.x, t.y, birth, rnd);
        } else {
            Pixel egg = job.pixelFactory.CreatePixel(t.x, t.y, M::Egg, rnd);
            egg.spoutElement = static_cast<int16_t>(pixel.materialId == Id(M::Frog) ? Id(M::Tadpole) : pixel.materialId);
            job.UpdatePixel(egg);
        }
        pixel.food = 0;
        return;
    }
}

}  // namespace Tessark::Simulator::Kernels
