/*
 * Turns a chunk's cells into JSON text and back, and brings loaded cells into the simulation's
 * limits. ForEachField is the one list of cell fields: SerializeChunk and ParseChunk both walk it,
 * so the names written are the names looked for. ParseChunk stops at the first error and returns
 * no cells at all. ClampToSimulation is a separate step for values that fit their type but not the
 * simulation, and it expects the caller to have checked the position and material id.
 */
#include "world/Saves/WorldChunkFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/store/JsonLimits.h"
#include "sim/PixelTypes.h"

namespace Tessark::WorldSaves {
using Simulator::Pixel;

namespace {

// The cell fields in declaration order, for writing and reading alike.
template <class F>
void ForEachField(Pixel& p, F&& f) {
    // These names are the file format. Reading finds a field by name, so order in the file does
    // not matter there, but a missing name refuses the whole chunk: a field added or renamed here
    // makes chunk files written before the change fail to load.
    f("x", p.x);
    f("y", p.y);
    f("lifeTime", p.lifeTime);
    f("growStep", p.growStep);
    f("spoutElement", p.spoutElement);
    f("temperature", p.temperature);
    f("electricCharge", p.electricCharge);
    f("electricChargeCooldown", p.electricChargeCooldown);
    f("burnLifetime", p.burnLifetime);
    f("materialId", p.materialId);
    f("isBurning", p.isBurning);
    f("isBorder", p.isBorder);
    f("hasValue", p.hasValue);
    f("requireSimulation", p.requireSimulation);
    f("isDead", p.isDead);
    f("growColorSet", p.growColorSet);
    f("attributeType", p.attributeType);
    f("attributeValue", p.attributeValue);
    f("clone", p.clone);
    f("moist", p.moist);
    f("food", p.food);
    f("reactionAttributeType", p.reactionAttributeType);
    f("reactionAttributeValue", p.reactionAttributeValue);
    f("flipX", p.flipX);
    f("flipY", p.flipY);
    f("r", p.r);
    f("g", p.g);
    f("b", p.b);
    f("a", p.a);
}

template <class T>
void AppendNumber(std::string& out, T value) {
    // Room for the longest result: a 64-bit integer takes at most 20 characters and the shortest
    // form of a double at most 24, so to_chars does not run out of space.
    char buffer[64];
    if constexpr (std::floating_point<T>) {
        // JSON has no NaN or infinity; like the engine's serializer they become null.
        if (!std::isfinite(value)) {
            out += "null";
            return;
        }
        // The shortest text that reads back to the same float.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, end);
    } else {
        // Widening to int64_t lets one conversion serve every integer width, and an 8-bit flag of
        // 1 is written as the digit 1.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        out.append(buffer, end);
    }
}

}  // namespace

std::string SerializeChunk(std::span<const Pixel> cells) {
    std::string out;
    // The reserve is an estimate that saves regrowing the string; longer cells still fit, since it
    // grows as needed.
    out.reserve(cells.size() * 420 + 16);
    out += "{\"chunks\":[";
    bool firstCell = true;
    // Each cell is copied because ForEachField takes a mutable reference, which the const span
    // cannot give.
    for (Pixel cell : cells) {
        if (!firstCell) out += ',';
        firstCell = false;
        out += '{';
        bool firstField = true;
        ForEachField(cell, [&](const char* key, auto& value) {
            if (!firstField) out += ',';
            firstField = false;
            out += '"';
            out += key;
            out += "\":";
            AppendNumber(out, value);
        });
        out += '}';
    }
    out += "]}";
    return out;
}

std::expected<std::vector<Pixel>, std::string> ParseChunk(std::string_view text) {
    // The format itself nests three deep (object, array, cell object), so the limit of 8 does not
    // touch a file written by SerializeChunk.
    nlohmann::json root = Engine::ParseJsonLimited(text, 8);
    if (root.is_discarded()) return std::unexpected("the text is not JSON (or nests too deep)");
    if (!root.is_object()) return std::unexpected("the text is not an object");
    auto chunks = root.find("chunks");
    if (chunks == root.end() || !chunks->is_array()) return std::unexpected("\"chunks\" is missing or not an array");
    // 64 cells are two rows and pass, 65 are refused. An empty array passes too and gives an empty
    // vector.
    if (chunks->size() % ChunkWidth != 0)
        return std::unexpected("the chunk holds " + std::to_string(chunks->size()) + " cells, not whole rows of 32");
    if (chunks->size() > static_cast<size_t>(MaxChunkRows) * ChunkWidth)
        return std::unexpected("the chunk holds " + std::to_string(chunks->size() / ChunkWidth) + " rows, more than " +
                               std::to_string(MaxChunkRows));

    std::vector<Pixel> cells;
    cells.reserve(chunks->size());
    std::string error;
    for (size_t i = 0; i < chunks->size() && error.empty(); ++i) {
        const nlohmann::json& object = (*chunks)[i];
        if (!object.is_object()) {
            error = "cell " + std::to_string(i) + " is not an object";
            break;
        }
        Pixel cell{};
        ForEachField(cell, [&](const char* key, auto& value) {
            using T = std::remove_reference_t<decltype(value)>;
            // ForEachField has no early exit, so after a failure the remaining fields are skipped
            // here, which also keeps the first error from being overwritten.
            if (!error.empty()) return;
            auto it = object.find(key);
            if (it == object.end()) {
                error = "cell " + std::to_string(i) + " has no \"" + key + "\"";
                return;
            }
            if constexpr (std::floating_point<T>) {
                if (it->is_null()) {
                    value = T{0};  // a non-finite value was written as null
                } else if (it->is_number()) {
                    // A whole number such as 5 is accepted for a float field as well.
                    value = static_cast<T>(it->get<double>());
                } else {
                    error = "cell " + std::to_string(i) + " \"" + key + "\" is not a number";
                }
            } else {
                // A number written with a fraction or exponent, even 1.0, counts as a float in the
                // JSON library and is refused for an integer field.
                if (!it->is_number_integer()) {
                    error = "cell " + std::to_string(i) + " \"" + key + "\" is not an integer";
                    return;
                }
                bool fits = false;
                // The JSON library stores non-negative integers as unsigned and negative ones as
                // signed, so each kind is compared in its own 64-bit type before narrowing. For a
                // uint8_t flag 255 fits, 256 fails in the first branch and -1 fails in the second;
                // a plain cast would have wrapped them to 0 and 255.
                if (it->is_number_unsigned()) {
                    const uint64_t v = it->get<uint64_t>();
                    fits = v <= static_cast<uint64_t>(std::numeric_limits<T>::max());
                    if (fits) value = static_cast<T>(v);
                } else {
                    const int64_t v = it->get<int64_t>();
                    fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                           v <= static_cast<int64_t>(std::numeric_limits<T>::max());
                    if (fits) value = static_cast<T>(v);
                }
                if (!fits) error = "cell " + std::to_string(i) + " \"" + key + "\" is out of range";
            }
        });
        // A cell joins the result once all its fields have been read.
        if (error.empty()) cells.push_back(cell);
    }
    if (!error.empty()) return std::unexpected(error);
    return cells;
}

// Changes values in place and reports nothing, so an out-of-range field is corrected where
// ParseChunk would refuse. The position and materialId are left alone; LoadChunk checks those
// before it calls this.
void ClampToSimulation(Pixel& p, int materialCount) {
    auto clampInt = [](auto& v, int lo, int hi) {
        using T = std::remove_reference_t<decltype(v)>;
        // The comparison runs in 64 bits so that fields of different widths share one helper. The
        // limits passed must fit the field's own type, or the cast back would change them.
        v = static_cast<T>(std::clamp(static_cast<int64_t>(v), static_cast<int64_t>(lo), static_cast<int64_t>(hi)));
    };
    // Finiteness is tested first because std::clamp hands a NaN back unchanged. An infinity
    // becomes 0, not the nearer limit.
    auto clampFloat = [](float& v, float lo, float hi) { v = std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
    // With 60 materials the last id is 59. The floor of 0 keeps the upper limit above the -1 used
    // below even for a count of 0 or less.
    const int lastMaterial = std::max(0, materialCount - 1);
    // Counters only ever count up from 0; a negative one would reach float-to-int casts.
    clampInt(p.burnLifetime, 0, std::numeric_limits<int32_t>::max());
    // A material id (spouts, eggs, seeds), a height still to grow, or -1 for a funnel cell.
    clampInt(p.spoutElement, -1, lastMaterial);
    if (p.materialId == static_cast<int>(Simulator::PixelMaterialId::Tornado)) {
        // A tornado's height grows toward its strength, which merging caps at 90.
        clampInt(p.attributeValue, std::numeric_limits<int16_t>::min(), MaxTornadoStrength);
        clampInt(p.spoutElement, -1, MaxTornadoStrength + 1);
    }
    // An unknown id falls back to 0, not to the nearest known one: with 60 materials, 59 stays and
    // 60 becomes 0.
    if (p.clone >= materialCount) p.clone = 0;  // the material a cloner makes
    clampFloat(p.temperature, MinTemperature, MaxTemperature);
    clampFloat(p.electricCharge, -MaxCharge, MaxCharge);
    clampFloat(p.electricChargeCooldown, 0.0f, MaxCharge);
    for (uint8_t* flag : {&p.isBurning, &p.hasValue, &p.requireSimulation, &p.isDead, &p.flipX, &p.flipY})
        *flag = *flag != 0 ? 1 : 0;
    p.isBorder = 0;  // border cells exist only outside the grid
}

}  // namespace Tessark::WorldSaves
