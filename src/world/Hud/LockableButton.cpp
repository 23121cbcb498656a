/*
 * Locking keeps the flag, the button's interactability and the lock image in step.
 */
#include "world/Hud/LockableButton.h"

namespace Tessark::UI {

void LockableButton::SetLock(bool isLock) {
    _isLock = isLock;
    if (button) button->interactable = !isLock;
    if (_lockImage) _lockImage->gameObject().SetActive(isLock);
}

}  // namespace Tessark::UI
