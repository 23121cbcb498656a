/*
 * Animates a switch and writes the result to the player record. Enabling places the knob and fill
 * at once from the stored setting; a click starts two tweens, and the end of the knob's tween
 * calls TurnOn or TurnOff of the derived class. The setting itself is kept only in the record,
 * never in the switch.
 */
#include "shared/Setting/ToggleBase.h"

#include "engine/Log.h"
#include "engine/tween/Tween.h"

using namespace Tessark::Engine;

void ToggleBase::Awake() {
    leftBorder = -0.5f * _rectWidth;
    rightBorder = 0.5f * _rectWidth;
    if (_btn) _btn->onClick.AddListener([this] { OnToggleClick(); });
}

// Sets both parts without a tween, which also repairs a knob left halfway when the switch was
// disabled during a slide.
void ToggleBase::OnEnable() {
    const bool on = IsOn();
    if (_imgToggleFill) _imgToggleFill->SetFillAmount(on ? 1.0f : 0.0f);
    if (_rectHandle) _rectHandle->rectTransform().anchoredPosition.x = on ? rightBorder : leftBorder;
}

void ToggleBase::OnDisable() {
    // Killing the knob's tween means its completion will not clear this flag, and with the flag
    // still set every later click would be ignored.
    _isAnimating = false;
    KillTweens();
}

void ToggleBase::KillTweens() {
    if (_rectHandle) Tweens::Kill(&_rectHandle->rectTransform());
    if (_imgToggleFill) Tweens::Kill(_imgToggleFill);
}

void ToggleBase::OnToggleClick() {
    if (_isAnimating) return;
    _isAnimating = true;
    KillTweens();
    const bool on = IsOn();
    if (_imgToggleFill) {
        UI::Image* fill = _imgToggleFill;
        Tweens::DOFloat([fill] { return fill->fillAmount(); }, [fill](float v) { fill->SetFillAmount(v); },
                        on ? 0.0f : 1.0f, AnimationSeconds, fill, &fill->gameObject())
            ->SetEase(Ease::OutBack)
            .SetUpdate(TimeKind::Real);
    }
    // Reads the setting again when the slide ends, so it reverses the value the record holds then,
    // not the one seen at the click.
    auto flip = [this] {
        _isAnimating = false;
        if (IsOn()) TurnOff();
        else TurnOn();
    };
    if (!_rectHandle) {
        // A switch without a knob has nothing to wait for.
        Log::Error("ToggleBase: no knob on " + gameObject().name());
        flip();
        return;
    }
    // The flip hangs on the knob's tween alone; on the fill's tween as well it would run twice and
    // undo itself.
    Tweens::DOAnchorPosX(*_rectHandle, on ? leftBorder : rightBorder, AnimationSeconds)
        ->SetEase(Ease::OutBack)
        .SetUpdate(TimeKind::Real)
        .OnComplete(flip);
}

// Only stores the record; a switch already on screen keeps its look until it is next enabled or
// clicked.
void UserDataToggle::InjectFrom(DiContainer& container) {
    if (auto* userData = container.TryResolve<Tessark::Models::UserData>()) Construct(*userData);
    else Log::Error("Settings switch: no UserData bound");
}

void SoundToggle::TurnOn() {
    if (_userData) _userData->SetSound(1);
}
void SoundToggle::TurnOff() {
    if (_userData) _userData->SetSound(0);
}

namespace Project::Scripts::Setting {

void ToggleMusic::TurnOn() {
    if (_userData) _userData->SetMusic(1);
}
void ToggleMusic::TurnOff() {
    if (_userData) _userData->SetMusic(0);
}
void ToggleVibrate::TurnOn() {
    if (_userData) _userData->SetVibrate(1);
}
void ToggleVibrate::TurnOff() {
    if (_userData) _userData->SetVibrate(0);
}

}  // namespace Project::Scripts::Setting
