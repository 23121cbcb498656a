/*
 * Measures nesting with a counter in one pass, without recursion, before the parser sees the text.
 */
#include "engine/store/JsonLimits.h"

namespace Tessark::Engine {

bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escape covers one character: after \" the string goes on, and a bracket there is
            // not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

nlohmann::json ParseJsonLimited(std::string_view text, int maxDepth) {
    // The same value the parser returns for malformed text, so callers need one check.
    if (JsonNestsDeeperThan(text, maxDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace Tessark::Engine
