#pragma once
// The worker that advances the cells of one band (or the whole grid) by one step: it walks
// its columns and rows in the order given by gravity and stream pass, runs each waiting
// cell's behaviour and the generic physics, and writes the cell back. The job is the only
// view kernels have of the world: reads outside the grid meet the border cell.
#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <vector>

#include "sim/FixedList.h"
#include "sim/Pixel.h"
#include "sim/PixelFactory.h"
#include "sim/SimRandom.h"
#include "sim/SoundCheckContainer.h"

namespace Tessark::Simulator {

// The small by-product list that weapons, rays and lightning pass to an explosion.
using SmallIdList = FixedList<int, 15>;

// The fixed neighbour lists and the eight gravity directions, shared read-only by all jobs.
struct SimulationTables {
    std::array<int2, 4> DirectNeighborCord{{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};
    std::array<int2, 2> SimpleDirectNeighborCord{{{0, -1}, {1, 0}}};
    std::array<int2, 4> DiagonalNeighborCord{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    // Clockwise from down: signature -> direction.
    std::array<int2, 8> SignatureToDirectionMap{{{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
    // (dx + 1) + 3 * (dy + 1) -> signature, -1 for (0, 0).
    std::array<int, 9> DirectionToSignatureMap{1, 0, 7, 2, -1, 6, 3, 4, 5};
    // Per angle, the unit offset (dx + 1) + 3 * (dy + 1) turned by it: the lookups above, done once.
    std::array<std::array<int2, 9>, 8> TurnedByAngle = BuildTurned();
    // Per angle, SimpleDirectNeighborCord turned by it.
    std::array<std::array<int2, 2>, 8> TurnedSimpleNeighbors = BuildTurnedSimple();

    constexpr std::array<std::array<int2, 9>, 8> BuildTurned() const {
        std::array<std::array<int2, 9>, 8> t{};
        for (int a = 0; a < 8; ++a)
            for (int i = 0; i < 9; ++i)
                t[a][i] = DirectionToSignatureMap[i] < 0 ? int2{0, 0} : SignatureToDirectionMap[(DirectionToSignatureMap[i] + a) % 8];
        return t;
    }

    constexpr std::array<std::array<int2, 2>, 8> BuildTurnedSimple() const {
        std::array<std::array<int2, 2>, 8> t{};
        const auto turned = BuildTurned();
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        for (int a = 0; a < 8; ++a)
            for (size_t k = 0; k < 2; ++k) {
                const int2 o = SimpleDirectNeighborCord[k];
                t[a][k] = turned[a][static_cast<size_t>((sign(o.x) + 1) + 3 * (sign(o.y) + 1))];
            }
        return t;
    }

    static const SimulationTables& Default();
};

class PixelWorldSimulationJob {
public:
    uint32_t RandomSeed = 0;
    PixelFactory pixelFactory;
    const SimulationTables* tables = &SimulationTables::Default();
    int YMin = 0;
    int YMax = 0;
    int BufferWidth = 0;
    int BufferHeight = 0;
    std::span<const int> xIndexes;
    std::span<const int> yIndexes;
    int2 DebugPixel{-1, -1};
    int angleShift = 0;
    // Every reader of the angle takes it modulo 8, negative ones included, so the walk and
    // the directions never disagree.
    static constexpr int WrapAngle(int angle) { return angle & 7; }
    Pixel* Buffer = nullptr;
    SoundCheckContainer* SoundCheckContainerBuffer = nullptr;
    int JobIndex = 0;
    int StreamPass = 1;
    float Time = 0;
    // The requireSimulation value of a cell that has had its turn in this step, and of the
    // cells made during it (pixelFactory makes them so too). 0 when the job runs on its own,
    // where 1 means waiting; the scheduler gives each step a mark of its own from 2 up, so
    // that every other value means waiting and no pass has to set the flags beforehand.
    uint8_t DoneMark = 0;
    bool Waiting(const Pixel& p) const { return DoneMark != 0 ? p.requireSimulation != DoneMark : p.requireSimulation == 1; }
    // Sets the mark on the job and on the cells its factory makes.
    void SetDoneMark(uint8_t mark) {
        DoneMark = mark;
        pixelFactory.SetCreatedMark(mark);
    }

    void Execute();
    // The traversal alone: calls visit(column, row) in the order of the gravity angle and
    // stream pass, shuffling with rnd as the step does.
    template <typename Visit>
    void Walk(SimRandom& rnd, Visit&& visit);
    // The same a line at a time: visitLine(order, n, fixed, alongRow) stands for the cells
    // (order[i], fixed) for i = 0 .. n - 1 along a row, or (fixed, order[j]) for j = n - 1
    // down to 0 along a column.
    template <typename VisitLine>
    void WalkLines(SimRandom& rnd, VisitLine&& visitLine);
    void SimulatePixel(int posX, int posY, SimRandom& rnd);
    void MoveConcreteBehaviour(Pixel& pixel, ConcreteBehaviourType type, SimRandom& rnd);
    bool CheckWeaponStreamPass() const { return StreamPass == 0; }

    // Primitives.
    // A negative coordinate is a large unsigned one: one comparison per axis.
    bool InBounds(int x, int y) const {
        return static_cast<unsigned>(x) < static_cast<unsigned>(BufferWidth) && static_cast<unsigned>(y) < static_cast<unsigned>(BufferHeight);
    }
    int ToFlatIndex(int x, int y) const { return x + y * BufferWidth; }
    Pixel GetPixel(int x, int y) const {
        return InBounds(x, y) ? Buffer[ToFlatIndex(x, y)] : BorderPixel(x, y);
    }
    // Writes the record at its own position; a record outside the grid is dropped.
    void UpdatePixel(const Pixel& pixel) {
        if (InBounds(pixel.x, pixel.y)) Buffer[ToFlatIndex(pixel.x, pixel.y)] = pixel;
    }
    bool IsEmpty(int x, int y, bool ignoreBorder) const {
        return InBounds(x, y) ? Buffer[ToFlatIndex(x, y)].hasValue == 0 : ignoreBorder;
    }
    void ClearPixel(Pixel& pixel) const {
        pixel = PixelFactory::CreateEmpty(pixel.x, pixel.y);
        pixel.requireSimulation = DoneMark;
    }
    void ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, SimRandom& rnd);
    bool SwapPixel(Pixel& pixel, Pixel& target);
    bool TryMove(Pixel& pixel, int targetX, int targetY, SimRandom& rnd, int leaveBehind = 0) {
        if (IsBlocked(pixel, targetX, targetY)) return false;
        return TryMoveInto(pixel, targetX, targetY, rnd, leaveBehind);
    }
    // Whether TryMove to the target fails without a draw: the border, or an occupied cell
    // with no reaction either way that the mover is not denser than.
    bool IsBlocked(const Pixel& pixel, int targetX, int targetY) const {
        if (!InBounds(targetX, targetY)) return true;
        const Pixel& t = Buffer[ToFlatIndex(targetX, targetY)];
        if (t.isBorder == 1) return true;
        if (t.hasValue == 0) return false;
        const unsigned count = static_cast<unsigned>(pixelFactory.TotalElement());
        return static_cast<unsigned>(pixel.materialId) < count && static_cast<unsigned>(t.materialId) < count &&
               pixelFactory.Blocks(pixel.materialId, t.materialId);
    }

    bool GetDirectionAffectByGravity(int targetX, int targetY, int& x1, int& y1) const {
        const int sx = (targetX > 0) - (targetX < 0), sy = (targetY > 0) - (targetY < 0);
        const int2 d = tables->TurnedByAngle[static_cast<size_t>(WrapAngle(angleShift))][static_cast<size_t>((sx + 1) + 3 * (sy + 1))];
        x1 = d.x;
        y1 = d.y;
        return true;
    }
    bool GetDirectionAffectByGravity(int anchorX, int anchorY, int targetX, int targetY, int& x1, int& y1) const {
        return GetDirectionAffectByGravity(targetX - anchorX, targetY - anchorY, x1, y1);
    }
    void GetDownDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, 0, -1, outX, outY); }
    void GetTopDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, 0, 1, outX, outY); }
    void GetLeftDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, -1, 0, outX, outY); }
    void GetRightDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, 1, 0, outX, outY); }
    void GetDownLeftDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, -1, -1, outX, outY); }
    void GetDownRightDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, 1, -1, outX, outY); }
    void GetTopLeftDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, -1, 1, outX, outY); }
    void GetTopRightDirection(int x, int y, int& outX, int& outY) const { Turned(x, y, 1, 1, outX, outY); }

    static Color32 LerpColor(Color32 a, Color32 b, float t);
    static Color32 GetWhiteColor32() { return {255, 255, 255, 255}; }

    // The material of a cell, clamped into the table so a stray id never reads outside it.
    const PixelMaterial& MaterialOf(const Pixel& pixel) const { return pixelFactory.MaterialClamped(pixel.materialId); }
    SoundCheckContainer& Sound() { return SoundCheckContainerBuffer[JobIndex]; }

    // Generic physics: phase change, heat, burning, electricity, spouts, explosions.
    bool CheckAggregateState(Pixel& pixel, SimRandom& rnd) {
        // Nearly every call finds the cell between its thresholds.
        if (!pixelFactory.Hot(pixel.materialId).MayChangePhase(pixel.temperature)) return false;
        return ChangePhase(pixel, rnd);
    }
    void DoHeatTransmit(Pixel& pixel, SimRandom& rnd);
    void DoBurning(Pixel& pixel, SimRandom& rnd);
    void DoElectric(Pixel& pixel, SimRandom& rnd);
    void DoSpout(Pixel& pixel, SimRandom& rnd);
    // The action table's form: breaks what it can at mid power and heats the rim.
    void DoExplosion(int x, int y, int range, std::span<const int> biProduct, SimRandom& rnd, bool playSound,
                     int instigator);
    // The weapons' form: skips the top row, a harder power curve, changes without breaking.
    void DoExplosion(int x, int y, int range, const SmallIdList& biProduct, SimRandom& rnd, bool playSound,
                     int instigator);
    bool BreakPixel(Pixel& pixel, SimRandom& rnd);

    // The custom 3 x 3 action interpreter.
    void MoveCustom(Pixel& pixel, const ActionTable& methodMap, SimRandom& rnd);

