// Trees, grass and climbing plants: grass, saplings, branches, pinecones and their boughs,
// cacti, vines and lichen. Grass, saplings and branches grow relative to gravity; the others
// use grid offsets (up is y + 1).
#include <algorithm>
#include <cstdint>
#include <utility>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

bool IsCell(const Pixel& p, M id) { return p.hasValue != 0 && p.isBorder != 1 && p.materialId == Id(id); }

// Something a plant can hold on to: the border, or any cell that is not of the plant itself.
bool Holds(const Pixel& p, M self) { return p.hasValue != 0 && (p.isBorder == 1 || p.materialId != Id(self)); }

// The palette pair of a tree cell; the index comes from the cell, so it is kept inside the list.
const std::pair<Color32, Color32>& GrowColors(int index) {
    const auto& list = PixelFactory::GrowColorList();
    return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

Color32 LeafColor(int index, SimRandom& rnd) { return PixelFactory::GetColor(GrowColors(index).first, rnd); }
Color32 WoodColor(int index, SimRandom& rnd) { return PixelFactory::GetColor(GrowColors(index).second, rnd); }

// The first palette pick of a sapling, weighted towards the last entries.
int ChoosePalette(float f) {
    if (f < 0.01f) return 0;
    if (f < 0.05f) return 1;
    if (f < 0.1f) return 2;
    if (f < 0.2f) return 3;
    if (f < 0.3f) return 4;
    if (f < 0.4f) return 5;
    if (f < 0.45f) return 6;
    if (f < 0.5f) return 7;
    return 8;
}

// Roots take hold in soil and grass only.
bool TakesRoot(const Pixel& p) {
    return p.isBorder != 1 && (PixelFactory::IsSoil(p.materialId) || IsCell(p, M::Grass));
}

Pixel NewCactus(PixelWorldSimulationJob& job, int x, int y, uint8_t stage, SimRandom& rnd) {
    Pixel c = job.pixelFactory.CreatePixel(x, y, M::Cactus, rnd);
    c.growStep = stage;
    return c;
}

}  // namespace

void MoveGrass(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (TryMoveTurned(job, pixel, 0, -1, rnd)) return;

    const int2 up = TurnedFrom(job, pixel, 0, 1);
    const Pixel above = job.GetPixel(up.x, up.y);
    if (pixel.growStep < 2 && rnd.NextFloat() < 0.0005f && above.hasValue == 0) {
        pixel.growStep = static_cast<uint8_t>(pixel.growStep + 1);
        Pixel blade = job.pixelFactory.CreatePixel(up.x, up.y, M::Grass, rnd);
        // reaction: Grass + empty cell above -> Grass one taller
        blade.growStep = pixel.growStep;
        job.UpdatePixel(blade);
    }

    static constexpr int2 kSpread[] = {{-1, 0}, {1, 0}, {-1, -1}, {1, -1}};
    for (const int2 o : kSpread) {
        const int2 c = TurnedFrom(job, pixel, o.x, o.y);
        const Pixel cell = job.GetPixel(c.x, c.y);
        if (rnd.NextFloat() < 0.005f && cell.hasValue == 0) {
            int dx = 0, dy = 0;
            job.GetDownDirection(c.x, c.y, dx, dy);
            // reaction: Grass + empty cell over soil -> Grass
            if (PixelFactory::IsSoil(job.GetPixel(dx, dy).materialId)) CreateAt(job, c.x, c.y, M::Grass, rnd);
        }
    }
}

