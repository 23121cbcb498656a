/*
 * Builds the ad views out of interface objects in code and connects them to the local networks and
 * the consent service. Each view registers itself in Awake and unregisters in OnDestroy, except
 * the overlay, which hands itself to the UtilityCanvas beside it. A network opens a full-screen
 * panel or sets a banner strip through its view; the player's close or tap travels back through
 * the stored callback or the network's Click. Fades and the ad countdown run on real time, so they
 * continue while the game is paused. Callbacks are moved out and state is cleared before they are
 * called, so they may call back into the view.
 */
#include "sdk/local/LocalAdViews.h"

#include <cmath>
#include <exception>
#include <optional>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "sdk/Runtime/UtilityCanvas.h"
#include "sdk/Runtime/Utils/FloatingAndFadeOutText.h"
#include "sdk/local/AdNetwork.h"
#include "sdk/local/LocalConsent.h"

namespace CorvaneSDK::Local {
using namespace Tessark::Engine;
using namespace Tessark::Engine::UI;

namespace {
constexpr Color kDim{0, 0, 0, 0.85f};
constexpr Color kCard{0.13f, 0.15f, 0.22f, 1};
constexpr Color kAccent{0.98f, 0.80f, 0.25f, 1};
constexpr Color kLight{0.92f, 0.93f, 0.96f, 1};
constexpr Color kMuted{0.62f, 0.66f, 0.75f, 1};
constexpr Color kInk{0.10f, 0.11f, 0.14f, 1};

// A rectangle anchored at one point of its parent.
GameObject& Box(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                std::optional<Color> color) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    // Anchors and pivot share one point, so the position is the gap between matching points of
    // parent and box: anchor {1, 1} with {-30, -30} sits 30 units in from the top right corner.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    if (color) o.AddComponent<Image>().color = *color;
    return o;
}

// A full-screen dimmer that also keeps taps away from whatever lies below.
GameObject& Cover(GameObject& parent, std::string name, Color color) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    o.AddComponent<Image>().color = color;
    return o;
}

Text& Label(GameObject& parent, std::string name, std::string text, float maxSize, Color color, bool bold = false) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch(4);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    // Best fit picks a size between minSize and maxSize, so long ad unit ids shrink instead of
    // spilling out.
    t.bestFit = true;
    t.maxSize = maxSize;
    t.minSize = 12;
    t.color = color;
    t.bold = bold;
    return t;
}

Text& LabelAt(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size, std::string text,
              float maxSize, Color color, bool bold = false) {
    GameObject& box = Box(parent, name, anchor, position, size, std::nullopt);
    return Label(box, "Text", std::move(text), maxSize, color, bold);
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size,
                   std::string label, Color color, Color labelColor) {
    GameObject& o = Box(parent, std::move(name), anchor, position, size, color);
    auto& button = o.AddComponent<Button>();
    // The largest label size is half the button height: a button 90 high allows text up to 45.
    Label(o, "Text", std::move(label), size.y * 0.5f, labelColor, true);
    return button;
}

// Invokes a stand-in's callback without letting its failure unwind through the interface.
template <class F, class... Args>
void Guarded(const char* what, F& callback, Args... args) {
    try {
        // An empty callback is skipped, so callers need not check whether one was given.
        if (callback) callback(args...);
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    }
}

const char* TitleOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "Interstitial ad";
        case AdKind::Rewarded: return "Rewarded ad";
        case AdKind::AppOpen: return "App-open ad";
        default: return "Ad";
    }
}
}  // namespace

// Sizes in this file are units of a 1080 x 1920 portrait layout; the match value of 0.5 weighs
// width and height equally when scaling to another screen shape.
GameObject& CreateOverlayCanvas(GameObject& parent, std::string name, int sortingOrder) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    return o;
}

// ---- Full-screen ads -----------------------------------------------------------------

