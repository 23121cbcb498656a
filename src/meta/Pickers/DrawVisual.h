#pragma once
// Shows the chosen trail effect under the finger: it appears where the primary pointer
// goes down, follows it while it is held (over the interface as well as over the world)
// and hides when the pointer lifts. Screen positions become world positions through the
// world camera, at z = 0.
#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"

namespace Tessark::Brushes {

class DrawVisual : public Engine::Component {
public:
    // Editor data.
    Engine::Camera* m_mainCam = nullptr;
    // The effect object to show, or none.
    Engine::GameObject* DrawVfx = nullptr;

    bool IsDragging() const { return _isDragging; }

protected:
    void Update() override;

private:
    void MoveToPointer();
    bool _isDragging = false;
};

}  // namespace Tessark::Brushes
