#pragma once
// The toast label that rises 200 units and fades out over 1 s, then destroys its object
// (the "Ad Is Loading!" notice), and the Rotator that spins an interface element such as
// the loading indicator. Both keep their visible state in fields that a view draws.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace CorvaneSDK::Ads::Runtime::Utils {

class FloatingAndFadeOutText : public Tessark::Engine::Cloneable<FloatingAndFadeOutText> {
public:
    void Play(const std::string& text);
    const std::string& text() const { return _text; }
    float alpha() const { return _alpha; }

private:
    std::string _text;
    float _alpha = 1;
};

class Rotator : public Tessark::Engine::Cloneable<Rotator> {
public:
    bool _shouldReset = false;
    Tessark::Engine::Vector3 direction{0, 0, 1};
    float speed = 1;
    bool _ignoreTimescale = false;
    // Euler angles in degrees about the object's own axes.
    Tessark::Engine::Vector3 eulerAngles{};

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace CorvaneSDK::Ads::Runtime::Utils