AdPanel::AdPanel(AdKind kind, std::string adUnitId, float countdownSeconds, bool closeWhenCountdownEnds,
                 std::function<void(bool)> onClose)
    : _kind(kind),
      _adUnitId(std::move(adUnitId)),
      _duration(std::isfinite(countdownSeconds) && countdownSeconds > 0 ? countdownSeconds : 0),
      _secondsLeft(_duration),
      _closeWhenCountdownEnds(closeWhenCountdownEnds),
      _onClose(std::move(onClose)) {}

// Creates the widgets first, then lets Refresh set their opening state before the countdown
// routine takes over. The ad kind, id and duration were already fixed by the constructor, where a
// negative or non-finite countdown became 0.
void AdPanel::Awake() {
    GameObject& panel = gameObject();
    panel.rectTransform().Stretch();
    panel.AddComponent<Image>().color = kDim;
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0;
    // Real time keeps the fade going when the game's time scale is zero, which would otherwise
    // leave the panel invisible.
    DOFade(group, 1, 0.15f)->SetUpdate(TimeKind::Real);

    GameObject& card = Box(panel, "Card", {0.5f, 0.5f}, {}, {920, 1400}, kCard);
    GameObject& badge = Box(card, "Badge", {0, 1}, {30, -30}, {110, 70}, kAccent);
    Label(badge, "Text", "Ad", 44, kInk, true);
    _closeButton = &MakeButton(card, "CloseButton", {1, 1}, {-30, -30}, {220, 90}, "Close", kLight, kInk);
    _closeButton->onClick.AddListener([this] { Close(); });

    LabelAt(card, "Title", {0.5f, 1}, {0, -150}, {840, 120}, TitleOf(_kind), 80, kLight, true);
    LabelAt(card, "AdUnit", {0.5f, 1}, {0, -270}, {840, 70}, _adUnitId, 40, kMuted);
    GameObject& art = Box(card, "Creative", {0.5f, 0.5f}, {0, 60}, {640, 520}, Color{0.22f, 0.46f, 0.70f, 1});
    Label(art, "Text", "Local test ad", 72, kLight, true);

    _countdownText = &LabelAt(card, "Countdown", {0.5f, 0}, {0, 340}, {400, 150}, "", 120, kAccent, true);
    GameObject& bar = Box(card, "Progress", {0.5f, 0}, {0, 230}, {800, 30}, Color{0.25f, 0.28f, 0.36f, 1});
    GameObject& fill = bar.CreateChild("Fill");
    fill.rectTransform().Stretch();
    _progressFill = &fill.AddComponent<Image>();
    _progressFill->color = kAccent;
    _progressFill->type = Image::Type::Filled;
    _progressFill->fillMethod = Image::FillMethod::Horizontal;
    _progressFill->SetFillAmount(0);
    _statusText = &LabelAt(card, "Status", {0.5f, 0}, {0, 110}, {840, 90}, "", 44, kLight);

    Refresh();
    StartRoutine([this](CancellationToken token) { return Countdown(std::move(token)); });
}

// Runs once per panel, refreshing the widgets each frame until the time is up. A duration of 0
// leaves the loop on the first pass, so such an ad counts as watched straight away.
Task<void> AdPanel::Countdown(CancellationToken token) {
    // A fixed end time is compared with the clock instead of summing frame times, so a long frame
    // does not stretch the countdown.
    double end = Time::unscaledTimeAsDouble() + _duration;
    while (true) {
        _secondsLeft = static_cast<float>(std::max(0.0, end - Time::unscaledTimeAsDouble()));
        if (_secondsLeft <= 0) break;
        Refresh();
        co_await NextFrame(token);
    }
    // Must be set before the next two calls: Refresh reads it to show the close button, and Close
    // passes it to the callback.
    _watchedToEnd = true;
    Refresh();
    if (_closeWhenCountdownEnds) Close();
}

