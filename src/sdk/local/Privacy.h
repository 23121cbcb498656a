#pragma once
// Ids and tokens never reach the log in clear: log lines carry a short fingerprint that
// tells two ids apart without revealing either.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace CorvaneSDK::Local {

// "<hidden #1a2b3c4d>" for a non-empty id, "<empty>" otherwise.
inline std::string MaskId(std::string_view id) {
    if (id.empty()) return "<empty>";
    uint32_t h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    char buf[32];
    std::snprintf(buf, sizeof buf, "<hidden #%08x>", h);
    return buf;
}

}  // namespace CorvaneSDK::Local
