#pragma once
// Thin view interfaces that the interface toolkit implements to make the stand-ins and
// the SDK's overlay visible: the full-screen ad panel with its countdown and close
// button, the banner strip, the consent form, the loading popup and the toast label.
// Without a view everything runs headless.
#include <functional>
#include <string>

namespace CorvaneSDK::Local {

enum class AdKind { Interstitial, Rewarded, Banner, Mrec, AppOpen };

class IFullScreenAdView {
public:
    virtual ~IFullScreenAdView() = default;
    // Opens the panel of a shown ad; the view calls onClose(watchedToEnd) once when the
    // player closes it (a rewarded ad counts as watched only after its countdown ran out).
    virtual void Open(AdKind kind, const std::string& adUnitId, float countdownSeconds,
                      std::function<void(bool watchedToEnd)> onClose) = 0;
};

class IBannerView {
public:
    virtual ~IBannerView() = default;
    // A strip of the given proportions (320 x 50 style) at the top or the bottom.
    virtual void SetBanner(const std::string& adUnitId, bool top, float aspect, bool visible) = 0;
    virtual void RemoveBanner(const std::string& adUnitId) = 0;
};

class IConsentFormView {
public:
    virtual ~IConsentFormView() = default;
    virtual void ShowForm(std::function<void(bool consent)> onAnswer) = 0;
};

class IOverlayView {
public:
    virtual ~IOverlayView() = default;
    virtual void SetLoadingPopup(bool visible) = 0;
};

}  // namespace CorvaneSDK::Local