void AdPanel::Refresh() {
    bool done = _watchedToEnd;
    // Rounding up shows 5 while 4.2 seconds remain, so the number does not reach 0 before the ad
    // is finished.
    int whole = static_cast<int>(std::ceil(_secondsLeft));
    if (_countdownText) _countdownText->text = done ? "" : std::to_string(whole);
    // With a duration of 5 and 2 seconds left the bar is at 0.6; a zero duration shows it full and
    // avoids dividing by zero.
    if (_progressFill) _progressFill->SetFillAmount(_duration > 0 ? 1 - _secondsLeft / _duration : 1);
    // An interstitial cannot be skipped before its countdown; a rewarded one can, at the
    // price of its reward.
    if (_closeButton) _closeButton->gameObject().SetActive(done || _kind == AdKind::Rewarded);
    if (!_statusText) return;
    if (_kind == AdKind::Rewarded)
        _statusText->text = done ? "Reward earned! Close the ad to collect it" : "Watch to the end to earn your reward";
    else
        _statusText->text = done ? "You can close the ad now" : "You can close the ad in " + std::to_string(whole) + " s";
}

// Ends the ad from the player's side or after the countdown and reports whether it was watched to
// the end. The first call wins; later ones return at once.
void AdPanel::Close() {
    if (_closed) return;
    _closed = true;
    // Moved into a local so the callback no longer depends on this panel, which is being
    // destroyed. If it leads back to Close or Discard, _closed is already set and nothing runs
    // twice.
    auto onClose = std::move(_onClose);
    _onClose = nullptr;
    Destroy(&gameObject());
    Guarded("Closing the ad", onClose, _watchedToEnd);
}

// Removes the panel without calling onClose, because the network has already closed the ad and
// needs no second report.
void AdPanel::Discard() {
    if (_closed) return;
    _closed = true;
    _onClose = nullptr;
    Destroy(&gameObject());
}

void LocalFullScreenAdView::Awake() {
    rectTransform().Stretch();
    // One view serves both networks, so panels of either appear under this object.
    AdNetwork::Max().SetFullScreenView(this);
    AdNetwork::Admob().SetFullScreenView(this);
}

void LocalFullScreenAdView::OnDestroy() {
    // Clears the pointer only where it is still this view; a newer view that registered in the
    // meantime stays in place.
    for (AdNetwork* network : {&AdNetwork::Max(), &AdNetwork::Admob()})
        if (network->fullScreenView() == this) network->SetFullScreenView(nullptr);
}

void LocalFullScreenAdView::Open(AdKind kind, const std::string& adUnitId, float countdownSeconds,
                                 std::function<void(bool watchedToEnd)> onClose) {
    GameObject& panel = gameObject().CreateChild("AdPanel " + adUnitId);
    panel.AddComponent<AdPanel>(kind, adUnitId, countdownSeconds, closeWhenCountdownEnds, std::move(onClose));
    if (!panel.activeInHierarchy())
        Log::Warning("The full-screen ad view is inactive: the ad of " + adUnitId + " opened out of sight");
}

// An ad closed on the network's side (by a test or the network itself) takes its panel
// with it, so no dead panel stays over the game.
void LocalFullScreenAdView::LateUpdate() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        auto* panel = gameObject().GetChild(i).GetComponent<AdPanel>();
        // A closed panel may remain a child until its destruction is carried out, so it is passed
        // over here.
        if (!panel || panel->closed()) continue;
        // The panel does not record which network opened it, so it stays as long as either one
        // reports its ad unit open.
        if (!AdNetwork::Max().IsOpen(panel->adUnitId()) && !AdNetwork::Admob().IsOpen(panel->adUnitId()))
            panel->Discard();
    }
}

AdPanel* LocalFullScreenAdView::PanelOf(const std::string& adUnitId) const {
    // Walks from the newest child to the oldest, so the latest panel of an ad unit is found first.
    // The decrement inside the condition keeps the unsigned index from wrapping, also when there
    // are no children.
    for (size_t i = gameObject().childCount(); i-- > 0;) {
        GameObject& child = gameObject().GetChild(i);
        if (child.IsDestroyPending()) continue;
        if (auto* panel = child.GetComponent<AdPanel>(); panel && !panel->closed() && panel->adUnitId() == adUnitId)
            return panel;
    }
    return nullptr;
}

