#pragma once
// Where a frame's time goes: the simulation, the texture uploads, the UI update and the
// drawing. Code marks its work with a Scope; a scope counts its own time less the time of
// the scopes opened inside it, so the parts of a frame add up to the frame. Only the
// thread that opens a scope sees it; the frame report and the benchmarks read the totals.
// Work started on other threads counts where the main thread waits for it (the home
// screen's intro world: its step runs beside the UI, its simulation part is the wait).
#include <array>
#include <chrono>

namespace Tessark::Engine {

enum class FramePart { Simulation, TextureUpload, UIUpdate, Draw };
inline constexpr int framePartCount = 4;

// One frame's (or several frames') seconds per part.
using FramePartTimes = std::array<double, framePartCount>;

namespace FrameProfile {

class Scope {
public:
    explicit Scope(FramePart part);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    FramePart _part;
    std::chrono::steady_clock::time_point _start;
    double _nested = 0;
    Scope* _outer;
};

// The seconds counted on this thread since the last Take, and starts counting afresh.
FramePartTimes Take();
// "simulation", "texture upload", "UI update", "draw".
const char* PartName(FramePart part);

}  // namespace FrameProfile
}  // namespace Tessark::Engine
