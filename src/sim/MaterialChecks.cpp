/*
 * Looks through the material assets for values that contradict each other or break a limit, and
 * returns one line of text per finding without changing an asset. A first pass tests each
 * material's own numbers, its melting and freezing partners, its movement tables and its
 * reactions; a second compares densities, palettes and lit colours. Partners are looked up by
 * using the material id as an index, so the list has to be in id order.
 */
#include "sim/MaterialChecks.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "sim/PixelFactory.h"

namespace Tessark::Simulator {
namespace {

// The message in CheckTable spells out this number, so the two must change together.
constexpr int kListCapacity = 15;
// An explosion of 14 passes and 15 is reported; that message also carries the number as text.
constexpr int kBandReach = 15;

std::string File(const PixelMaterialSO& so) { return "materials/" + so.name + ".json"; }

bool Contains(const std::vector<PixelMaterialId>& list, PixelMaterialId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Materials a player sets side by side and tells apart by colour: each group needs palettes
// of its own.
const char* ComparedGroup(const std::string& name) {
    auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
    auto ends = [&](const char* s) {
        const std::string t(s);
        // The length is tested first because the unsigned subtraction would wrap for a name
        // shorter than the suffix.
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    // The first match wins, so the order decides for a name that fits two groups: one starting
    // with "Liquid" and ending in "Gas" is liquefied, not vapour.
    if (starts("Molten") || name == "Magma") return "molten";
    if (ends("Cloud") || name == "Pyrocumulus") return "cloud";
    if (ends("Seed") || name == "Seeds" || name == "MushroomSpore") return "seed";
    if (starts("Led")) return "LED";
    if (starts("Frozen") || (ends("Ice") && name != "Ice")) return "frozen";
    if (starts("Liquid")) return "liquefied";
    if (ends("Gas")) return "vapour";
    if (ends("Bomb")) return "bomb";
    if (ends("Ray")) return "ray";
    if (starts("Anti")) return "anti";
    return nullptr;
}

// The state's plausible range of densities in kg/m3 (water 1000, air 1.2).
bool DensityInRange(PixelState state, float density) {
    // A density of 20 passes for a gas but is too low for a liquid. States without a case of their
    // own are not limited.
    switch (state) {
        case PixelState::Gas: return density > 0.0f && density <= 20.0f;
        case PixelState::Liquid: return density >= 50.0f && density <= 25000.0f;
        case PixelState::Powder:
        case PixelState::Solid: return density >= 10.0f && density <= 25000.0f;
        default: return true;
    }
}

// Out-of-range values are clamped and halves round up, so 1.2 gives 255 and 0.5 gives 128. Colours
// that differ by less than a step can thus compare as equal.
int Channel(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Positions one table can add to each movement list, counting every action.
void CheckTable(const PixelMaterialSO& so, const std::vector<Row>& rows, const char* which, std::vector<std::string>& out) {
    // The sums run over the whole table, a worst case that does not ask whether all the actions
    // can apply at once. Each list has its own count: 15 fit, 16 are reported.
    int primary = 0, secondary = 0, swap = 0;
    for (const Row& row : rows)
        for (const Tile& tile : row.cols)
            for (const BehaviourActionSO& a : tile.actions) {
                primary += a.type == CustomBehaviourType::MovePrimary;
                secondary += a.type == CustomBehaviourType::MoveSecondary;
                swap += a.type == CustomBehaviourType::Swap;
            }
    if (primary > kListCapacity || secondary > kListCapacity || swap > kListCapacity)
        out.push_back(File(so) + ": " + which + " adds more than 15 positions to one movement list");
}

}  // namespace

std::vector<std::string> CheckMaterialAssets(const std::vector<PixelMaterialSO>& assets) {
    std::vector<std::string> problems;
    // Takes assets[i] to be the material with id i; an id past the end gives null, and the partner
    // checks then skip it.
    auto byId = [&](PixelMaterialId id) -> const PixelMaterialSO* {
        const auto i = static_cast<size_t>(id);
        return i < assets.size() ? &assets[i] : nullptr;
    };
    for (const PixelMaterialSO& so : assets) {
        // A name that is no material id gets this one message, and both passes skip its other
        // checks.
        const auto id = ParsePixelMaterialId(so.name);
        if (!id) {
            problems.push_back(File(so) + ": not a material name");
            continue;
        }
        if (*id != PixelMaterialId::Empty && so.density <= 0) problems.push_back(File(so) + ": density must be above 0");
        if (*id != PixelMaterialId::Empty && so.colors.empty()) problems.push_back(File(so) + ": no colours");
        if (!PixelFactory::IsWeapon(static_cast<int>(*id)) && so.explosion >= kBandReach)
            problems.push_back(File(so) + ": explosion " + std::to_string(so.explosion) + " is 15 or more outside the weapon set");
        // Compared only when both changes exist, as otherwise one of the temperatures has no use
        // here. Equal temperatures pass.
        if (!so.hotMaterials.empty() && !so.coldMaterials.empty() && so.belowAggregateTemperature > so.upperAggregateTemperature)
            problems.push_back(File(so) + ": freezes above the temperature it melts at");
        // A result that turns straight back at a temperature on the wrong side would flicker.
        for (PixelMaterialId hot : so.hotMaterials) {
            // Example: this material melts at 0 and its result freezes back below 5. At 3 the
            // result would freeze, melt again and so on.
            const PixelMaterialSO* r = byId(hot);
            if (r && Contains(r->coldMaterials, *id) && r->belowAggregateTemperature > so.upperAggregateTemperature)
                problems.push_back(File(so) + ": " + r->name + " turns back into it above the point it forms at");
        }
        for (PixelMaterialId cold : so.coldMaterials) {
            // The mirror case: this material freezes at 0 and its result melts back above -5, so
            // at -3 the two would keep swapping.
            const PixelMaterialSO* r = byId(cold);
            if (r && Contains(r->hotMaterials, *id) && r->upperAggregateTemperature < so.belowAggregateTemperature)
                problems.push_back(File(so) + ": " + r->name + " turns back into it below the point it forms at");
        }
        if (so.isFlammable && so.flameSensitivity <= 0 && !so.isNatureBurn)
            problems.push_back(File(so) + ": flammable but never catches fire (flameSensitivity 0)");
        // Each table is counted by itself; their positions are not added together.
        CheckTable(so, so.customBehaviourArray, "customBehaviourArray", problems);
        CheckTable(so, so.customBehaviourWhenPoweredArray, "customBehaviourWhenPoweredArray", problems);
        for (const ReactionInfo& r : so.reactions)
            if (r.chance == 0 && r.elem1 == *id && r.elem2 == r.target && r.temp1 == 0 && r.temp2 == 0 && r.func == 0)
                problems.push_back(File(so) + ": reaction with " + std::string(ToString(r.target)) +
                                   " always applies and changes nothing (it only blocks movement)");
    }
    // Palettes that a player compares must differ; a lit conductor must not look unlit.
    std::map<std::pair<std::string, std::vector<int>>, std::string> seen;
    for (const PixelMaterialSO& so : assets) {
        const auto id = ParsePixelMaterialId(so.name);
        if (!id || *id == PixelMaterialId::Empty) continue;
        if (!DensityInRange(so.pixelState, so.density))
            problems.push_back(File(so) + ": density " + std::to_string(so.density) + " is outside the range of its state");
        std::vector<int> palette;
        // Alpha is left out. The order and number of colours count, so the same colours in another
        // order make a different palette.
        for (const ColorF& c : so.colors)
            for (float v : {c.r, c.g, c.b}) palette.push_back(Channel(v));
        // Empty palettes are left out, since they would all match each other; the first pass has
        // already reported them.
        if (const char* group = ComparedGroup(so.name); group && !palette.empty()) {
            // emplace keeps the first owner of a palette, so a third material with the same one is
            // also reported against the first.
            const auto [it, fresh] = seen.emplace(std::pair{std::string(group), palette}, so.name);
            if (!fresh) problems.push_back(File(so) + ": same palette as " + it->second + " (" + group + " materials must differ)");
        }
        if (const Color32* lit = PixelFactory::ColorOnConductElectric(static_cast<int>(*id)))
            for (const ColorF& c : so.colors) {
                // Sum of the three channel differences, from 0 to 765. Differences of 15, 20 and
                // 10 make 45 and are too close; 16 in each channel makes 48 and passes.
                const int d = std::abs(Channel(c.r) - lit->r) + std::abs(Channel(c.g) - lit->g) + std::abs(Channel(c.b) - lit->b);
                if (d < 48) {
                    problems.push_back(File(so) + ": lit colour looks like its unlit palette");
                    // One unlit colour near the lit one is enough, and stopping here keeps it to
                    // one message per material.
                    break;
                }
            }
    }
    return problems;
}

}  // namespace Tessark::Simulator
