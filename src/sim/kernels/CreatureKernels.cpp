// Crawling and flying creatures: ants, spiders, flies, bees, fireflies, dead bugs, birds and
// snakes. Every offset here is a grid offset (up is y + 1); gravity does not turn them.
#include <array>
#include <cstdint>
#include <utility>

#include "sim/PixelWorldSimulationJob.h"
#include "sim/kernels/CreatureFields.h"
#include "sim/kernels/KernelHelpers.h"
#include "sim/kernels/Kernels.h"

namespace Tessark::Simulator::Kernels {
namespace {

using M = PixelMaterialId;

// A real cell of the material (the border is material 0 but never counts).
bool IsCell(const Pixel& p, M id) { return p.hasValue != 0 && p.isBorder != 1 && p.materialId == Id(id); }

// Ants dig by material id alone.
bool IsDiggable(int materialId) {
    switch (static_cast<M>(materialId)) {
        case M::Sand: case M::Grass: case M::Dirt: case M::Gravel: case M::ClaySoil: case M::Mulch: case M::ColorSand:
            return true;
        default: return false;
    }
}

bool IsDiggableCell(const Pixel& p) { return IsDiggable(p.materialId) && p.hasValue != 0 && p.isBorder != 1; }

enum class Walker { Ant, Spider };

// The walk that ants and spiders share: grip a surface, fall when there is none, step
// forward (or diagonally past a bump), turn round outer corners, and when blocked hand the
// heading to a fellow walker or pick a new one. Returns true when the walker fell, which
// ends its step.
bool WalkOnSurface(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd, Walker kind) {
    const bool spider = kind == Walker::Spider;
    const int v = WalkerHeading(pixel);
    const WalkerAxes axes = AxesOfHeading(v);
    const int2 forward = axes.forward;
    int2 side = axes.side;

    const Pixel a = job.GetPixel(pixel.x + side.x, pixel.y + side.y);
    const Pixel b = job.GetPixel(pixel.x - side.x, pixel.y - side.y);
    bool gripping = a.hasValue != 0;
    if (b.hasValue != 0) {
        const bool keep = a.hasValue != 0 && rnd.NextFloat() < 0.5f;
        if (!keep) {
            side = {-side.x, -side.y};
            gripping = true;
        }
    }

    if (!gripping && job.TryMove(pixel, pixel.x, pixel.y - 1, rnd)) {
        SetWalkerHeading(pixel, rnd.NextFloat() < 0.5f ? 0 : 2);
        if (spider) pixel.growColorSet = 0;
        return true;
    }

    if (spider) pixel.growColorSet = static_cast<int16_t>(pixel.growColorSet + 1);
    bool walked = job.TryMove(pixel, pixel.x + forward.x, pixel.y + forward.y, rnd);
    if (!walked) {
        const int dy = rnd.NextFloat() < 0.5f ? -1 : 1;
        walked = job.TryMove(pixel, pixel.x + forward.x, pixel.y + forward.y + dy, rnd);
    }

    if (walked) {
        // Round an outer corner: step towards the surface side when it fell away.
        bool turned = false;
        if ((v & 1) != 0) {
            if (job.TryMove(pixel, pixel.x + side.x, pixel.y, rnd)) {
                SetWalkerHeading(pixel, side.x < 0 ? 2 : 0);
                turned = true;
            }
        } else if (job.TryMove(pixel, pixel.x, pixel.y + side.y, rnd)) {
            SetWalkerHeading(pixel, side.y < 0 ? 1 : 3);
            turned = true;
        }
        if (spider && turned) pixel.growColorSet = 0;
        return false;
    }

    if (kind == Walker::Ant && pixel.attributeType == 0 &&
        IsCell(job.GetPixel(pixel.x + forward.x, pixel.y), M::AntWall))
        pixel.attributeType = 1;
    Pixel front = job.GetPixel(pixel.x + forward.x, pixel.y + forward.y);
    if (front.hasValue != 0 && front.isBorder != 1 && front.materialId == pixel.materialId) {
        SetWalkerHeading(front, v);
        job.UpdatePixel(front);
    } else {
        SetWalkerHeading(pixel, rnd.NextInt(4));
    }
    if (spider) pixel.growColorSet = 0;
    return false;
}

// The flutter of flies, bees and fireflies: a diagonal hop forward, else a straight hop up
// or down, and a turn at anything ahead (the border included) or now and then.
void Flutter(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int d = FacingDx(pixel);
    const int e = rnd.NextFloat() < 0.5f ? 1 : -1;
    const int x = pixel.x, y = pixel.y;
    if (!job.TryMove(pixel, x + d, y + e, rnd) && !job.TryMove(pixel, x + d, y - e, rnd) &&
        !job.TryMove(pixel, x, y + e, rnd))
        job.TryMove(pixel, x, y - e, rnd);
    if (pixel.hasValue == 0) return;
    if (job.IsEmpty(pixel.x + d, pixel.y, false)) {
        if (rnd.NextFloat() < 0.02f) ToggleFacing(pixel);
    } else {
        ToggleFacing(pixel);
    }
}

// Both birds of a collision take off.
void TakeOffTogether(PixelWorldSimulationJob& job, Pixel& pixel, Pixel& other) {
    SetBirdMode(other, BirdMode::Climbing);
    job.UpdatePixel(other);
    SetBirdMode(pixel, BirdMode::Climbing);
}

}  // namespace

void MoveAnt(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (WalkOnSurface(job, pixel, rnd, Walker::Ant)) return;

    // The heading may have changed during the walk; digging looks where the ant faces now.
    const int mx = AxesOfHeading(WalkerHeading(pixel)).forward.x;
    const Pixel dig = job.GetPixel(pixel.x + mx, pixel.y - 1);
    const float f = rnd.NextFloat();
    if (IsDiggable(dig.materialId) && f < 0.01f && dig.hasValue != 0 && dig.isBorder != 1) {
        if (pixel.attributeType == 1 && !IsCell(job.GetPixel(pixel.x + mx, pixel.y), M::AntWall)) return;
        // Keep the tunnel mouth open when the ant has head room.
        const bool headRoom = job.IsEmpty(pixel.x, pixel.y + 2, false);
        const float f1 = rnd.NextFloat();
        const float f2 = rnd.NextFloat();
        auto line = [&](int2 o) {
            Pixel c = job.GetPixel(dig.x + o.x, dig.y + o.y);
            // reaction: Ant digging + diggable ground -> AntWall lining the tunnel
            if (IsDiggableCell(c)) ChangeKeepingHeat(job, c, M::AntWall, rnd);
        };
        const auto& diagonal = job.tables->DiagonalNeighborCord;
        if (f1 < 0.15f) line(diagonal[0]);
        if (f2 < 0.15f) line(diagonal[1]);
        line(diagonal[2]);
        line(diagonal[3]);
        for (const int2 o : job.tables->DirectNeighborCord) {
            if (headRoom && o == int2{0, 1}) continue;
            line(o);
        }
        // reaction: Ant + diggable ground -> the ground dug away
        Pixel hole = job.GetPixel(dig.x, dig.y);
        if (hole.hasValue != 0 && hole.isBorder != 1) {
            job.ClearPixel(hole);
            job.UpdatePixel(hole);
        }
        job.TryMove(pixel, dig.x, dig.y, rnd);
        return;
    }

    if (rnd.NextFloat() < 0.08f) {
        Pixel up = job.GetPixel(pixel.x + mx, pixel.y + 1);
        if (IsDiggableCell(up)) job.SwapPixel(pixel, up);
    }
}

void MoveSpider(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    std::array<int2, 8> order{};
    for (int i = 0; i < 4; ++i) {
        order[static_cast<size_t>(i)] = job.tables->DiagonalNeighborCord[static_cast<size_t>(i)];
        order[static_cast<size_t>(i + 4)] = job.tables->DirectNeighborCord[static_cast<size_t>(i)];
    }
    for (int k = 7; k >= 1; --k) {
        const int j = rnd.NextInt(8);
        std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(j)]);
    }

    FixedList<int2, 8> webs;
    for (const int2 o : order) {
        const Pixel c = job.GetPixel(pixel.x + o.x, pixel.y + o.y);
        if (IsCell(c, M::Web)) {
            webs.Add({c.x, c.y});
            if (pixel.attributeType == 0) pixel.attributeType = 1;
        }
    }

    if (!webs.IsEmpty() && rnd.NextFloat() < 0.1f) {
        // Travel along the web; a spider on a single strand may extend it instead.
        const int2 w = webs[rnd.NextInt(webs.Length())];
        for (const int2 o : order) {
            const int2 c = w + o;
            // reaction: Spider on a single strand + empty cell -> Web
            if (webs.Length() == 1 && job.IsEmpty(c.x, c.y, false) && rnd.NextFloat() < 0.1f) {
                CreateAt(job, c.x, c.y, M::Web, rnd);
                return;
            }
            if (job.TryMove(pixel, c.x, c.y, rnd)) return;
        }
        return;
    }

    if (WalkOnSurface(job, pixel, rnd, Walker::Spider)) return;

    // Spin a thread upwards after a long straight climb.
    // reaction: Spider climbing -> Web left behind
    if ((WalkerHeading(pixel) & 1) != 0 && pixel.growColorSet >= 11 && pixel.attributeType == 0 &&
        rnd.NextFloat() < 0.1f && job.TryMove(pixel, pixel.x, pixel.y + 1, rnd, Id(M::Web)))
        pixel.attributeType = 1;
}

