#pragma once
// One 32 x 32 activity area of the matrix: whether its elements step this frame and
// whether anything inside or at its edge moved this frame. Workers of one pass only ever
// raise the next-frame flag, possibly at the same time, so both flags are atomics; the
// main thread shifts them between frames.
#include <atomic>

namespace Tessark::Util {

class Chunk {
public:
    static constexpr int size = 32;

    bool GetShouldStep() const { return _shouldStep.load(std::memory_order_relaxed); }
    void SetShouldStep(bool value) { _shouldStep.store(value, std::memory_order_relaxed); }
    bool GetShouldStepNextFrame() const { return _shouldStepNextFrame.load(std::memory_order_relaxed); }
    void SetShouldStepNextFrame(bool value) { _shouldStepNextFrame.store(value, std::memory_order_relaxed); }
    // Starts a frame: step now where something moved last frame, and forget it.
    void ShiftShouldStepAndReset() {
        SetShouldStep(GetShouldStepNextFrame());
        SetShouldStepNextFrame(false);
    }

private:
    std::atomic<bool> _shouldStep{true};
    std::atomic<bool> _shouldStepNextFrame{true};
};

}  // namespace Tessark::Util
