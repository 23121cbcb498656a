/*
 * Fits a canvas scaler to the screen in three independent steps. Waking turns the aspect ratio
 * into the width-or-height match, the start records the canvas size, and an up vector passed in
 * picks the portrait or landscape reference resolution. Each step first fills empty component
 * fields through FindParts and does nothing when no scaler is found.
 */
#include "shared/Layout/CanvasScaleController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/input/Input.h"

using namespace Tessark::Engine;

float CanvasScaleController::MatchForAspect(float aspect) {
    if (aspect <= 0.5625f) return 0.5f * std::clamp((aspect - 0.45f) / 0.1125f, 0.f, 1.f);
    // Reaches 1 at an aspect of 0.65, so 0.75 is clamped to 1; both branches meet at 0.5 for
    // 0.5625.
    return 0.5f + 0.5f * std::clamp((aspect - 0.5625f) / 0.0875f, 0.f, 1.f);
}

bool CanvasScaleController::FindParts() {
    if (!_canvasScaler) _canvasScaler = GetComponent<UI::CanvasScaler>();
    if (!_rectCanvas) _rectCanvas = GetComponent<UI::Canvas>();
    if (_canvasScaler) return true;
    Log::Error("CanvasScaleController on " + gameObject().name() + " has no canvas scaler");
    return false;
}

void CanvasScaleController::Awake() { SetUpRatio(); }

void CanvasScaleController::Start() {
    if (!FindParts() || !_rectCanvas) return;
    Vector2 size = _rectCanvas->CanvasSize();
    rectWidth = size.x;
    rectHeight = size.y;
}

void CanvasScaleController::SetUpRatio() {
    if (!FindParts() || Screen::height() <= 0) return;
    _canvasScaler->matchWidthOrHeight = MatchForAspect(float(Screen::width()) / float(Screen::height()));
}

void CanvasScaleController::OnOrientationChange(Vector2 up) {
    if (!FindParts()) return;
    float dx = up.x, dy = up.y - 1;
    // Compares the squared distance to (0, 1), so up may be off by about 0.00001 at most to count
    // as upright.
    bool upright = dx * dx + dy * dy < 1e-10f;
    _canvasScaler->referenceResolution = upright ? Vector2{1080, 1920} : Vector2{1920, 1080};
}