// ---- Banners -------------------------------------------------------------------------

void LocalBannerView::Awake() {
    rectTransform().Stretch();
    // Strips are children of this area, so the SafeArea component can keep them clear of notches
    // and rounded corners.
    _area = &gameObject().CreateChild("SafeArea");
    _area->rectTransform().Stretch();
    _area->AddComponent<SafeArea>();
    AdNetwork::Max().SetBannerView(this);
    AdNetwork::Admob().SetBannerView(this);
}

void LocalBannerView::OnDestroy() {
    for (AdNetwork* network : {&AdNetwork::Max(), &AdNetwork::Admob()})
        if (network->bannerView() == this) network->SetBannerView(nullptr);
}

// Creates the strip on the first call for an ad unit and afterwards only updates its edge,
// proportions and visibility, so it can be called repeatedly.
void LocalBannerView::SetBanner(const std::string& adUnitId, bool top, float aspect, bool visible) {
    if (!_area) return;
    // Written as a negated test so that NaN fails too; Fit later divides by this value, so zero
    // must not get through.
    if (!(std::isfinite(aspect) && aspect > 0)) {
        Log::Error("Banner " + adUnitId + " has no usable proportions: " + std::to_string(aspect));
        return;
    }
    Strip& strip = _strips[adUnitId];
    if (!strip.object) {
        GameObject& o = _area->CreateChild("Banner " + adUnitId);
        o.AddComponent<Image>().color = Color{0.96f, 0.96f, 0.97f, 1};
        GameObject& badge = o.CreateChild("Badge");
        // The anchors span 20 to 80 percent of the strip's height, so the badge scales with it;
        // the zero height in sizeDelta adds nothing to that span.
        badge.rectTransform().anchorMin = {0, 0.2f};
        badge.rectTransform().anchorMax = {0, 0.8f};
        badge.rectTransform().pivot = {0, 0.5f};
        badge.rectTransform().anchoredPosition = {16, 0};
        badge.rectTransform().sizeDelta = {90, 0};
        badge.AddComponent<Image>().color = kAccent;
        Label(badge, "Text", "Ad", 40, kInk, true);
        GameObject& text = o.CreateChild("Label");
        text.rectTransform().Stretch();
        // On a stretched rectangle this is the size change against the parent: 260 narrower leaves
        // 130 free on each side, past the badge that ends at 16 + 90 = 106.
        text.rectTransform().sizeDelta = {-260, -8};
        Label(text, "Text", "Local banner - " + adUnitId, 40, kInk);
        // A tap reaches the network that owns the strip, as a click on a real banner would.
        o.AddComponent<Button>().onClick.AddListener([adUnitId] {
            // The owner is looked up at the moment of the tap, and Max is asked first; a tap on an
            // id neither network knows does nothing.
            for (AdNetwork* network : {&AdNetwork::Max(), &AdNetwork::Admob()})
                if (network->BannerExists(adUnitId)) {
                    network->Click(adUnitId);
                    return;
                }
        });
        strip.object = &o;
    }
    RectTransform& rt = strip.object->rectTransform();
    float edge = top ? 1.f : 0.f;
    rt.anchorMin = {0, edge};
    rt.anchorMax = {1, edge};
    // With the pivot on the same edge as the anchors, a change of height grows the strip into the
    // screen and not out of it.
    rt.pivot = {0.5f, edge};
    rt.anchoredPosition = {};
    strip.aspect = aspect;
    Fit(strip);
    strip.object->SetActive(visible);
}