void MoveFly(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { Flutter(job, pixel, rnd); }

void MoveBee(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) { Flutter(job, pixel, rnd); }

void MoveFirefly(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.attributeValue == 0) pixel.attributeValue = static_cast<int16_t>(20 + rnd.NextInt(60));
    if (pixel.lifeTime != 0) {
        // In 64 bits: a period read from a damaged cell must not make the remainder overflow.
        const int64_t p = static_cast<int64_t>(pixel.lifeTime) % static_cast<int64_t>(pixel.attributeValue);
        if (p == 0) {
            const Color32 c = PixelFactory::GetColor(Color32{217, 217, 80, 255}, rnd);
            pixel.SetColor(c.r, c.g, c.b);
        } else if (p == 2) {
            const Color32 c = PixelFactory::GetColor(Color32{104, 72, 65, 255}, rnd);
            pixel.SetColor(c.r, c.g, c.b);
        }
    }
    Flutter(job, pixel, rnd);
}

void MoveDeadBug(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    for (const int2 o : job.tables->DiagonalNeighborCord)
        if (IsCell(job.GetPixel(pixel.x + o.x, pixel.y + o.y), M::Web)) return;
    for (const int2 o : job.tables->DirectNeighborCord)
        if (IsCell(job.GetPixel(pixel.x + o.x, pixel.y + o.y), M::Web)) return;
    MovePowder(job, pixel, rnd);
}

