#pragma once
// The puzzle mode's scene holder of the level page and the world; the game flow does the
// work, so it only keeps what its Construct is given.
#include "engine/core/GameObject.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

class PuzzleLevelController : public Engine::Component {
public:
    // Scene reference: the level page's object.
    Engine::GameObject* _levelOptionPage = nullptr;

    void Construct(PixelWorld& pixelWorld) { _pixelWorld = &pixelWorld; }
    PixelWorld* World() const { return _pixelWorld; }

private:
    PixelWorld* _pixelWorld = nullptr;
};

}  // namespace Tessark::UI
