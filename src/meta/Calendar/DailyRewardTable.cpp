/*
 * Turns the calendar's JSON text into lists of rewards per slot and hands them to the scene's
 * elements. Load reads the text and passes it to Parse, which calls ParseRewards for each slot and
 * for the spare's list; ApplyTo later copies the result onto the elements. Trouble with the
 * document as a whole comes back as an error string, while a bad slot or reward is only logged and
 * the rest still loads.
 */
#include "meta/Calendar/DailyRewardTable.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/util/Resources.h"

namespace Tessark::Handlers {

namespace {

using Reward = DailyRewardElement::Reward;

// where is the JSON path of the slot and prefixes its log lines; a malformed slot yields an empty
// list.
std::vector<Reward> ParseRewards(const nlohmann::json& slot, const std::string& where) {
    std::vector<Reward> out;
    if (!slot.is_object() || !slot.contains("rewards") || !slot["rewards"].is_array()) {
        Engine::Log::Error(where + ": \"rewards\" must be a list");
        return out;
    }
    int k = 0;
    for (const auto& r : slot["rewards"]) {
        // k advances before the checks can skip an entry, so the logged index is the position in
        // the file, not in out.
        const std::string at = where + ".rewards[" + std::to_string(k++) + "]";
        if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) {
            Engine::Log::Error(at + ": \"name\" must be a text");
            continue;
        }
        Reward reward;
        reward.name = r["name"].get<std::string>();
        if (r.contains("metadata")) {
            if (!r["metadata"].is_string()) {
                Engine::Log::Error(at + ": \"metadata\" must be a text");
                continue;
            }
            reward.metadata = r["metadata"].get<std::string>();
        }
        if (r.contains("amount")) {
            // The type test comes first, so 2.5 or "5" never reaches get. Reading as 64 bits lets
            // 3000000000 be compared and refused instead of wrapping in the int32_t below.
            if (!r["amount"].is_number_integer() || r["amount"].get<int64_t>() < 0 ||
                r["amount"].get<int64_t>() > INT32_MAX) {
                Engine::Log::Error(at + ": \"amount\" must be a whole number from 0");
                continue;
            }
            reward.amount = r["amount"].get<int32_t>();
        }
        const auto& keys = DailyRewardElement::reward_keys;
        // An unknown name only warns; the reward is still kept in the list.
        if (std::find(keys.begin(), keys.end(), reward.name) == keys.end())
            Engine::Log::Warning(at + ": unknown reward \"" + reward.name + "\" pays nothing");
        if (reward.name == "element" && reward.metadata.empty())
            Engine::Log::Warning(at + ": an element reward without an item name unlocks nothing");
        out.push_back(std::move(reward));
    }
    return out;
}

}  // namespace

std::expected<DailyRewardTable, std::string> DailyRewardTable::Load(std::string_view path) {
    auto text = Engine::Resources::LoadText(path);
    if (!text) return std::unexpected(text.error());
    return Parse(*text, path);
}

std::expected<DailyRewardTable, std::string> DailyRewardTable::Parse(std::string_view text, std::string_view source) {
    const std::string src(source);
    // With exceptions switched off, broken JSON gives a discarded value that the next line turns
    // into an error.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::unexpected(src + ": not a JSON object");
    if (!j.contains("slots") || !j["slots"].is_array()) return std::unexpected(src + ": \"slots\" must be a list");
    DailyRewardTable table;
    int i = 0;
    for (const auto& slot : j["slots"]) {
        // A slot that failed to parse still adds its empty list, so slot 3 stays at index 3 and
        // later rewards don't shift.
        table.slots.push_back(ParseRewards(slot, src + ".slots[" + std::to_string(i) + "]"));
        ++i;
    }
    if (j.contains("secondWeekSevenReward"))
        table.secondWeekSevenReward = ParseRewards(j["secondWeekSevenReward"], src + ".secondWeekSevenReward");
    return table;
}

void DailyRewardTable::ApplyTo(std::vector<DailyRewardElement*>& elements, DailyRewardElement* spare) const {
    // With 7 elements and 5 slots only the first 5 are written; the other two keep the rewards
    // they had.
    const size_t n = std::min(elements.size(), slots.size());
    if (elements.size() != slots.size())
        Engine::Log::Warning("The calendar has " + std::to_string(elements.size()) + " slots and its content " +
                             std::to_string(slots.size()));
    for (size_t i = 0; i < n; ++i)
        if (elements[i]) elements[i]->rewards = slots[i];
    if (spare && secondWeekSevenReward) spare->rewards = *secondWeekSevenReward;
}

}  // namespace Tessark::Handlers
