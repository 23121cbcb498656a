#pragma once
// The consent gate of the boot scene: asks the consent platform for the consent
// information, shows the form when one is required, and then, whatever the outcome,
// sets ShowGDPRPopupDone and starts the ad mediation one frame later. A gate that has not
// ended after a few seconds (no answer, no visible form) is given up on: ads start
// without personalisation.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Game {

class GDPRScript : public Tessark::Engine::Component {
public:
    struct Settings {
        bool test = false;
        std::vector<std::string> testDeviceHashedIds;
        float answerTimeoutSeconds = 5;  // real time, for the whole gate
        float formAnswerTimeoutSeconds = 120;  // more real time while a form is on screen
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
    // Consent as the networks receive it: true only when the player gave it or the
    // player's region needs no form.
    static bool ReportConsent();
    void StartDeadline(float seconds);
    void InitADSNextFrame();
    void InitADS();

    Settings _settings;
    bool _initScheduled = false;
    bool _formTimeGiven = false;
};

}  // namespace Game
