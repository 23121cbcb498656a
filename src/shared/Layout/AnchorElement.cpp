/*
 * Shifts or shrinks a UI rect once so that it clears the banner, the screen's unsafe margin and
 * some extra padding. OnEnable starts SetUp, which waits for late update, finds the canvas, turns
 * the needed height into canvas units and hands it to one of four padding methods.
 */
#include "shared/Layout/AnchorElement.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/input/Input.h"
#include "shared/Layout/ScreenUtility.h"

namespace Core::AnchorElementHelper {

using namespace Tessark::Engine;
using Game::Utilities::ScreenUtility;

RectTransform& AnchorElement::Rect() {
    if (!m_rectTransform) m_rectTransform = &rectTransform();
    return *m_rectTransform;
}

void AnchorElement::PaddingAnchorBot(float p) { Rect().anchoredPosition.y += p; }
void AnchorElement::PaddingAnchorTop(float p) { Rect().anchoredPosition.y -= p; }
void AnchorElement::PaddingStretchBot(float p) {
    // With a centred pivot the top edge stays put: a height of 100 with p 20 becomes 80, moved up
    // 10.
    Rect().anchoredPosition.y += p / 2;
    Rect().sizeDelta.y -= p;
}
void AnchorElement::PaddingStretchTop(float p) {
    Rect().anchoredPosition.y -= p / 2;
    Rect().sizeDelta.y -= p;
}

void AnchorElement::OnEnable() {
    // Padding is added to the current values, so running again on re-enable would pad twice.
    if (_isSetUp) return;
    _isSetUp = true;
    SetUp(GetCancellationTokenOnDestroy()).Forget();
}

Task<void> AnchorElement::SetUp(CancellationToken token) {
    co_await Yield(FramePhase::LateUpdate, token);
    Tessark::Engine::Rect safe = Screen::safeArea();
    if (!_canvasRoot) _canvasRoot = gameObject().GetComponentInParent<UI::Canvas>();
    if (!_canvasRoot) {
        Log::Error("AnchorElement on " + gameObject().name() + " is under no canvas");
        co_return;
    }
    float h = ScreenUtility::GetBannerSize().y + _padding;
    if (_paddingType == PaddingType::AnchorPosBot || _paddingType == PaddingType::StretchBot)
        h += ScreenUtility::ScreenToDPI(safe.y);
    else
        h += ScreenUtility::ScreenToDPI(std::fabs(Screen::height() - safe.height));

    // The screen point (0, h) in the canvas's own coordinates, whose origin is its centre.
    float pixels = ScreenUtility::DPIToScreen(h);
    float canvasHeight = _canvasRoot->CanvasSize().y;
    float localY = pixels / _canvasRoot->ScaleFactor() - canvasHeight / 2;
    // For heights up to half the canvas this is the height in canvas units: 200 pixels at scale 2
    // on a 1000 canvas give localY -400 and p 100.
    float p = canvasHeight / 2 - std::fabs(localY);
    switch (_paddingType) {
        case PaddingType::AnchorPosBot: PaddingAnchorBot(p); break;
        case PaddingType::AnchorPosTop: PaddingAnchorTop(p); break;
        case PaddingType::StretchBot: PaddingStretchBot(p); break;
        case PaddingType::StretchTop: PaddingStretchTop(p); break;
    }
}

}  // namespace Core::AnchorElementHelper
