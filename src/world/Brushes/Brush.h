#pragma once
// The common base of brush kinds; it has no members and nothing derives from it yet.

namespace Tessark::Brushes {

class Brush {
public:
    virtual ~Brush() = 0;
};
inline Brush::~Brush() = default;

}  // namespace Tessark::Brushes
