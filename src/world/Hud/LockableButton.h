#pragma once
// A button that levels and tutorials can lock: while locked it takes no clicks and shows
// its lock image.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class LockableButton : public Engine::Component {
public:
    // Scene references.
    Engine::UI::Button* button = nullptr;
    Engine::UI::Image* _lockImage = nullptr;

    void SetLock(bool isLock);
    bool IsLocked() const { return _isLock; }

private:
    bool _isLock = false;
};

}  // namespace Tessark::UI
