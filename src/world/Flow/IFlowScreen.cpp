#include "world/Flow/IFlowScreen.h"

#include <utility>

#include "engine/Log.h"
#include "shared/Audio/AudioManager.h"
#include "shared/Rating/PanelRating.h"
#include "shared/UI/SceneFade.h"

namespace Tessark {

void SceneFadeFlow::Fade(bool isFadeIn, float duration, std::function<void()> callBack) {
    if (!sceneFade) {
        // Without a cover the flow must still go on, or the game would stand still.
        if (!std::exchange(_reported, true))
            Engine::Log::Error("GameplayController: no SceneFade bound; switching without a fade");
        if (callBack) callBack();
        return;
    }
    sceneFade->Fade(isFadeIn, duration, std::move(callBack));
}

void AudioManagerSound::PlaySFX(SFXKey key) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(key);
}

void PanelRatingPopup::Show() {
    if (panelRating) panelRating->Show();
}

}  // namespace Tessark
