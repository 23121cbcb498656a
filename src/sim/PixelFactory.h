#pragma once
// The material table of the program, built once from the material assets: records indexed
// by material id, the phase-change and burn result lists, and the fixed lookup tables.
// Copies are cheap handles that share one table; every new cell record is made here.
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "sim/Pixel.h"
#include "sim/PixelMaterial.h"
#include "sim/PixelMaterialSO.h"
#include "sim/SimRandom.h"

namespace Tessark::Simulator {

enum class HeldMover : uint8_t { None = 0, Powder = 1, Liquid = 2, Still = 3 };

// The fields of a material that the step reads for nearly every cell, packed into a few
// bytes so that a lookup costs one cache line instead of the whole record.
struct HotMaterial {
    float density = 0;
    // Phase-change thresholds, a side counting only when the material has a result for it:
    // otherwise +infinity above and -infinity below, which no temperature passes.
    float hotLimit = std::numeric_limits<float>::infinity();
    float coldLimit = -std::numeric_limits<float>::infinity();
    PixelState state = PixelState::Powder;
    uint8_t isHeatConceal = 0;
    uint8_t streamPass = 0;
    // The plain movers whose step, when no move can succeed, is only their draws: a powder
    // or a liquid (not the spout, which has a step of its own); and the cells whose mover
    // does nothing at all (solids), which never move and draw nothing.
    HeldMover heldMover = HeldMover::None;
    // A liquid's spread draw is taken only with a fluid resistance above 0, against its
    // spread limit (PixelMaterial::liquidSpreadLimit).
    uint8_t liquidSpreads = 0;
    double liquidSpreadLimit = 100.0;

    // Whether CheckAggregateState would change a cell of this material at temperature t.
    bool MayChangePhase(float t) const { return t > hotLimit || t < coldLimit; }
};

class PixelFactory {
public:
    PixelFactory() = default;
    // Builds the table; faulty content is logged and construction goes on.
    PixelFactory(const std::vector<PixelMaterialSO>& mats, int bufferWidth, int bufferHeight);

    bool IsValid() const { return _data != nullptr; }
    void Dispose() {
        _data.reset();
        _materials = nullptr;
        _hot = nullptr;
        _pairs = nullptr;
        _gates = nullptr;
        _gateChances = nullptr;
        _count = 0;
    }

    const std::vector<PixelMaterial>& MaterialMap() const { return _data->materialMap; }
    // By id; the caller guarantees 0 <= id < TotalElement().
    const PixelMaterial& Material(int id) const { return _materials[id]; }
    // By id, clamped into the table, so an id read from a cell never indexes outside it.
    const PixelMaterial& MaterialClamped(int id) const { return _materials[Clamped(id)]; }
    bool HasMaterial(int id) const { return id >= 0 && id < _count; }
    // The packed fields by id, clamped like MaterialClamped.
    const HotMaterial& Hot(int id) const { return _hot[Clamped(id)]; }
    // For two ids in the table: true when neither has a reaction with the other that a move
    // of the first into the second could apply (the second's one-way reactions do not count).
    bool NoReaction(int mover, int target) const { return (Pair(mover, target) & PairNoReaction) != 0; }
    // The same, and the first is not denser: such a move fails without a draw.
    bool Blocks(int mover, int target) const { return (Pair(mover, target) & PairBlocked) != 0; }
    int TotalElement() const { return _count; }
    int BufferWidth() const { return _data->bufferWidth; }
    int BufferHeight() const { return _data->bufferHeight; }

    // Result lists (empty span when the material has none).
    std::span<const int16_t> HotStateResults(int id) const { return Results(_data->hotStateResultMap, id); }
    std::span<const int16_t> ColdStateResults(int id) const { return Results(_data->coldStateResultMap, id); }
    std::span<const int16_t> BurnStateResults(int id) const { return Results(_data->burnStateResultMap, id); }

    // Whether a denser cell of state `mover` may sink through a cell of state `target`.
    static bool CanSinkThrough(PixelState mover, PixelState target) {
        switch (mover) {
            case PixelState::Powder: return target == PixelState::Liquid || target == PixelState::Gas;
            case PixelState::Liquid: return target == PixelState::Liquid || target == PixelState::Gas;
            case PixelState::Gas: return target == PixelState::Gas;
            default: return false;
        }
    }
    static const std::array<std::pair<Color32, Color32>, 9>& GrowColorList();
    // The colour a charged cell of this material shows, or nullptr.
    static const Color32* ColorOnConductElectric(int materialId);
    static const std::array<PixelMaterialId, 44>& RandomCollection();
    static const std::array<PixelMaterialId, 21>& WeaponSet();
    static bool IsWeapon(int materialId);