void MoveBird(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    const int d = FacingDx(pixel);
    const int x = pixel.x, y = pixel.y;

    // reaction: Bird -> Feather dropped below, rarely
    const Pixel below = job.GetPixel(x, y - 1);
    if (rnd.NextFloat() < 0.00007f && below.hasValue == 0) CreateAt(job, below.x, below.y, M::Feather, rnd);

    switch (static_cast<BirdMode>(BirdModeOf(pixel))) {
        case BirdMode::Ground: {
            const int column = rnd.NextFloat() < 0.05f ? x + d : x;
            if (rnd.NextFloat() < 0.01f) SetBirdMode(pixel, BirdMode::Climbing);
            if (!job.TryMove(pixel, column, y - 1, rnd)) {
                Pixel other = job.GetPixel(column, y - 1);
                if (IsCell(other, M::Bird)) TakeOffTogether(job, pixel, other);
            }
            break;
        }
        case BirdMode::Gliding: {
            const int ty = rnd.NextFloat() >= 0.5f ? y - 1 : y;
            if (!job.TryMove(pixel, x + d, ty, rnd)) {
                Pixel target = job.GetPixel(x + d, ty);
                if (target.isBorder == 1) SetBirdMode(pixel, BirdMode::Ground);
                else if (job.MaterialOf(target).state != PixelState::Powder) SetBirdMode(pixel, BirdMode::Climbing);
                else if (target.materialId == Id(M::Bird)) TakeOffTogether(job, pixel, target);
                else SetBirdMode(pixel, BirdMode::Ground);
            }
            break;
        }
        case BirdMode::Flying: {
            const float f1 = rnd.NextFloat();
            const float f2 = rnd.NextFloat();
            const int ty = f1 >= 0.9f ? y - 1 : y;
            if (f2 < 0.01f) SetBirdMode(pixel, BirdMode::Gliding);
            if (!job.TryMove(pixel, x + d, ty, rnd)) {
                ToggleFacing(pixel);
                const Pixel target = job.GetPixel(x + d, ty);
                if (target.isBorder != 1 && target.materialId != Id(M::Bird)) SetBirdMode(pixel, BirdMode::Climbing);
            }
            break;
        }
        case BirdMode::Climbing: {
            // At least 21 steps up, then level off with chance 0.05 per step.
            if (job.TryMove(pixel, x + d, y + 1, rnd)) {
                if (pixel.attributeValue < 21 || rnd.NextFloat() >= 0.05f) {
                    pixel.attributeValue = static_cast<int16_t>(pixel.attributeValue + 1);
                } else {
                    pixel.attributeValue = 0;
                    SetBirdMode(pixel, BirdMode::Flying);
                }
            } else {
                pixel.attributeValue = 0;
                SetBirdMode(pixel, BirdMode::Flying);
            }
            break;
        }
        default: break;
    }
}

void MoveSnake(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    // reaction: Snake moving into an empty cell -> Plant left behind
    const int plant = Id(M::Plant);
    if (pixel.lifeTime == 0) {
        pixel.flipX = rnd.NextFloat() < 0.5f ? 1 : 0;
        SetSnakeSignature(pixel, rnd.NextInt(4));
    }
    const int2 heading = PixelFactory::SignatureToDirection(SnakeSignature(pixel));
    const int2 cw = PixelFactory::RotateRight90(heading);
    const int2 ccw = PixelFactory::RotateLeft90(heading);

    if (rnd.NextFloat() < 0.05f) {
        const int2 turned = pixel.flipX == 1 ? ccw : cw;
        SetSnakeSignature(pixel, PixelFactory::DirectionToSignature(turned));
        job.TryMove(pixel, pixel.x + turned.x, pixel.y + turned.y, rnd, plant);
        return;
    }
    if (job.TryMove(pixel, pixel.x + heading.x, pixel.y + heading.y, rnd, plant)) return;

    // Blocked: slip round the obstacle one way or the other, keeping the heading.
    const bool clockwiseFirst = rnd.NextFloat() < 0.5f;
    const int2 first = clockwiseFirst ? cw : ccw;
    const int2 second = clockwiseFirst ? ccw : cw;
    if (!job.TryMove(pixel, pixel.x + first.x, pixel.y + first.y, rnd, plant))
        job.TryMove(pixel, pixel.x + second.x, pixel.y + second.y, rnd, plant);
}

}  // namespace Tessark::Simulator::Kernels
