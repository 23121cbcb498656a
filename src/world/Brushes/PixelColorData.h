#pragma once
// One cell of a stamp shape: a world cell and the colour it takes.
#include "sim/Pixel.h"

namespace Tessark::Brushes {

struct PixelColorData {
    Simulator::int2 pos;
    Simulator::Color32 color;
};

}  // namespace Tessark::Brushes
