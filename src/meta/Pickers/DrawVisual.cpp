/*
 * Each frame, tracks the primary button from press to release, placing the effect under the
 * pointer and toggling its visibility.
 */
#include "meta/Pickers/DrawVisual.h"

#include "engine/input/Input.h"

namespace Tessark::Brushes {

using namespace Engine;

void DrawVisual::MoveToPointer() {
    Camera* cam = m_mainCam ? m_mainCam : Camera::main();
    if (!DrawVfx || !cam) return;
    Vector2 pointer = Input::mousePosition();
    Vector3 world = cam->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    world.z = 0;
    // Local positions add up the tree: place the object so that its sum is the target.
    Vector3 parentPos{};
    // With the target at x = 7 and ancestors at local x 2 and 3, the effect gets local x 2.
    for (GameObject* p = DrawVfx->parent(); p; p = p->parent()) {
        const Vector3& lp = p->rectTransform().localPosition;
        parentPos = {parentPos.x + lp.x, parentPos.y + lp.y, parentPos.z + lp.z};
    }
    DrawVfx->rectTransform().localPosition = {world.x - parentPos.x, world.y - parentPos.y, world.z - parentPos.z};
}

void DrawVisual::Update() {
    if (Input::GetMouseButtonDown(0) && !_isDragging) {
        _isDragging = true;
        if (DrawVfx) {
            // Moved before it is shown, so it does not flash at the place of the last drag.
            MoveToPointer();
            DrawVfx->SetActive(true);
        }
    }
    if (_isDragging && DrawVfx && Input::GetMouseButton(0)) MoveToPointer();
    if (Input::GetMouseButtonUp(0)) {
        if (DrawVfx) DrawVfx->SetActive(false);
        _isDragging = false;
    }
}

}  // namespace Tessark::Brushes
