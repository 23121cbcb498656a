/*
 * Reads the spin prizes from JSON and copies them onto the strip. A fault in the file's overall
 * form ends the parse with an error text, while a fault in one slot is logged and costs only that
 * slot. ApplyTo then matches the kept slots to the strip's elements by position.
 */
#include "meta/Spin/SpinPrizeTable.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/util/Resources.h"

namespace Spins {

using Tessark::Engine::Log::Error;

std::expected<SpinPrizeTable, std::string> SpinPrizeTable::Load(std::string_view path) {
    auto text = Tessark::Engine::Resources::LoadText(path);
    if (!text) return std::unexpected(text.error());
    return Parse(*text, path);
}

std::expected<SpinPrizeTable, std::string> SpinPrizeTable::Parse(std::string_view text, std::string_view source) {
    const std::string src(source);
    // The false argument makes the parser return a discarded value on bad text instead of
    // throwing.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::unexpected(src + ": not a JSON object");
    if (!j.contains("slots") || !j["slots"].is_array()) return std::unexpected(src + ": \"slots\" must be a list");
    SpinPrizeTable table;
    if (j.contains("startIndex")) {
        if (!j["startIndex"].is_number_integer()) return std::unexpected(src + ": \"startIndex\" must be a whole number");
        table.startIndex = j["startIndex"].get<int32_t>();
    }
    if (j.contains("shuffle")) {
        if (!j["shuffle"].is_boolean()) return std::unexpected(src + ": \"shuffle\" must be true or false");
        table.shuffle = j["shuffle"].get<bool>();
    }
    int i = 0;
    for (const auto& s : j["slots"]) {
        // The counter also rises for slots left out, so messages name the position in the source
        // list, not in the table.
        const std::string at = src + ".slots[" + std::to_string(i++) + "]";
        if (!s.is_object() || !s.contains("rewards") || !s["rewards"].is_array() || s["rewards"].empty()) {
            Error(at + ": \"rewards\" must be a list with a prize; the slot is left out");
            continue;
        }
        Slot slot;
        // Zero is accepted: such a slot adds nothing to the draw's total. Without a rate the slot
        // keeps its default.
        if (s.contains("rate")) {
            if (!s["rate"].is_number() || !std::isfinite(s["rate"].get<double>()) || s["rate"].get<double>() < 0) {
                Error(at + ": \"rate\" must be a number from 0; the slot is left out");
                continue;
            }
            slot.rate = s["rate"].get<float>();
        }
        bool ok = true;
        for (const auto& r : s["rewards"]) {
            DailySpinElement::Reward reward;
            // The tests run left to right, so a value is read only after its kind is known. The
            // amount is compared as 64 bits before it is narrowed: 3000000000 is refused here
            // rather than wrapped.
            if (!r.is_object() || !r.contains("type") || !r["type"].is_string() ||
                (r.contains("metadata") && !r["metadata"].is_string()) ||
                (r.contains("amount") && (!r["amount"].is_number_integer() || r["amount"].get<int64_t>() < 0 ||
                                          r["amount"].get<int64_t>() > INT32_MAX))) {
                // One bad prize drops the whole slot; the break leaves only the inner loop, so the
                // flag carries the verdict out.
                ok = false;
                break;
            }
            reward.type = r["type"].get<std::string>();
            reward.metadata = r.value("metadata", std::string());
            reward.amount = r.value("amount", 0);
            reward.rate = slot.rate;
            slot.rewards.push_back(std::move(reward));
        }
        if (!ok) {
            Error(at + ": a prize needs a \"type\" text and a whole \"amount\" from 0; the slot is left out");
            continue;
        }
        table.slots.push_back(std::move(slot));
    }
    // Checked after the loop because the index counts kept slots: with 3 entries, one of them left
    // out, an index of 2 falls back to 0. An empty table skips the test.
    if (!table.slots.empty() && (table.startIndex < 0 || table.startIndex >= static_cast<int32_t>(table.slots.size()))) {
        Error(src + ": \"startIndex\" " + std::to_string(table.startIndex) + " names no slot; the first is used");
        table.startIndex = 0;
    }
    return table;
}

void SpinPrizeTable::ApplyTo(DailySpinHandler& handler) const {
    // Only the common length is written; surplus elements keep their own prizes, and null entries
    // are passed over.
    const size_t n = std::min(handler._elements.size(), slots.size());
    if (handler._elements.size() != slots.size())
        Tessark::Engine::Log::Warning("The spin strip has " + std::to_string(handler._elements.size()) +
                                      " slots and its content " + std::to_string(slots.size()));
    for (size_t i = 0; i < n; ++i)
        if (auto* e = handler._elements[i]) {
            e->rewards = slots[i].rewards;
            e->rate = slots[i].rate;
        }
    handler._startIndex = startIndex;
    handler._shuffleElement = shuffle;
}

}  // namespace Spins