    Pixel CreatePixel(int x, int y, int materialId, SimRandom& rnd) const;
    Pixel CreatePixel(int x, int y, PixelMaterialId materialId, SimRandom& rnd) const {
        return CreatePixel(x, y, static_cast<int>(materialId), rnd);
    }
    static Pixel CreateEmpty(int x, int y) { return Pixel::Empty(x, y); }
    // The requireSimulation value of the cells CreatePixel makes: 0, or the step's mark in
    // the copy a step's job holds (a cell made during a step waits for the next one).
    void SetCreatedMark(uint8_t mark) { _createdMark = mark; }
    uint8_t CreatedMark() const { return _createdMark; }

    Color32 GetColor(int materialId, SimRandom& rnd) const;
    static Color32 GetColor(std::span<const Color32> colors, SimRandom& rnd);
    static Color32 GetColor(Color32 color, SimRandom& rnd);

    static int GetElementBirthEntity(int materialId);
    static bool IsSoil(int materialId);
    static bool IsNeedFood(int materialId);
    static int GetRandomSeedMaterial(SimRandom& rnd);
    static int GetRandomMaterialId(SimRandom& rnd);
    int ToFlat(int x, int y) const { return x + y * _data->bufferWidth; }
    static int DirectionToSignature(int2 direction);
    static int2 SignatureToDirection(int signature);
    static int2 RotateRight90(int2 direction);
    static int2 RotateLeft90(int2 direction);
    static Color32 HSLToColor32(float h, float s, float l, float alpha);

    // The pair bits of one mover against every target id (PairBlocked as in Blocks).
    // PairChanceGated: every reaction that a move of the mover into the target could apply
    // has a chance draw (a chance other than 0), so a move whose chance draws all fail goes
    // on to density whatever the reactions' other conditions.
    static constexpr uint8_t PairNoReaction = 1, PairBlocked = 2, PairChanceGated = 4;
    const HotMaterial* HotTable() const { return _hot; }
    const uint8_t* PairTable() const { return _pairs; }
    const uint8_t* PairRow(int mover) const { return _pairs + static_cast<size_t>(mover) * static_cast<size_t>(_count); }
    // For a PairChanceGated pair: the chances of the mover's own reaction with the target
    // and of the target's with the mover (in that order, as a move tries them), as indices
    // into GateChances(); 0 where there is none that way.
    struct PairGate {
        uint8_t own = 0, theirs = 0;
    };
    const PairGate* GateTable() const { return _gates; }
    const float* GateChances() const { return _gateChances; }

private:
    // An id in the table as it is (one comparison), any other held at the nearer end.
    int Clamped(int id) const {
        if (static_cast<unsigned>(id) < static_cast<unsigned>(_count)) [[likely]] return id;
        return id < 0 ? 0 : _count - 1;
    }
    uint8_t Pair(int mover, int target) const {
        return _pairs[static_cast<size_t>(mover) * static_cast<size_t>(_count) + static_cast<size_t>(target)];
    }
    struct ResultList {
        int32_t id;
        std::vector<int16_t> ids;
    };
    struct Data {
        std::vector<PixelMaterial> materialMap;
        std::vector<ResultList> hotStateResultMap, coldStateResultMap, burnStateResultMap;  // sorted by id
        std::vector<HotMaterial> hot;
        std::vector<uint8_t> pairs;  // count x count Pair bits, row = mover
        std::vector<PairGate> gates;  // count x count, row = mover
        std::vector<float> gateChances;  // [0] unused
        int bufferWidth = 0, bufferHeight = 0, totalElement = 0;
    };
    static std::span<const int16_t> Results(const std::vector<ResultList>& map, int id);

    std::shared_ptr<const Data> _data;
    // The records of _data, kept at hand because every cell of every step looks one up.
    const PixelMaterial* _materials = nullptr;
    const HotMaterial* _hot = nullptr;
    const uint8_t* _pairs = nullptr;
    const PairGate* _gates = nullptr;
    const float* _gateChances = nullptr;
    int _count = 0;
    uint8_t _createdMark = 0;
};

// The asset conversion alone (scalar fields, colours, id, stream pass), logging its faults.
PixelMaterial ToPixelMaterial(const PixelMaterialSO& so);

}  // namespace Tessark::Simulator
