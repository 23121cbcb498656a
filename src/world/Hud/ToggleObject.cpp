/*
 * One click handler, added on waking, flips the flag and applies it to each non-null object.
 */
#include "world/Hud/ToggleObject.h"

namespace Project::Scripts::GameUtil {

void ToggleObject::Awake() {
    if (!_btn) return;
    _btn->onClick.AddListener([this] {
        _isDisplay = !_isDisplay;
        for (Tessark::Engine::GameObject* object : _objects)
            if (object) object->SetActive(_isDisplay);
    });
}

}  // namespace Project::Scripts::GameUtil
