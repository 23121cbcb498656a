#pragma once
// The record of the running sandbox play session: when it started and whether one runs.
#include <chrono>

namespace Tessark {

struct Session {
    std::chrono::system_clock::time_point startDate{};
    bool IsStart = false;
};

}  // namespace Tessark
