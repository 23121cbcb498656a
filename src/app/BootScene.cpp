/*
 * Registers the scene the game starts in and builds it when it is loaded. The builder creates the
 * words, a black camera and the ad layer, then the loading screen, and last the game manager,
 * which receives the layer's consent gate. The words, the loading screen and the manager are
 * marked to survive the change to the next scene; the camera is not marked here. The loading
 * screen is plain interface objects whose moving parts are handed by pointer to one controller.
 */
#include "app/BootScene.h"

#include "engine/ui/UI.h"
#include "sdk/local/LocalAdLayer.h"
#include "shared/Localize/LocalizeManager.h"
#include "world/Boot/GameManager.h"
#include "world/Boot/SplashCanvasController.h"

namespace Tessark::App {
using namespace Engine;

namespace {

// Used for the bar's size and for the controller's _fillWidth, so that the handle's travel and the
// visible bar agree.
constexpr float BarWidth = 720;

// Pins both anchors to one point of the parent, so the element keeps the given size instead of
// stretching with the parent. The position is an offset from that point.
GameObject& Placed(GameObject& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

// The loading screen: a dark cover with the title, a bar whose fill grows from the left,
// a handle on its end and the cycling dots. It is kept across the scene change and stays
// over the gameplay scene until the first-run tutorial or the home screen hides it.
Util::SplashCanvasController& BuildSplash(Scene& scene) {
    GameObject& root = scene.CreateGameObject("SplashCanvas");
    // A high order, so that this canvas lies over those of the gameplay scene while it is kept.
    root.AddComponent<UI::Canvas>().sortingOrder = 100;
    root.AddComponent<UI::CanvasScaler>();
    auto& group = root.AddComponent<UI::CanvasGroup>();

    GameObject& cover = root.CreateChild("Cover");
    // Stretched to the whole canvas, so nothing behind shows while loading, whatever the window's
    // shape.
    cover.rectTransform().Stretch();
    cover.AddComponent<UI::Image>().color = Color{0.07f, 0.07f, 0.1f, 1};

    GameObject& title = Placed(root, "Title", {0.5f, 0.62f}, {0, 0}, {900, 200});
    auto& titleText = title.AddComponent<UI::Text>();
    titleText.text = "tessark";
    titleText.fontSize = 140;
    titleText.bold = true;
    titleText.color = Color{0.95f, 0.8f, 0.4f, 1};

    GameObject& bar = Placed(root, "Bar", {0.5f, 0.3f}, {0, 0}, {BarWidth, 36});
    bar.AddComponent<UI::Image>().color = Color{0.2f, 0.2f, 0.25f, 1};
    GameObject& fill = bar.CreateChild("Fill");
    fill.rectTransform().Stretch();
    auto& fillImage = fill.AddComponent<UI::Image>();
    fillImage.color = Color{0.95f, 0.75f, 0.3f, 1};
    fillImage.type = UI::Image::Type::Filled;
    fillImage.fillMethod = UI::Image::FillMethod::Horizontal;
    // Starts empty, matching the handle, which is anchored to the bar's left end at offset 0.
    fillImage.SetFillAmount(0);
    GameObject& handle = Placed(bar, "Handle", {0, 0.5f}, {0, 0}, {48, 48});
    handle.AddComponent<UI::Image>().color = Color{1, 1, 1, 1};

    GameObject& label = Placed(root, "Loading", {0.5f, 0.3f}, {-20, -70}, {300, 60});
    auto& loading = label.AddComponent<UI::Text>();
    loading.text = "Loading";
    loading.fontSize = 44;
    // Aligned right against the left-aligned dots. With centred pivots the word's box spans -170
    // to 130 and the dots' box 130 to 210, so they meet at 130 and the word stands still while the
    // dots change.
    loading.alignment = UI::TextAnchor::MiddleRight;
    GameObject& dotsObj = Placed(root, "Dots", {0.5f, 0.3f}, {170, -70}, {80, 60});
    auto& dots = dotsObj.AddComponent<UI::Text>();
    dots.fontSize = 44;
    dots.alignment = UI::TextAnchor::MiddleLeft;

    auto& splash = root.AddComponent<Util::SplashCanvasController>();
    splash.isDontDestroyOnLoad = true;
    // These pointers lead to the root's own components and children, which survive the scene
    // change together with it. Anything the controller drives should stay under this root.
    splash.canvasGroup = &group;
    splash.imgLoadingFill = &fillImage;
    splash._dotText = &dots;
    splash._fillHandle = &handle;
    splash._fillWidth = BarWidth;
    return splash;
}

}  // namespace

void RegisterBootScene(SceneManager& scenes, BootSceneOptions options) {
    // The options are captured by value because the builder runs at load time, when the caller's
    // argument may be gone.
    scenes.Register(BootSceneName, [options](Scene& scene) {
        // The words of every screen, kept for the whole run.
        GameObject& wordsObj = scene.CreateGameObject("LocalizeManager");
        wordsObj.AddComponent<Localize::LocalizeManager>().isDontDestroyOnLoad = true;
        GameObject& camObj = scene.CreateGameObject("Boot Camera");
        camObj.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
        // The game manager asks for consent itself.
        auto layer = CorvaneSDK::Local::CreateLocalAdLayer(
            scene, {.startConsentOnFirstFrame = false, .closeFullScreenAdsWhenCountdownEnds = options.headless});
        BuildSplash(scene);
        GameObject& managerObj = scene.CreateGameObject("GameManager");
        auto& manager = managerObj.AddComponent<GameManager>();
        manager.isDontDestroyOnLoad = true;
        // The gate comes from the layer, so the ad layer has to be created before this point.
        manager._gdprScript = layer.consentGate;
    });
}

}  // namespace Tessark::App