void LocalBannerView::RemoveBanner(const std::string& adUnitId) {
    auto it = _strips.find(adUnitId);
    if (it == _strips.end()) return;
    Destroy(it->second.object);
    // Dropping the entry lets a later SetBanner for the same id build a fresh strip instead of
    // using the destroyed one.
    _strips.erase(it);
}

GameObject* LocalBannerView::StripOf(const std::string& adUnitId) const {
    auto it = _strips.find(adUnitId);
    return it == _strips.end() ? nullptr : it->second.object;
}

void LocalBannerView::Fit(Strip& strip) {
    float width = CanvasRect(*_area).width;
    // The anchors already span the full width, so the horizontal delta is 0. A width of 1080 at
    // the phone proportions of 6.4 gives a height of 168.75.
    strip.object->rectTransform().sizeDelta = {0, width / strip.aspect};
}

// The screen can change size (a resized window, a turned device): keep the proportions.
void LocalBannerView::LateUpdate() {
    for (auto& [id, strip] : _strips)
        if (strip.object) Fit(strip);
}

// ---- Consent form --------------------------------------------------------------------

void LocalConsentFormView::Awake() {
    rectTransform().Stretch();
    LocalConsent::Instance().SetFormView(this);
}

void LocalConsentFormView::OnDestroy() {
    if (LocalConsent::Instance().formView() == this) LocalConsent::Instance().SetFormView(nullptr);
}

void LocalConsentFormView::ShowForm(std::function<void(bool consent)> onAnswer) {
    // A form that is still open is replaced, and its unanswered callback is overwritten without
    // being called.
    if (_form) Destroy(_form);
    _onAnswer = std::move(onAnswer);
    GameObject& form = Cover(gameObject(), "ConsentForm", kDim);
    _form = &form;
    GameObject& card = Box(form, "Card", {0.5f, 0.5f}, {}, {920, 1100}, kCard);
    LabelAt(card, "Title", {0.5f, 1}, {0, -70}, {840, 120}, "Your privacy", 80, kLight, true);
    LabelAt(card, "Body", {0.5f, 0.5f}, {0, 60}, {820, 560},
            "We and our partners use identifiers of this device to show personalised ads and to "
            "measure how the game is used. Do you agree?",
            52, kLight);
    _accept = &MakeButton(card, "Accept", {0.5f, 0}, {0, 230}, {760, 130}, "Agree", kAccent, kInk);
    _decline = &MakeButton(card, "Decline", {0.5f, 0}, {0, 80}, {760, 110}, "Do not agree",
                           Color{0.28f, 0.31f, 0.40f, 1}, kLight);
    _accept->onClick.AddListener([this] { Answer(true); });
    _decline->onClick.AddListener([this] { Answer(false); });
}

// Both buttons end here. Clearing _form makes a second tap return at once.
void LocalConsentFormView::Answer(bool consent) {
    if (!_form) return;
    Destroy(_form);
    _form = nullptr;
    _accept = _decline = nullptr;
    // The member is emptied before the call, so an answer handler can show another form without
    // its new callback being wiped afterwards.
    auto onAnswer = std::move(_onAnswer);
    _onAnswer = nullptr;
    Guarded("Answering the consent form", onAnswer, consent);
}

// ---- Overlay: loading popup and toast ---------------------------------------------------

