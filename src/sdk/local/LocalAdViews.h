#pragma once
// The stand-ins made visible with our interface toolkit: the full-screen ad panel with its
// real-time countdown and close button, the banner strips, the consent form and the SDK
// overlay's loading popup and "Ad Is Loading!" toast. Each view is a component on a canvas
// object; it registers itself with its stand-in when it wakes and leaves when destroyed.
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "sdk/local/AdViews.h"

namespace CorvaneSDK::Ads::Runtime {
class UtilityCanvas;
}

namespace CorvaneSDK::Local {

// A root canvas for overlay views, drawn above the game in sortingOrder.
Tessark::Engine::GameObject& CreateOverlayCanvas(Tessark::Engine::GameObject& parent, std::string name,
                                                 int sortingOrder);

// One shown full-screen ad. It counts down in real time, so a paused game (time scale 0)
// does not stretch the ad. An interstitial's close button appears when the countdown ends;
// a rewarded one can be closed at once, but only a countdown that ran out earns the reward.
class AdPanel : public Tessark::Engine::Component {
public:
    AdPanel(AdKind kind, std::string adUnitId, float countdownSeconds, bool closeWhenCountdownEnds,
            std::function<void(bool watchedToEnd)> onClose);

    AdKind kind() const { return _kind; }
    const std::string& adUnitId() const { return _adUnitId; }
    float secondsLeft() const { return _secondsLeft; }
    bool watchedToEnd() const { return _watchedToEnd; }
    bool closed() const { return _closed; }
    // Removes the panel of an ad that ended without it; nobody is told.
    void Discard();
    Tessark::Engine::UI::Button* closeButton() const { return _closeButton; }
    Tessark::Engine::UI::Text* countdownText() const { return _countdownText; }
    Tessark::Engine::UI::Text* statusText() const { return _statusText; }
    // Closes the panel and reports it to the stand-in once; later calls do nothing.
    void Close();

protected:
    void Awake() override;

private:
    Tessark::Engine::Task<void> Countdown(Tessark::Engine::CancellationToken token);
    void Refresh();

    AdKind _kind;
    std::string _adUnitId;
    float _duration;
    float _secondsLeft;
    bool _closeWhenCountdownEnds;
    std::function<void(bool)> _onClose;
    bool _watchedToEnd = false;
    bool _closed = false;
    Tessark::Engine::UI::Text* _countdownText = nullptr;
    Tessark::Engine::UI::Text* _statusText = nullptr;
    Tessark::Engine::UI::Image* _progressFill = nullptr;
    Tessark::Engine::UI::Button* _closeButton = nullptr;
};

// Serves both ad networks: every shown full-screen ad opens an AdPanel under this object.
class LocalFullScreenAdView : public Tessark::Engine::Component, public IFullScreenAdView {
public:
    // Headless runs have nobody to tap close: the panel then closes itself, watched.
    bool closeWhenCountdownEnds = false;

    void Open(AdKind kind, const std::string& adUnitId, float countdownSeconds,
              std::function<void(bool watchedToEnd)> onClose) override;
    // The open panel of this ad unit, or nullptr.
    AdPanel* PanelOf(const std::string& adUnitId) const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

// Banner strips of both networks, full width at the top or the bottom of the safe area,
// as tall as the width over the network's proportions.
class LocalBannerView : public Tessark::Engine::Component, public IBannerView {
public:
    void SetBanner(const std::string& adUnitId, bool top, float aspect, bool visible) override;
    void RemoveBanner(const std::string& adUnitId) override;
    // The strip of this ad unit (shown or hidden), or nullptr once removed.
    Tessark::Engine::GameObject* StripOf(const std::string& adUnitId) const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Strip {
        Tessark::Engine::GameObject* object = nullptr;
        float aspect = 1;
    };
    void Fit(Strip& strip);
    Tessark::Engine::GameObject* _area = nullptr;
    std::map<std::string, Strip> _strips;
};

// The first-run consent form: a short notice with an accept and a decline button; the
// answer goes back to the consent stand-in, which stores it.
class LocalConsentFormView : public Tessark::Engine::Component, public IConsentFormView {
public:
    void ShowForm(std::function<void(bool consent)> onAnswer) override;
    bool IsShown() const { return _form != nullptr; }
    Tessark::Engine::UI::Button* acceptButton() const { return _accept; }
    Tessark::Engine::UI::Button* declineButton() const { return _decline; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Answer(bool consent);
    Tessark::Engine::GameObject* _form = nullptr;
    Tessark::Engine::UI::Button* _accept = nullptr;
    Tessark::Engine::UI::Button* _decline = nullptr;
    std::function<void(bool)> _onAnswer;
};

// Dresses the UtilityCanvas on its own object: a canvas when there is none, the loading
// popup's dimmer, box, spinner and label, and the toast template's label, so that every
// toast copied from it shows its text and fades with it.
class LocalOverlayView : public Tessark::Engine::Component, public IOverlayView {
public:
    void SetLoadingPopup(bool visible) override;
    Tessark::Engine::GameObject* loadingPopup() const { return _popup; }

protected:
    void Awake() override;

private:
    Ads::Runtime::UtilityCanvas* _utilityCanvas = nullptr;
    Tessark::Engine::GameObject* _popup = nullptr;
};

// Shows a floating toast's text and opacity through the label and canvas group on its object.
class ToastLabel : public Tessark::Engine::Cloneable<ToastLabel> {
public:
    void Sync();

protected:
    void OnEnable() override { Sync(); }
    void LateUpdate() override { Sync(); }
};

// Draws a Rotator's turn as a radial fill, since interface images are not rotated.
class LoadingSpinner : public Tessark::Engine::Cloneable<LoadingSpinner> {
protected:
    void LateUpdate() override;
};

}  // namespace CorvaneSDK::Local
