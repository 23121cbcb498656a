#pragma once
// What one column group (or the main thread) carries while it steps elements: its own
// generator and the elements it took out of the grid. Removed elements are freed only
// after the pass, once no step can still be running inside them; the list is reserved
// up front so that removing never allocates on the per-cell path.
#include <vector>

#include "automaton/Util/RandomHelper.h"

namespace Tessark::Elements {

class Element;

struct StepContext {
    Util::RandomHelper random;
    std::vector<Element*> retired;

    StepContext() = default;
    StepContext(const StepContext&) = delete;
    StepContext& operator=(const StepContext&) = delete;
    StepContext(StepContext&&) = default;
    StepContext& operator=(StepContext&&) = default;
    ~StepContext();

    // Frees every element retired so far. Main thread, between passes.
    void ReleaseRetired();
};

}  // namespace Tessark::Elements