void MoveSapling(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (TryMoveTurned(job, pixel, 0, -1, rnd)) return;

    if (rnd.NextFloat() < 0.02f) {
        if (pixel.lifeTime <= 50) return;
        if (pixel.temperature < 100.0f) {
            const int2 down = TurnedFrom(job, pixel, 0, -1);
            Pixel ground = job.GetPixel(down.x, down.y);
            // reaction: Sapling + soil or Grass below -> Root
            if (TakesRoot(ground)) ChangeKeepingHeat(job, ground, M::Root, rnd);
            const int2 up = TurnedFrom(job, pixel, 0, 1);
            const Pixel above = job.GetPixel(up.x, up.y);
            if (above.hasValue != 0) return;

            if (pixel.growColorSet == -1) {
                pixel.growColorSet = static_cast<int16_t>(ChoosePalette(rnd.NextFloat()));
                pixel.SetColor(WoodColor(pixel.growColorSet, rnd));
            }
            // Climb one cell and leave trunk or branch behind.
            // reaction: Sapling climbing -> Wood or TreeBranch left behind
            const M kind = rnd.NextFloat() < 0.5f ? M::Wood : M::TreeBranch;
            Pixel trunk = job.pixelFactory.CreatePixel(above.x, above.y, kind, rnd);
            trunk.SetColor(WoodColor(pixel.growColorSet, rnd));
            trunk.growColorSet = pixel.growColorSet;
            job.SwapPixel(pixel, trunk);
            return;
        }
    }

    // reaction: Sapling (old) -> Wood
    if (pixel.lifeTime > 1000 && rnd.NextFloat() < 0.025f) ChangeKeepingHeat(job, pixel, M::Wood, rnd);
}

void MoveTreeBranch(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.IsBurning()) return;
    if (pixel.growColorSet == -1) {
        pixel.growColorSet = 8;
        job.UpdatePixel(pixel);
    }
    static constexpr int2 kSprouts[] = {{-1, 1}, {1, 1}, {0, 1}};
    for (const int2 o : kSprouts) {
        const int2 c = TurnedFrom(job, pixel, o.x, o.y);
        if (job.GetPixel(c.x, c.y).hasValue != 0 || rnd.NextFloat() >= 0.02f) continue;
        // reaction: TreeBranch + empty cell above -> Plant (leaf) or TreeBranch
        if (rnd.NextFloat() < 0.6f) {
            Pixel leaf = job.pixelFactory.CreatePixel(c.x, c.y, M::Plant, rnd);
            leaf.SetColor(LeafColor(pixel.growColorSet, rnd));
            job.UpdatePixel(leaf);
        } else {
            Pixel branch = job.pixelFactory.CreatePixel(c.x, c.y, M::TreeBranch, rnd);
            branch.SetColor(WoodColor(pixel.growColorSet, rnd));
            branch.growColorSet = pixel.growColorSet;
            job.UpdatePixel(branch);
        }
    }
}

void MovePinecone(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.lifeTime == 0 && pixel.growStep == 0)
        pixel.growStep = static_cast<uint8_t>((6 + rnd.NextInt(14)) & ~1);
    if (job.TryMove(pixel, pixel.x, pixel.y - 1, rnd) || pixel.lifeTime <= 50) return;

    if (rnd.NextFloat() < 0.02f && pixel.growStep != 0) {
        if (pixel.temperature >= 100.0f) return;
        Pixel ground = job.GetPixel(pixel.x, pixel.y - 1);
        // reaction: Pinecone + soil or Grass below -> Root
        if (TakesRoot(ground)) ChangeKeepingHeat(job, ground, M::Root, rnd);
        if (!job.IsEmpty(pixel.x, pixel.y + 1, false)) return;
        const int oldX = pixel.x, oldY = pixel.y;
        if (!job.TryMove(pixel, oldX, oldY + 1, rnd)) return;

        // Wood at even and high levels, a bough at the odd levels of the crown.
        // reaction: Pinecone climbing -> Wood or Evergreen left behind
        const int height = pixel.growStep;
        if (height > 11 || height % 2 == 0) {
            CreateAt(job, oldX, oldY, M::Wood, rnd);
        } else if (job.IsEmpty(oldX, oldY, false)) {
            Pixel bough = job.pixelFactory.CreatePixel(oldX, oldY, M::Evergreen, rnd);
            bough.growStep = static_cast<uint8_t>(height);
            job.UpdatePixel(bough);
        }
        pixel.growStep = static_cast<uint8_t>(height - 1);
        return;
    }

    // reaction: Pinecone (height spent) -> Evergreen tip
    if (pixel.growStep == 0) ChangeKeepingHeat(job, pixel, M::Evergreen, rnd);
}