private:
    // What a step looks up once: the turned neighbours as flat index steps.
    struct StepContext;
    StepContext MakeStepContext() const;
    // The step of the cell at (posX, posY) on a working copy, if it is waiting.
    void StepCell(int posX, int posY, SimRandom& rnd);
    // The cells of one line of the walk (see WalkLines). A waiting powder or liquid away from
    // the grid's edges that cannot move, or such a solid, is stepped in place; every other
    // cell as StepCell.
    template <bool AlongRow>
    void StepLine(const int* order, int n, int fixed, SimRandom& rnd, const StepContext& c);
    // The step of a waiting cell on its working copy; heldUp is 1 or 0 when the held-up test
    // has been made already, -1 when not.
    void StepCopy(const Pixel& stored, SimRandom& rnd, int heldUp);
    // What a step does after the cell's behaviour: spout, heat, burning, electricity, age
    // and mark, on the working copy, which is then written back.
    void FinishCopy(Pixel& pixel, SimRandom& rnd);
    // The step of a waiting powder or liquid away from the grid's edges, stored at (x, y),
    // neither charged nor burning, that can move: its mover's draws and tries worked out on
    // the grid itself, a move swapping the two records in place, then the heat exchange.
    // False, with nothing written and rnd as it was, when a try meets a reaction that takes
    // place or has no chance draw, an id outside the table or a record not stored at its own
    // position: the full path decides.
    bool MoveInPlace(Pixel* cell, int x, int y, const HotMaterial& h, const uint8_t* row, SimRandom& rnd,
                     const StepContext& c);
    // The heat exchange, age and mark of a held or moved cell at `at`, stored at (x, y) with
    // its heat neighbours in the grid, on the grid itself; false, with nothing written,
    // when a phase may change or a neighbour is not plain (the full path decides).
    bool FinishInPlace(Pixel* at, int x, int y, const HotMaterial& h, const StepContext& c);
    bool TryMoveInto(Pixel& pixel, int targetX, int targetY, SimRandom& rnd, int leaveBehind);
    // Whether all three moves of a powder (down, then both diagonals) are blocked.
    bool PowderIsHeldUp(const Pixel& pixel) const;
    // The same for a liquid: the three cells below and both sides.
    bool LiquidIsHeldUp(const Pixel& pixel) const;
    struct BlockTest;
    // Whether a heat exchange with s, for a cell of materialId at temperature t (bits tb)
    // that KeepsHeat, changes nothing: s is empty or the border, or at the same temperature
    // (bit for bit) and of the same material or one that keeps its phase there.
    bool SameHeat(const Pixel& s, int32_t materialId, float t, uint32_t tb) const {
        if (s.hasValue == 0 || s.isBorder == 1) return true;
        if (std::bit_cast<uint32_t>(s.temperature) != tb) return false;
        return s.materialId == materialId || !pixelFactory.Hot(s.materialId).MayChangePhase(t);
    }
    // Whether a cell at temperature t of the material h keeps it through exchanges that
    // change nothing: t is its own mean and inside h's thresholds.
    static bool KeepsHeat(float t, const HotMaterial& h) {
        return std::bit_cast<uint32_t>((t + t) * 0.5f) == std::bit_cast<uint32_t>(t) && !h.MayChangePhase(t);
    }
    // CheckAggregateState for a cell past one of its thresholds.
    bool ChangePhase(Pixel& pixel, SimRandom& rnd);
    void Turned(int x, int y, int dx, int dy, int& outX, int& outY) const {
        int tx, ty;
        GetDirectionAffectByGravity(dx, dy, tx, ty);
        outX = x + tx;
        outY = y + ty;
    }
};

