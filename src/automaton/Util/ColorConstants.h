#pragma once
// Base colour of each element type, the colour an element returns to when it stops
// burning. The automaton's picture is drawn by type, not from these.
#include "automaton/Elements/ElementType.h"
#include "engine/core/Math.h"

namespace Tessark::Util {

class ColorConstants {
public:
    static Engine::Color GetColorForElementType(Elements::ElementType type) {
        switch (type) {
            case Elements::ElementType::SAND: return {1, 1, 0.7294118f, 1};
            case Elements::ElementType::WATER: return {0, 0, 1, 1};
            default: return {0, 0, 0, 1};
        }
    }
};

}  // namespace Tessark::Util
