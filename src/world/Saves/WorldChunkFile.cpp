#include "world/Saves/WorldChunkFile.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>

#include <nlohmann/json.hpp>

namespace Tessark::WorldSaves {
using Simulator::Pixel;

namespace {

// The cell fields in declaration order, for writing and reading alike.
template <class F>
void ForEachField(Pixel& p, F&& f) {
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
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        out.append(buffer, end);
    }
}

}  // namespace

std::string SerializeChunk(std::span<const Pixel> cells) {
    std::string out;
    out.reserve(cells.size() * 420 + 16);
    out += "{\"chunks\":[";
    bool firstCell = true;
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
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return std::unexpected("the text is not JSON");
    if (!root.is_object()) return std::unexpected("the text is not an object");
    auto chunks = root.find("chunks");
    if (chunks == root.end() || !chunks->is_array()) return std::unexpected("\"chunks\" is missing or not an array");
    if (chunks->size() % ChunkWidth != 0)
        return std::unexpected("the chunk holds " + std::to_string(chunks->size()) + " cells, not whole rows of 32");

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
                    value = static_cast<T>(it->get<double>());
                } else {
                    error = "cell " + std::to_string(i) + " \"" + key + "\" is not a number";
                }
            } else {
                if (!it->is_number_integer()) {
                    error = "cell " + std::to_string(i) + " \"" + key + "\" is not an integer";
                    return;
                }
                bool fits = false;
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
        if (error.empty()) cells.push_back(cell);
    }
    if (!error.empty()) return std::unexpected(error);
    return cells;
}

}  // namespace Tessark::WorldSaves