template <typename Visit>
void PixelWorldSimulationJob::Walk(SimRandom& rnd, Visit&& visit) {
    WalkLines(rnd, [&visit](const int* order, int n, int fixed, bool alongRow) {
        if (alongRow) {
            for (int i = 0; i < n; ++i) visit(order[i], fixed);
        } else {
            for (int j = n - 1; j >= 0; --j) visit(fixed, order[j]);
        }
    });
}

template <typename VisitLine>
void PixelWorldSimulationJob::WalkLines(SimRandom& rnd, VisitLine&& visitLine) {
    std::vector<int> X(xIndexes.begin(), xIndexes.end());
    std::vector<int> Y(yIndexes.begin(), yIndexes.end());
    const int nx = static_cast<int>(X.size());
    const int ny = static_cast<int>(Y.size());
    const int yMin = YMin < 0 ? 0 : (YMin > ny ? ny : YMin);
    const int yMax = YMax < 0 ? 0 : (YMax > ny ? ny : YMax);
    // Each swap draws over the whole array, not over 0..d. The generator is worked on in a
    // local copy, which the writes to the array cannot alias.
    auto shuffle = [&rnd](std::vector<int>& a) {
        const int n = static_cast<int>(a.size());
        SimRandom local = rnd;
        int* v = a.data();
        for (int d = n - 1; d >= 1; --d) std::swap(v[d], v[local.NextInt(n)]);
        rnd = local;
    };
    auto walkRow = [&](int row) {
        shuffle(X);
        visitLine(X.data(), nx, row, true);
    };
    auto walkColumn = [&](int column) {
        shuffle(Y);
        visitLine(Y.data(), ny, column, false);
    };
    // The cells of the line two ahead are fetched while this one is stepped: a line of a
    // band is far from the last in memory, and stepping a cell waits on its neighbours.
    // The neighbours just outside the band are read as often as its own edge cells.
    constexpr int ahead = 2;
    auto widened = [](std::span<const int> line) {
        std::vector<int> w;
        w.reserve(line.size() + 2);
        for (int v : line)
            for (int d = -1; d <= 1; ++d) w.push_back(v + d);
        std::sort(w.begin(), w.end());
        w.erase(std::unique(w.begin(), w.end()), w.end());
        return w;
    };
    const bool byRows = angleShift != 2 && angleShift != 6;
    const std::vector<int> fetchX = byRows ? widened(xIndexes) : std::vector<int>{};
    const std::vector<int> fetchY = byRows ? std::vector<int>{} : widened(yIndexes);
    auto fetchRow = [&](int j) {
        if (Buffer == nullptr || j < 0 || j >= ny) return;
        const int row = Y[static_cast<size_t>(j)];
        for (int x : fetchX)
            if (InBounds(x, row)) __builtin_prefetch(&Buffer[ToFlatIndex(x, row)], 1);
    };
    auto fetchColumn = [&](int i) {
        if (Buffer == nullptr || i < 0 || i >= nx) return;
        const int column = X[static_cast<size_t>(i)];
        for (int y : fetchY)
            if (InBounds(column, y)) __builtin_prefetch(&Buffer[ToFlatIndex(column, y)], 1);
    };
    auto rowsUp = [&] {
        for (int j = 0; j < ny; ++j) {
            fetchRow(j + ahead);
            walkRow(Y[static_cast<size_t>(j)]);
        }
    };
    auto rowsDown = [&] {
        for (int j = yMax - 1; j >= yMin; --j) {
            if (j - ahead >= yMin) fetchRow(j - ahead);
            walkRow(Y[static_cast<size_t>(j)]);
        }
    };
    auto columnsRight = [&] {
        for (int i = 0; i < nx; ++i) {
            fetchColumn(i + ahead);
            walkColumn(X[static_cast<size_t>(i)]);
        }
    };
    auto columnsLeft = [&] {
        for (int i = nx - 1; i >= 0; --i) {
            fetchColumn(i - ahead);
            walkColumn(X[static_cast<size_t>(i)]);
        }
    };
    const bool whole = StreamPass == 0;
    switch (WrapAngle(angleShift)) {
        case 0: case 1: case 7: whole ? rowsUp() : rowsDown(); break;
        case 3: case 4: case 5: whole ? rowsDown() : rowsUp(); break;
        case 2: whole ? columnsRight() : columnsLeft(); break;
        case 6: whole ? columnsLeft() : columnsRight(); break;
        default: break;
    }
}

// A job record for placing whole objects into a world; its step does nothing yet.
struct PixelObjectWorldSimulationJob {
    int createMaterial = 0;
    int createPosX = 0;
    int createPosY = 0;
    int createId = 0;
    uint32_t RandomSeed = 0;
    PixelFactory pixelFactory;
    int BufferWidth = 0;
    int BufferHeight = 0;
    Pixel* Buffer = nullptr;
    float DeltaTime = 0;
    void Execute() {}
};

// The stand-alone powder step over a raw cell array; kept for tools, no step calls it.
namespace ConcreteBehaviour {
void PowderBehaviour(Pixel& pixel, int bufferWidth, int bufferHeight, Pixel* buffer, SimRandom& rnd);
}

}  // namespace Tessark::Simulator
