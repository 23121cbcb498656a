/*
 * Either view sets both labels and the icon, so one call gives the full look whatever was shown
 * before. The lock is left as it is.
 */
#include "world/Hud/PauseBtnUI.h"

namespace Tessark::UI {

void PauseBtnUI::SetPauseView() {
    if (pauseTextObject) pauseTextObject->SetActive(true);
    if (playTextObject) playTextObject->SetActive(false);
    if (iconImage) iconImage->sprite = _pauseSprite;
}

void PauseBtnUI::SetPlayView() {
    if (pauseTextObject) pauseTextObject->SetActive(false);
    if (playTextObject) playTextObject->SetActive(true);
    if (iconImage) iconImage->sprite = _playSprite;
}

}  // namespace Tessark::UI
