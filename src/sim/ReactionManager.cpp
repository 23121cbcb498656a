/*
 * Stores reactions under text keys made from their input ids and hands out copies on lookup.
 */
#include "sim/ReactionManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace Tessark::Simulator {

ReactionManager::ReactionManager(const std::vector<ReactionSO>& reactions) {
    for (const ReactionSO& so : reactions) {
        if (!_map.emplace(Key(so.reaction), so.reaction).second) Engine::Log::Error("Reaction key already Exist");
    }
}

std::string ReactionManager::Key(const Reaction& r) {
    int a = Id(r.input1), b = Id(r.input2);
    // Combine pairs are unordered: ids 7 and 3 give "37" either way round.
    if (r.type == ReactType::Combine && b < a) std::swap(a, b);
    return std::to_string(a) + std::to_string(b);
}

bool ReactionManager::TryGetReaction(const std::string& key, Reaction& reaction) const {
    auto it = _map.find(key);
    // A miss leaves the output argument untouched.
    if (it == _map.end()) return false;
    reaction = it->second;
    return true;
}

}  // namespace Tessark::Simulator
