#include "shared/Audio/BtnSfxClick.h"

#include "shared/Audio/AudioManager.h"
#include "shared/Audio/VibrationManager.h"

void BtnSfxClick::Start() {
    _btn = GetComponent<Tessark::Engine::UI::Button>();
    if (!_btn) return;
    _btn->onClick.AddListener([] {
        // Either service may be missing in a scene without them (tools, tests).
        if (auto* audio = Tessark::AudioManager::Instance()) audio->PlaySFX(Tessark::SFXKey::Button);
        if (auto* haptics = VibrationManager::Instance()) haptics->VibrateLight();
    });
}
