#pragma once
// The full-screen fade, the one-shot sounds and the rating popup as the game flow uses
// them. The scene versions forward to SceneFade, the audio manager's instance and
// PanelRating; each does nothing when its target is missing.
#include <functional>

#include "shared/Audio/SFXKey.h"

class SceneFade;
class PanelRating;

namespace Tessark {

class IFlowFade {
public:
    virtual ~IFlowFade() = default;
    // Real time; a request for the state the cover is already in is ignored, no callback.
    virtual void Fade(bool isFadeIn, float duration, std::function<void()> callBack) = 0;
};

class IFlowSound {
public:
    virtual ~IFlowSound() = default;
    virtual void PlaySFX(SFXKey key) = 0;
};

class IRatingPopup {
public:
    virtual ~IRatingPopup() = default;
    virtual void Show() = 0;
};

class SceneFadeFlow final : public IFlowFade {
public:
    SceneFade* sceneFade = nullptr;
    void Fade(bool isFadeIn, float duration, std::function<void()> callBack) override;

private:
    bool _reported = false;
};

class AudioManagerSound final : public IFlowSound {
public:
    void PlaySFX(SFXKey key) override;
};

class PanelRatingPopup final : public IRatingPopup {
public:
    PanelRating* panelRating = nullptr;
    void Show() override;
};

}  // namespace Tessark
