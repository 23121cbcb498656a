/*
 * Animates a toast and a spinning element by changing fields over time; the toast fades and rises
 * in two tweens of equal length.
 */
#include "sdk/Runtime/Utils/FloatingAndFadeOutText.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace CorvaneSDK::Ads::Runtime::Utils {
using namespace Tessark::Engine;

void FloatingAndFadeOutText::Play(const std::string& text) {
    GameObject& object = gameObject();
    Vector2 start = object.rectTransform().anchoredPosition;
    _text = text;
    _alpha = 1;
    object.SetActive(true);
    // InQuart keeps the text readable for longer: halfway through, only 0.5^4 = 0.0625 of the fade
    // is done, so alpha is still about 0.94.
    Tweens::DOFloat([this] { return _alpha; }, [this](float a) { _alpha = a; }, 0.f, 1.f, &_alpha, &object)
        ->SetEase(Ease::InQuart);
    GameObject* owner = &object;
    Tweens::DOAnchorPos(object, {start.x, start.y + 200.f}, 1.f)->OnComplete([owner] { Destroy(owner); });
}

void Rotator::OnEnable() {
    if (_shouldReset) eulerAngles = {};
}

void Rotator::Update() {
    float dt = _ignoreTimescale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // At speed 1 along a unit axis this is 100 degrees per second, or 2 degrees for a 0.02 s
    // frame.
    float step = speed * 100.f * dt;
    eulerAngles = {eulerAngles.x + direction.x * step, eulerAngles.y + direction.y * step,
                   eulerAngles.z + direction.z * step};
}

}  // namespace CorvaneSDK::Ads::Runtime::Utils
