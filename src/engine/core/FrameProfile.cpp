/*
 * Splits time among the frame parts through a per-thread chain of open scopes, each adding its own
 * share to the thread's totals when it closes.
 */
#include "engine/core/FrameProfile.h"

namespace Tessark::Engine::FrameProfile {
namespace {
thread_local Scope* t_innermost = nullptr;
thread_local FramePartTimes t_totals{};
}  // namespace

Scope::Scope(FramePart part) : _part(part), _start(std::chrono::steady_clock::now()), _outer(t_innermost) {
    t_innermost = this;
}

Scope::~Scope() {
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    // A 10 ms scope around a 4 ms one counts 6 ms. The outer scope is given the full elapsed time,
    // which already includes anything nested deeper.
    t_totals[static_cast<int>(_part)] += elapsed - _nested;
    if (_outer) _outer->_nested += elapsed;
    t_innermost = _outer;
}

FramePartTimes Take() {
    FramePartTimes out = t_totals;
    t_totals = {};
    return out;
}

const char* PartName(FramePart part) {
    switch (part) {
        case FramePart::Simulation: return "simulation";
        case FramePart::TextureUpload: return "texture upload";
        case FramePart::UIUpdate: return "UI update";
        case FramePart::Draw: return "draw";
    }
    return "?";
}

}  // namespace Tessark::Engine::FrameProfile