void MoveEvergreen(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int g = pixel.growStep;
    if (g == 0 || pixel.lifeTime % (g + 50) != 0) return;
    // reaction: Evergreen + empty cell beside -> Evergreen two shorter
    for (const int dx : {-1, 1}) {
        if (job.GetPixel(pixel.x + dx, pixel.y).hasValue != 0) continue;
        Pixel bough = job.pixelFactory.CreatePixel(pixel.x + dx, pixel.y, M::Evergreen, rnd);
        bough.growStep = static_cast<uint8_t>(g < 3 ? 0 : g - 2);
        job.UpdatePixel(bough);
    }
}

// reaction: Cactus + empty cell above or beside -> Cactus of the next stage
void MoveCactus(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int x = pixel.x, y = pixel.y;
    switch (pixel.growStep) {
        case 0: {
            if (job.TryMove(pixel, x, y - 1, rnd)) return;
            const Pixel below = job.GetPixel(x, y - 1);
            // A column cell waits until the one beneath it has taken root.
            if (IsCell(below, M::Cactus) && below.food == 0) return;
            pixel.food = 1;
            const Pixel above = job.GetPixel(x, y + 1);
            if (static_cast<double>(rnd.NextFloat()) < 0.02 && above.hasValue == 0) {
                Pixel c = NewCactus(job, x, y + 1, 0, rnd);
                c.attributeType = 1;
                job.UpdatePixel(c);
                pixel.growStep = 1;
            } else if (rnd.NextFloat() < 0.0025f) {
                pixel.growStep = 2;
                if (rnd.NextFloat() < 0.25f) pixel.SetColor(PixelFactory::GetColor(Color32{224, 0, 123, 255}, rnd));
            }
            break;
        }
        case 1: {
            if (rnd.NextFloat() >= 0.02f) break;
            if (rnd.NextFloat() < 0.15f && pixel.attributeType != 0) {
                const int tx = rnd.NextFloat() < 0.5f ? x - 1 : x + 1;
                if (job.GetPixel(tx, y).hasValue != 0) break;
                job.UpdatePixel(NewCactus(job, tx, y, 3, rnd));
            }
            pixel.growStep = 2;
            break;
        }
        case 3: {
            if (rnd.NextFloat() >= 0.02f) break;
            if (job.IsEmpty(x + 1, y, false)) job.UpdatePixel(NewCactus(job, x + 1, y, 4, rnd));
            else if (job.IsEmpty(x - 1, y, false)) job.UpdatePixel(NewCactus(job, x - 1, y, 4, rnd));
            break;
        }
        case 4: {
            if (rnd.NextFloat() >= 0.02f) break;
            if (rnd.NextFloat() >= 0.66f) {
                pixel.growStep = 2;
            } else if (job.IsEmpty(x, y + 1, false) && job.IsEmpty(x, y + 2, false)) {
                job.UpdatePixel(NewCactus(job, x, y + 1, 4, rnd));
                pixel.growStep = 2;
            }
            break;
        }
        default: break;
    }
}

