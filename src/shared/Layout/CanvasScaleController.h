#pragma once
// Sets how a canvas scales with the screen's aspect ratio: tall narrow screens match the
// width, 9:16 sits half-way, wider screens match the height, linear in between. Also
// switches the reference resolution with the orientation, which the game never asks for.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

class CanvasScaleController : public Tessark::Engine::Component {
public:
    // Editor data; both are taken from this object when empty.
    Tessark::Engine::UI::CanvasScaler* _canvasScaler = nullptr;
    Tessark::Engine::UI::Canvas* _rectCanvas = nullptr;
    // The canvas size recorded on the first frame.
    float rectWidth = 0, rectHeight = 0;
    float width = 0, height = 0;
    bool isUpdated = false;

    // The width-or-height match for a screen of this aspect (width / height).
    static float MatchForAspect(float aspect);
    void SetUpRatio();
    void OnOrientationChange(Tessark::Engine::Vector2 up);

protected:
    void Awake() override;
    void Start() override;

private:
    bool FindParts();
};