void LocalOverlayView::Awake() {
    // The UtilityCanvas must be added to the same object before this view, since it is looked up
    // only here; its popup and toast objects are dressed below.
    _utilityCanvas = GetComponent<Ads::Runtime::UtilityCanvas>();
    if (!_utilityCanvas) {
        Log::Error("LocalOverlayView needs a UtilityCanvas on its object " + gameObject().name());
        return;
    }
    // Adds a canvas only when none is found, with the same scaling as CreateOverlayCanvas; an
    // object made by that function skips this.
    if (!CanvasOf(gameObject())) {
        gameObject().AddComponent<Canvas>().sortingOrder = 900;
        auto& scaler = gameObject().AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = 0.5f;
    }

    _popup = gameObject().Find("LoadingAdPopup");
    if (_popup) {
        _popup->rectTransform().Stretch();
        _popup->AddComponent<Image>().color = Color{0, 0, 0, 0.55f};
        _popup->AddComponent<CanvasGroup>();
        GameObject& box = Box(*_popup, "Box", {0.5f, 0.5f}, {}, {640, 400}, Color{0.13f, 0.15f, 0.22f, 0.96f});
        GameObject& spinner = Box(box, "Spinner", {0.5f, 1}, {0, -50}, {150, 150}, kAccent);
        // Box added this Image because it was given a colour, so the lookup finds one.
        auto* ring = spinner.GetComponent<Image>();
        ring->type = Image::Type::Filled;
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->fillOrigin = 2;
        auto& rotator = spinner.AddComponent<Ads::Runtime::Utils::Rotator>();
        rotator._ignoreTimescale = true;  // the game may be paused while an ad starts
        rotator._shouldReset = true;
        rotator.speed = 3.6f;             // one turn a second
        spinner.AddComponent<LoadingSpinner>();
        LabelAt(box, "Label", {0.5f, 0}, {0, 50}, {560, 100}, "Loading ad...", 56, kLight, true);
    } else {
        Log::Error("The UtilityCanvas has no loading popup to dress");
    }

    if (GameObject* toast = _utilityCanvas->toastTemplate()) {
        RectTransform& rt = toast->rectTransform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {0, -350};
        rt.sizeDelta = {820, 130};
        auto& group = toast->AddComponent<CanvasGroup>();
        // The toast only displays text, so taps pass through it to whatever lies beneath.
        group.blocksRaycasts = false;
        group.interactable = false;
        auto& back = toast->AddComponent<Image>();
        back.color = Color{0, 0, 0, 0.7f};
        back.raycastTarget = false;
        auto& text = toast->AddComponent<Text>();
        text.bestFit = true;
        text.maxSize = 60;
        text.bold = true;
        text.color = Color::White();
        toast->AddComponent<ToastLabel>();
    } else {
        Log::Error("The UtilityCanvas has no toast template to dress");
    }
    // Registered last, after popup and toast have been dressed, so a call to SetLoadingPopup finds
    // its CanvasGroup. A missing popup or toast does not prevent registration.
    _utilityCanvas->SetView(this);
}

// Controls only the popup's opacity; the object is neither activated nor deactivated here.
void LocalOverlayView::SetLoadingPopup(bool visible) {
    auto* group = _popup ? _popup->GetComponent<CanvasGroup>() : nullptr;
    if (!group) return;
    // Stops a fade-in that is still running, which would otherwise keep writing alpha over the
    // value set below.
    Tweens::Kill(group);
    if (visible) {
        group->alpha = 0;
        DOFade(*group, 1, 0.2f)->SetUpdate(TimeKind::Real);
    } else {
        // Hiding puts the opacity back to full, so an interrupted fade leaves no half-transparent
        // popup behind.
        group->alpha = 1;
    }
}

// Copies the current text and opacity of the floating text to the widgets that draw them; either
// widget may be absent.
void ToastLabel::Sync() {
    auto* toast = GetComponent<Ads::Runtime::Utils::FloatingAndFadeOutText>();
    if (!toast) return;
    if (auto* text = GetComponent<Text>()) text->text = toast->text();
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = toast->alpha();
}

void LoadingSpinner::LateUpdate() {
    auto* rotator = GetComponent<Ads::Runtime::Utils::Rotator>();
    auto* image = GetComponent<Image>();
    if (!rotator || !image) return;
    // The sign is dropped, so both turning directions fill the ring: an angle of -450 becomes 90
    // after the remainder and fills a quarter.
    float turn = std::fmod(std::abs(rotator->eulerAngles.z), 360.f) / 360.f;
    image->SetFillAmount(turn);
}

}  // namespace CorvaneSDK::Local