void MoveVine(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.lifeTime == 0 && pixel.spoutElement == 0 && !pixel.IsDead()) {
        if (rnd.NextFloat() < 0.1f) pixel.spoutElement = static_cast<int16_t>(Id(rnd.NextFloat() < 0.5f ? M::Grape : M::Tomato));
        else pixel.spoutElement = 0;
    }

    // Anything above holds a vine except a loose vine.
    const Pixel above = job.GetPixel(pixel.x, pixel.y + 1);
    const bool hanging = above.hasValue != 0 &&
                         (above.isBorder == 1 || above.materialId != Id(M::Vine) || above.attributeValue == 1);
    pixel.attributeValue = hanging ? 1 : 0;
    if (pixel.IsDead()) {
        if (!hanging) job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
        return;
    }

    const Pixel below = job.GetPixel(pixel.x, pixel.y - 1);
    if (!hanging) {
        job.TryMove(pixel, pixel.x, pixel.y - 1, rnd);
    } else if (pixel.attributeType != 0 && pixel.growStep != 0 && rnd.NextFloat() < 0.01f && below.hasValue == 0) {
        // reaction: hanging Vine + empty cell below -> Vine
        Pixel shoot = job.pixelFactory.CreatePixel(below.x, below.y, M::Vine, rnd);
        shoot.attributeType = 1;
        shoot.growStep = static_cast<uint8_t>(pixel.growStep < 2 ? 0 : pixel.growStep - 1);
        job.UpdatePixel(shoot);
    }

    if (pixel.lifeTime == 0) {
        if (pixel.attributeType == 0) pixel.attributeType = rnd.NextFloat() < 0.5f ? 1 : 0;
        if (pixel.growStep == 0) pixel.growStep = static_cast<uint8_t>(10 + rnd.NextInt(20));
    }

    // Creeping cells carry the fruit but start one step old, so they never choose their own.
    // reaction: Vine + empty cell beside or above a hold -> Vine
    auto creep = [&](int x, int y) {
        Pixel tendril = job.pixelFactory.CreatePixel(x, y, M::Vine, rnd);
        tendril.spoutElement = pixel.spoutElement;
        tendril.lifeTime = 1;
        job.UpdatePixel(tendril);
    };
    const Pixel left = job.GetPixel(pixel.x - 1, pixel.y);
    const Pixel leftUp = job.GetPixel(pixel.x - 1, pixel.y + 1);
    if (rnd.NextFloat() < 0.03f && left.hasValue == 0 && Holds(leftUp, M::Vine)) creep(left.x, left.y);
    const Pixel right = job.GetPixel(pixel.x + 1, pixel.y);
    const Pixel rightUp = job.GetPixel(pixel.x + 1, pixel.y + 1);
    if (rnd.NextFloat() < 0.03f && right.hasValue == 0 && Holds(rightUp, M::Vine)) creep(right.x, right.y);
    const Pixel up = job.GetPixel(pixel.x, pixel.y + 1);
    if (rnd.NextFloat() < 0.03f && up.hasValue == 0 && (Holds(leftUp, M::Vine) || Holds(rightUp, M::Vine)))
        creep(up.x, up.y);

    // The fruit id comes from the cell; an id outside the table bears nothing.
    // reaction: hanging Vine with fruit + empty neighbour -> Grape or Tomato
    if (hanging && pixel.spoutElement >= 1 && rnd.NextFloat() < 0.01f &&
        job.pixelFactory.HasMaterial(pixel.spoutElement)) {
        for (const int2 o : job.tables->DirectNeighborCord) {
            if (!job.IsEmpty(pixel.x + o.x, pixel.y + o.y, false)) continue;
            CreateAt(job, pixel.x + o.x, pixel.y + o.y, pixel.spoutElement, rnd);
            break;
        }
    }
}

void MoveLichen(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // reaction: Lichen + empty cell over anything but lichen -> Lichen
    static constexpr int2 kCreep[] = {{1, 0}, {-1, 0}, {1, -1}, {-1, -1}};
    for (const int2 o : kCreep) {
        const Pixel cell = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (rnd.NextFloat() < 0.005f && cell.hasValue == 0 && Holds(job.GetPixel(cell.x, cell.y - 1), M::Lichen))
            CreateAt(job, cell.x, cell.y, M::Lichen, rnd);
    }
}

}  // namespace Tessark::Simulator::Kernels
