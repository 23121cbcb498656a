#pragma once
// One background colour of the picker, identified (and stored as the player's choice) by
// its asset name.
#include <string>

#include "engine/core/Math.h"

namespace Tessark::Background {

struct BackgroundItemDataSO {
    std::string name;
    Engine::Color bgColor = Engine::Color::Black();
};

}  // namespace Tessark::Background
