/*
 * Scales a slot's visual holder uniformly, or its own object without one.
 */
#include "meta/Spin/DailySpinElement.h"

namespace Spins {

void DailySpinElement::ScaleVisual(float s) {
    Tessark::Engine::GameObject& holder = _visualHolder ? *_visualHolder : gameObject();
    holder.rectTransform().localScale = {s, s, s};
}

}  // namespace Spins
