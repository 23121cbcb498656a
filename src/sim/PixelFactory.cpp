/*
 * Turns the authored material assets into a read-only table indexed by material id and answers the
 * simulation's lookups from it. Construction converts each asset, sorts records and result lists
 * by id, and then derives the packed records and the mover-by-target pair table; that order
 * matters because the later passes take a record's position as its id. The finished data sits
 * behind a shared const pointer, with raw pointers into its vectors cached for quick access. New
 * cells are filled from the table, with flips and colour noise drawn from the caller's random
 * source, so the order of draws shapes the result. The remaining functions are stateless:
 * membership tests, random picks, quarter-turn directions and colour conversion.
 */
#include "sim/PixelFactory.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/Log.h"

namespace Tessark::Simulator {
namespace Log = Tessark::Engine::Log;
namespace {

using M = PixelMaterialId;

// A non-weapon explosion at least this wide cannot run inside a 16-column band.
constexpr int kBandWidth = 16;
// Longer hot, cold or burn lists are cut to their first 63 entries, with no message logged.
constexpr size_t kMaxResults = 63;

// Membership here puts a material in stream pass 0 instead of 1 and exempts it from the explosion
// width check in ToPixelMaterial.
constexpr std::array<PixelMaterialId, 21> kWeapons{
    M::Nuke, M::Bomb, M::NExplosion, M::Supernova, M::Grenade, M::Dynamite, M::HBomb,
    M::DirtyBomb, M::EmpBomb, M::Fireball, M::Rocket, M::Antibomb, M::HotBomb, M::AntimatterBomb,
    M::PartyPopper, M::Flashbang, M::Landmine, M::Tornado, M::Earthquake, M::Tsunami, M::Blaster};

// The size 44 is repeated as the draw bound in GetRandomMaterialId and in the header's return
// type, so all of them must change together.
constexpr std::array<PixelMaterialId, 44> kRandomCollection{
    M::Sand, M::Water, M::WetSand, M::Fire, M::Smoke, M::Wood, M::Steam, M::Magma, M::Rock,
    M::Basalt, M::Sapling, M::Grass, M::Root, M::Plant, M::Dirt, M::Plasma, M::Lightning,
    M::Electric, M::Nuke, M::Snow, M::ThunderCloud, M::Acid, M::AcidGas, M::AcidIce, M::Ember,
    M::Tinder, M::SaltWater, M::Salt, M::Explosion, M::Iron, M::MoltenIron, M::Bomb, M::ColdFire,
    M::Cancer, M::Plague, M::Ant, M::Spider, M::Fly, M::Rat, M::Frog, M::Rainbow, M::Pinecone,
    M::Cactus, M::FlowerSeed};

// The size 9 is repeated as the draw bound in GetRandomSeedMaterial.
constexpr std::array<PixelMaterialId, 9> kSeedMaterials{
    M::GrassSeed, M::WheatSeed, M::FlowerSeed, M::BambooPlant, M::MushroomSpore, M::CornSeed,
    M::PotatoSeed, M::Cactus, M::PumpkinSeed};

constexpr std::array<std::pair<Color32, Color32>, 9> kGrowColors{{
    {{255, 122, 211, 255}, {99, 46, 31, 255}},
    {{213, 235, 206, 255}, {99, 42, 13, 255}},
    {{155, 0, 0, 255}, {74, 40, 24, 255}},
    {{194, 64, 8, 255}, {92, 49, 31, 255}},
    {{181, 139, 13, 255}, {130, 68, 39, 255}},
    {{21, 117, 21, 255}, {71, 27, 5, 255}},
    {{81, 169, 83, 255}, {160, 82, 45, 255}},
    {{122, 179, 30, 255}, {194, 183, 196, 255}},
    {{0, 91, 0, 255}, {160, 82, 45, 255}},
}};

struct ConductColor {
    PixelMaterialId id;
    Color32 color;
};
constexpr std::array<ConductColor, 10> kConductColors{{
    {M::Hydrogen, {125, 21, 229, 255}},
    {M::Helium, {241, 161, 255, 255}},
    {M::MercuryGas, {90, 150, 224, 255}},
    {M::Neon, {208, 24, 34, 255}},
    {M::LiquidNeon, {208, 24, 34, 255}},
    {M::LedR, {255, 0, 0, 255}},
    {M::LedG, {0, 255, 0, 255}},
    {M::LedB, {0, 0, 255, 255}},
    {M::LightBulb, {235, 235, 195, 255}},
    {M::Shocker, {255, 255, 98, 255}},
}};

// Keeps order and duplicates. Where a set is wanted, MaterialSet sorts and removes repeats;
// product and break-into lists keep theirs.
std::vector<int32_t> ToIds(const std::vector<PixelMaterialId>& ids) {
    std::vector<int32_t> out;
    out.reserve(ids.size());
    for (auto id : ids) out.push_back(static_cast<int32_t>(id));
    return out;
}

// Flattens the rows of three tiles in reading order, so row r, column c lands at 3 * r + c: row 2,
// column 1 becomes list 7. No rows gives an empty table, which stands for "absent"; a single row
// gives three lists from the asset and six empty ones.
ActionTable BuildActionTable(const std::vector<Row>& rows, const std::string& assetName) {
    ActionTable table;
    if (rows.empty()) return table;
    for (const Row& row : rows) {
        for (const Tile& tile : row.cols) {
            std::vector<BehaviourAction> list;
            list.reserve(tile.actions.size());
            for (const BehaviourActionSO& a : tile.actions) {
                // The action is still added after the message, so list positions and counts match
                // the asset.
                if (a.type == CustomBehaviourType::Create && a.biProductArray.empty())
                    Log::Error(assetName + ": Action is create but no bi product");
                list.push_back({a.type, ToIds(a.biProductArray), MaterialSet(ToIds(a.materialConditionalMap)), a.chance});
            }
            table.push_back(std::move(list));
        }
    }
    // The interpreter indexes nine lists; a short table is padded rather than read past.
    if (table.size() < 9) table.resize(9);
    return table;
}

uint8_t Flag(bool b) { return b ? 1 : 0; }

}  // namespace

Color32 ToColor32(const ColorF& c) {
    auto ch = [](float v) {
        // std::clamp passes NaN through, and converting NaN to an integer is undefined, so it is
        // replaced first. With the default rounding mode 0.5 gives 127.5 and then 128.
        if (std::isnan(v)) v = 0;
        v = std::clamp(v, 0.0f, 1.0f);
        return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Leaves the action tables, reactions, ignore set and break-into lists empty; the constructor
// fills those in afterwards.
PixelMaterial ToPixelMaterial(const PixelMaterialSO& so) {
    PixelMaterial m;
    m.state = so.pixelState;
    m.density = so.density;
    m.fluidResistance = static_cast<float>(so.fluidResistance);
    // A resistance of 0 or less keeps the default limit of 100, which avoids dividing by zero. A
    // resistance of 16 has a fourth root of 2 and so gets 50.
    if (m.fluidResistance > 0) m.liquidSpreadLimit = 100.0 / std::pow(static_cast<double>(m.fluidResistance), 0.25);
    m.fortification = so.fortification;
    m.startTemperature = so.startTemperature;
    m.maxBurnTime = so.maxBurnTime;
    m.isFlammable = Flag(so.isFlammable);
    m.flameSensitivity = so.flameSensitivity;
    m.isNatureBurn = Flag(so.isNatureBurn);
    m.isHeatConceal = Flag(so.isHeatConceal);
    m.movable = Flag(so.isMovable);
    m.electricConductivity = so.electricConductivity;
    m.startElectricCharge = so.startElectricCharge;
    m.upperAggregateTemperature = so.upperAggregateTemperature;
    m.belowAggregateTemperature = so.belowAggregateTemperature;
    m.canExtinguishFire = Flag(so.canExtinguishFire);
    m.flipX = Flag(so.flipX);
    m.flipY = Flag(so.flipY);
    m.explosion = so.explosion;
    m.concreteBehaviourType = so.concreteBehaviourType;
    m.methodPoweredConcreteBehaviourType = so.poweredConcreteBehaviourType;
    m.fireElement = static_cast<int32_t>(so.fireElement);
    for (const ColorF& c : so.colors) m.colors.push_back(ToColor32(c));
    m.hasHotState = Flag(!so.hotMaterials.empty());
    m.hasColdState = Flag(!so.coldMaterials.empty());

    // The id comes from the asset's name alone. A name that fails to parse still yields a record,
    // with id 0 and the default stream pass 1; if another record also has id 0, the constructor's
    // index check reports the shift.
    if (auto id = ParsePixelMaterialId(so.name)) {
        m.id = static_cast<int32_t>(*id);
        m.streamPass = PixelFactory::IsWeapon(m.id) ? 0 : 1;
        // Only logs: the material stays in pass 1. With a band of 16 the message starts at an
        // explosion of 15.
        if (m.streamPass == 1 && m.explosion >= kBandWidth - 1) Log::Error("Wrong Stream Pass " + so.name);
    } else {
        m.id = 0;
        Log::Error(so.name + ": name is invalid can not parse to PixelMaterialId");
    }
    if (so.density == 0 && m.id != 0) Log::Error(so.name + ": Density should not be zero");
    return m;
}

// Expects the ids of the assets to be exactly 0 to n - 1, in whatever order they come. Content
// faults are logged rather than thrown, so the table gets built regardless.
PixelFactory::PixelFactory(const std::vector<PixelMaterialSO>& mats, int bufferWidth, int bufferHeight) {
    auto data = std::make_shared<Data>();
    data->materialMap.reserve(mats.size());
    auto addResults = [](std::vector<ResultList>& map, int32_t id, const std::vector<PixelMaterialId>& ids) {
        // A material without results gets no entry at all, and Results then answers with an empty
        // span.
        if (ids.empty()) return;
        ResultList list{id, {}};
        for (size_t i = 0; i < ids.size() && i < kMaxResults; ++i) list.ids.push_back(static_cast<int16_t>(ids[i]));
        map.push_back(std::move(list));
    };
    for (const PixelMaterialSO& so : mats) {
        PixelMaterial m = ToPixelMaterial(so);
        addResults(data->hotStateResultMap, m.id, so.hotMaterials);
        addResults(data->coldStateResultMap, m.id, so.coldMaterials);
        addResults(data->burnStateResultMap, m.id, so.burnResults);
        m.methodMap = BuildActionTable(so.customBehaviourArray, so.name);
        m.methodPoweredMap = BuildActionTable(so.customBehaviourWhenPoweredArray, so.name);
        m.reactions = so.reactions;
        for (size_t i = 0; i < m.reactions.size(); ++i) {
            int32_t target = static_cast<int32_t>(m.reactions[i].target);
            // FindReaction is a binary search over reactionMap, so the map has to be sorted again
            // before the next lookup. Checking before inserting lets the first reaction win:
            // targets 7, 3, 7 give the entries (3, 1) and (7, 0).
            if (m.FindReaction(target) < 0) {
                m.reactionMap.emplace_back(target, static_cast<int32_t>(i));
                std::sort(m.reactionMap.begin(), m.reactionMap.end());
            }
        }
        m.behaviourIgnoreMap = MaterialSet(ToIds(so.ignoreElements));
        m.breakIntoBuffer = ToIds(so.breakIntoElements);
        for (const ColorF& c : so.breakIntoColors) m.breakIntoColorBuffer.push_back(ToColor32(c));
        data->materialMap.push_back(std::move(m));
    }
    // From here on position stands for id. Everything derived below must come after this sort.
    std::stable_sort(data->materialMap.begin(), data->materialMap.end(),
                     [](const PixelMaterial& a, const PixelMaterial& b) { return a.CompareTo(b) < 0; });
    for (size_t i = 0; i < data->materialMap.size(); ++i) {
        // One gap or duplicate shifts the records after it, so only the first mismatch is logged.
        // Ids 0, 1, 3 are reported as position 2 holding id 3.
        if (data->materialMap[i].id != static_cast<int32_t>(i)) {
            Log::Error("Material table is not indexed by id: position " + std::to_string(i) + " holds id " +
                       std::to_string(data->materialMap[i].id));
            break;
        }
    }
    // Results searches these lists by bisection, so they must be in id order before the packed
    // records below query them.
    auto byId = [](const ResultList& a, const ResultList& b) { return a.id < b.id; };
    std::stable_sort(data->hotStateResultMap.begin(), data->hotStateResultMap.end(), byId);
    std::stable_sort(data->coldStateResultMap.begin(), data->coldStateResultMap.end(), byId);
    std::stable_sort(data->burnStateResultMap.begin(), data->burnStateResultMap.end(), byId);
    data->totalElement = static_cast<int>(data->materialMap.size());
    data->bufferWidth = bufferWidth;
    data->bufferHeight = bufferHeight;
    const int n = data->totalElement;
    data->hot.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const PixelMaterial& m = data->materialMap[static_cast<size_t>(i)];
        HotMaterial& h = data->hot[static_cast<size_t>(i)];
        h.density = m.density;
        h.state = m.state;
        // Both the flag and a non-empty list are needed; otherwise the limit stays infinite and
        // MayChangePhase, which compares strictly, cannot pass on that side.
        if (m.hasHotState == 1 && !Results(data->hotStateResultMap, m.id).empty()) h.hotLimit = m.upperAggregateTemperature;
        if (m.hasColdState == 1 && !Results(data->coldStateResultMap, m.id).empty()) h.coldLimit = m.belowAggregateTemperature;
        h.isHeatConceal = m.isHeatConceal != 0 ? 1 : 0;
        h.streamPass = static_cast<uint8_t>(m.streamPass);
        // The spout keeps HeldMover::None whatever its behaviour type, because its step is more
        // than the plain movers' draws.
        if (m.id != Id(PixelMaterialId::Spout)) {
            if (m.concreteBehaviourType == ConcreteBehaviourType::Powder) h.heldMover = HeldMover::Powder;
            if (m.concreteBehaviourType == ConcreteBehaviourType::Liquid) h.heldMover = HeldMover::Liquid;
            if (m.concreteBehaviourType == ConcreteBehaviourType::Solid) h.heldMover = HeldMover::Still;
        }
        h.liquidSpreads = m.fluidResistance > 0 ? 1 : 0;
        h.liquidSpreadLimit = m.liquidSpreadLimit;
    }
    // A pair left at 0 claims no shortcut: it may have a reaction that needs no chance draw, so
    // the move has to be worked out in full.
    data->pairs.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
    data->gates.assign(static_cast<size_t>(n) * static_cast<size_t>(n), PairGate{});
    // Slot 0 is reserved so that index 0 can mean "no gate"; real chances start at 1.
    data->gateChances.assign(1, 0.0f);
    // A reaction that takes place only when its chance draw passes, as the index of its
    // chance (its other conditions can only keep it from taking place); 0 when it has no
    // draw or the table of chances is full.
    auto gateOf = [&data](const ReactionInfo& r) -> int {
        if (r.chance == 0) return 0;
        auto& list = data->gateChances;
        // Equal chances share one slot. Comparing bits rather than values lets even a NaN find its
        // own entry instead of adding a new one each time.
        for (size_t i = 1; i < list.size(); ++i)
            if (std::bit_cast<uint32_t>(list[i]) == std::bit_cast<uint32_t>(r.chance)) return static_cast<int>(i);
        // Indices are stored in a uint8_t, so 255 is the last usable one. Beyond that a reaction
        // counts as ungated, which costs the shortcut but leaves the result correct.
        if (list.size() > 255) return 0;
        list.push_back(r.chance);
        return static_cast<int>(list.size() - 1);
    };
    for (int a = 0; a < n; ++a) {
        const PixelMaterial& pa = data->materialMap[static_cast<size_t>(a)];
        for (int b = 0; b < n; ++b) {
            const PixelMaterial& pb = data->materialMap[static_cast<size_t>(b)];
            // Row is the mover, column the target: with 100 materials, mover 2 into target 5 is
            // entry 205. PairRow relies on this layout.
            const size_t at = static_cast<size_t>(a) * static_cast<size_t>(n) + static_cast<size_t>(b);
            uint8_t& pair = data->pairs[at];
            const int own = pa.FindReaction(b);
            int theirs = pb.FindReaction(a);
            // A direct reaction of the target belongs to the target's own moves, so it does not
            // count when the other cell moves into it.
            if (theirs >= 0 && pb.reactions[static_cast<size_t>(theirs)].isDirect == 1) theirs = -1;
            if (own < 0 && theirs < 0) {
                pair = PairNoReaction;
                // Negating "greater" makes equal densities block as well: 1 into 1 is blocked,
                // while 2 into 1 gets only PairNoReaction.
                if (!(pa.density > pb.density)) pair |= PairBlocked;
                continue;
            }
            const int ownGate = own < 0 ? 0 : gateOf(pa.reactions[static_cast<size_t>(own)]);
            const int theirGate = theirs < 0 ? 0 : gateOf(pb.reactions[static_cast<size_t>(theirs)]);
            // Each reaction that exists must have a gate, or the pair stays 0. An own gate of 3
            // with no reaction from the target is stored as {3, 0}; an own gate of 3 beside an
            // undrawn reaction from the target is not gated.
            if ((own >= 0 && ownGate == 0) || (theirs >= 0 && theirGate == 0)) continue;
            pair = PairChanceGated;
            data->gates[at] = {static_cast<uint8_t>(ownGate), static_cast<uint8_t>(theirGate)};
        }
    }
    // Moving the shared pointer does not move the vectors, and the data is const from here on, so
    // the pointers below stay valid for as long as a handle holds _data. Taking them earlier,
    // while gateChances could still grow, would leave them dangling.
    _data = std::move(data);
    _materials = _data->materialMap.data();
    _hot = _data->hot.data();
    _pairs = _data->pairs.data();
    _gates = _data->gates.data();
    _gateChances = _data->gateChances.data();
    _count = _data->totalElement;
}

// Needs the list sorted by id. The span views storage inside the shared data, so a caller must not
// keep it after the last handle is gone.
std::span<const int16_t> PixelFactory::Results(const std::vector<ResultList>& map, int id) {
    auto it = std::lower_bound(map.begin(), map.end(), id, [](const ResultList& l, int v) { return l.id < v; });
    if (it == map.end() || it->id != id) return {};
    return it->ids;
}

const std::array<std::pair<Color32, Color32>, 9>& PixelFactory::GrowColorList() { return kGrowColors; }

// The pointer refers to a static array and so outlives the factory.
const Color32* PixelFactory::ColorOnConductElectric(int materialId) {
    for (const auto& c : kConductColors)
        if (static_cast<int>(c.id) == materialId) return &c.color;
    return nullptr;
}

const std::array<PixelMaterialId, 44>& PixelFactory::RandomCollection() { return kRandomCollection; }
const std::array<PixelMaterialId, 21>& PixelFactory::WeaponSet() { return kWeapons; }

bool PixelFactory::IsWeapon(int materialId) {
    return std::any_of(kWeapons.begin(), kWeapons.end(), [&](PixelMaterialId w) { return static_cast<int>(w) == materialId; });
}

// Ids outside the table are clamped: -5 gives an empty cell, and one past the end gives the last
// material. The table must not be empty. Draws run in the order flipX, flipY, colour, and
// reordering them would change what a given random sequence produces.
Pixel PixelFactory::CreatePixel(int x, int y, int materialId, SimRandom& rnd) const {
    int id = std::clamp(materialId, 0, _data->totalElement - 1);
    // Material 0 is no cell at all: an occupied one would be an invisible wall.
    Pixel p = Pixel::Empty(x, y);
    // Set before the early return, so empty cells carry the mark too.
    p.requireSimulation = _createdMark;
    if (id == 0) return p;
    const PixelMaterial& m = Material(id);
    // The flip flag is tested first, so a material that cannot flip uses up no draw.
    p.flipX = (m.flipX == 1 && rnd.NextFloat() <= 0.5f) ? 1 : 0;
    p.flipY = (m.flipY == 1 && rnd.NextFloat() <= 0.5f) ? 1 : 0;
    Color32 c = GetColor(id, rnd);
    p.temperature = m.startTemperature;
    p.electricCharge = m.startElectricCharge;
    p.isBurning = m.isNatureBurn;
    p.materialId = id;
    p.hasValue = 1;
    p.growColorSet = -1;
    // Alpha is forced to opaque, whatever the palette says.
    p.SetColor(c.r, c.g, c.b, 255);
    return p;
}

// A material with colours costs four draws, one for the palette entry and three for the noise. One
// without still costs three, with the noise applied to black.
Color32 PixelFactory::GetColor(int materialId, SimRandom& rnd) const {
    const auto& colors = Material(std::clamp(materialId, 0, _data->totalElement - 1)).colors;
    if (colors.empty()) return GetColor(Color32{0, 0, 0, 0}, rnd);
    return GetColor(std::span<const Color32>(colors), rnd);
}

Color32 PixelFactory::GetColor(std::span<const Color32> colors, SimRandom& rnd) {
    if (colors.empty()) return GetColor(Color32{0, 0, 0, 0}, rnd);
    Color32 base = colors[static_cast<size_t>(rnd.NextInt(static_cast<int>(colors.size())))];
    return GetColor(base, rnd);
}

// Shifts the three colour channels by one shared offset, so brightness varies more than hue, and
// leaves alpha alone. Multiplying two draws makes small offsets more common than large ones. With
// u1 = u3 = 0.5 the offset is 3.75; u2 = 0.7 makes it negative and the cast truncates it to -3, so
// (100, 2, 250) becomes (97, 0, 247).
Color32 PixelFactory::GetColor(Color32 color, SimRandom& rnd) {
    float u1 = rnd.NextFloat();
    float u2 = rnd.NextFloat();
    float u3 = rnd.NextFloat();
    float offset = u1 * u3 * 15.0f;
    if (u2 > 0.5f) offset = -offset;
    int o = static_cast<int>(offset);
    auto ch = [o](uint8_t v) { return static_cast<uint8_t>(std::clamp(static_cast<int>(v) + o, 0, 255)); };
    return {ch(color.r), ch(color.g), ch(color.b), color.a};
}

int PixelFactory::GetElementBirthEntity(int materialId) {
    return materialId == Id(M::Bee) ? Id(M::Honey) : materialId;
}

// Decided by this list alone; the asset's isSoil flag is not consulted.
bool PixelFactory::IsSoil(int materialId) {
    switch (static_cast<M>(materialId)) {
        case M::Sand: case M::WetSand: case M::Dirt: case M::Mud: case M::Clay: case M::ClaySoil: case M::Mycelium:
            return true;
        default: return false;
    }
}

bool PixelFactory::IsNeedFood(int materialId) {
    switch (static_cast<M>(materialId)) {
        case M::Spider: case M::Fly: case M::Bird: case M::Frog: case M::Fish: return true;
        default: return false;
    }
}

int PixelFactory::GetRandomSeedMaterial(SimRandom& rnd) { return Id(kSeedMaterials[static_cast<size_t>(rnd.NextInt(9))]); }
int PixelFactory::GetRandomMaterialId(SimRandom& rnd) { return Id(kRandomCollection[static_cast<size_t>(rnd.NextInt(44))]); }

// Counts clockwise quarter turns from (0, 1). Any other vector, a diagonal or zero, also gives 0,
// so only the four unit directions survive a round trip through SignatureToDirection.
int PixelFactory::DirectionToSignature(int2 d) {
    if (d == int2{0, 1}) return 0;
    if (d == int2{1, 0}) return 1;
    if (d == int2{0, -1}) return 2;
    if (d == int2{-1, 0}) return 3;
    return 0;
}

int2 PixelFactory::SignatureToDirection(int signature) {
    switch (signature) {
        case 1: return {1, 0};
        case 2: return {0, -1};
        case 3: return {-1, 0};
        default: return {0, 1};
    }
}

// For the four unit directions this raises the signature by one, wrapping from 3 to 0. Other
// vectors come back unchanged, so a diagonal is not rotated.
int2 PixelFactory::RotateRight90(int2 d) {
    if (d == int2{0, 1}) return {1, 0};
    if (d == int2{1, 0}) return {0, -1};
    if (d == int2{0, -1}) return {-1, 0};
    if (d == int2{-1, 0}) return {0, 1};
    return d;
}

// Undoes RotateRight90, with the same pass-through for other vectors.
int2 PixelFactory::RotateLeft90(int2 d) {
    if (d == int2{0, 1}) return {-1, 0};
    if (d == int2{-1, 0}) return {0, -1};
    if (d == int2{0, -1}) return {1, 0};
    if (d == int2{1, 0}) return {0, 1};
    return d;
}

Color32 PixelFactory::HSLToColor32(float h, float s, float l, float alpha) {
    // NaN needs its own replacement because std::clamp would let it through: 1 for hue, saturation
    // and lightness, 0 for alpha.
    auto clamp01 = [](float v, float nanValue) { return std::isnan(v) ? nanValue : std::clamp(v, 0.0f, 1.0f); };
    h = clamp01(h, 1.0f);
    s = clamp01(s, 1.0f);
    l = clamp01(l, 1.0f);
    alpha = clamp01(alpha, 0.0f);
    float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
    float x = c * (1.0f - std::fabs(std::fmod(6.0f * h, 2.0f) - 1.0f));
    float m = l - c / 2.0f;
    float r, g, b;
    // A hue of exactly 1 falls to the last sector, where x is 0, and so gives the same red as hue
    // 0.
    if (h < 1.0f / 6.0f) { r = c; g = x; b = 0; }
    else if (h < 2.0f / 6.0f) { r = x; g = c; b = 0; }
    else if (h < 3.0f / 6.0f) { r = 0; g = c; b = x; }
    else if (h < 4.0f / 6.0f) { r = 0; g = x; b = c; }
    else if (h < 5.0f / 6.0f) { r = x; g = 0; b = c; }
    else { r = c; g = 0; b = x; }
    // Rounds down, unlike ToColor32: 0.5 becomes 127 here and 128 there. The clamp catches sums
    // that rounding pushes slightly outside the range.
    auto ch = [m](float v) { return static_cast<uint8_t>(std::clamp(std::floor((v + m) * 255.0f), 0.0f, 255.0f)); };
    return {ch(r), ch(g), ch(b), static_cast<uint8_t>(std::floor(alpha * 255.0f))};
}

}  // namespace Tessark::Simulator
