#pragma once
// The consent gate of the boot scene: asks the consent platform for the consent
// information, shows the form when one is required, and then, whatever the outcome,
// sets ShowGDPRPopupDone and starts the ad mediation one frame later. A platform that
// never answers is given up on after a few seconds: ads start without personalisation.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Game {

class GDPRScript : public Tessark::Engine::Component {
public:
    struct Settings {
        bool test = false;
        std::vector<std::string> testDeviceHashedIds;
        float answerTimeoutSeconds = 5;  // real time
    };
    static Settings LoadSettings();

    GDPRScript();
    explicit GDPRScript(Settings settings);

    void CallGDPR();

    bool ShowGDPRPopupDone = false;
    bool test = false;
    static inline bool IsConsent = true;
    // The player's answer as the ad networks receive it (false until known).
    static inline bool HasUserConsent = false;

protected:
    void OnDestroy() override;

private:
    void OnConsentInfoUpdated(bool failed);
    void InitADSNextFrame();
    void InitADS();

    Settings _settings;
    bool _answered = false;
    bool _initScheduled = false;
};

}  // namespace Game
