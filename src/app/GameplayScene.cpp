/*
 * Builds the game's main scene in code instead of loading it from a scene asset.
 * RegisterGameplayScene reads the content once and registers a builder, which BuildScene carries
 * out at each load of the scene. BuildScene creates the objects, hands them plain pointers to one
 * another and adds installers. When the scene is injected, the installers bind the parts to the
 * container first, then GameplaySceneWiring passes out the references that are not bound and
 * connects the parts' events. The scene owns the objects, the wiring owns the link adapters
 * between them, and the content outlives both because the registered builder holds it.
 */
#include "app/GameplayScene.h"

#include "app/LevelLinks.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "engine/util/Resources.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "sdk/Runtime/AdManager.h"
#include "sdk/local/BannerLayout.h"
#include "shared/Audio/AudioManager.h"
#include "shared/Audio/SynthesizedSounds.h"
#include "shared/Audio/VibrationManager.h"
#include "shared/Layout/AnchorElement.h"
#include "shared/Layout/CanvasScaleController.h"
#include "shared/Layout/PanelNoInternet.h"
#include "shared/Layout/TabGroupAdapter.h"
#include "shared/Rating/InAppReview.h"
#include "shared/Rating/PanelRating.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/UI/PopupBaseUI.h"
#include "shared/UI/AttentionAnimators.h"
#include "shared/UI/SceneFade.h"
#include "sim/MaterialLoader.h"
#include "puzzles/Endcard/LoseEndCardController.h"
#include "puzzles/Endcard/LoseEndCardLink.h"
#include "puzzles/Endcard/LoseEndCardUI.h"
#include "puzzles/Endcard/MoneyBonusIndicator.h"
#include "puzzles/Endcard/WinEndCardController.h"
#include "puzzles/Endcard/WinEndCardLink.h"
#include "puzzles/Endcard/WinEndcardUI.h"
#include "puzzles/GameHelper.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelSelect/LevelOptionPage.h"
#include "puzzles/Levels/LevelController.h"
#include "puzzles/Levels/LevelTemplateLoader.h"
#include "puzzles/Tutorials/FirstRun/FirstTutorialBuilder.h"
#include "puzzles/Tutorials/WorldGuides.h"
#include "puzzles/LevelSelect/LevelOptionPageLink.h"
#include "meta/Calendar/DailyRewardPopupBuilder.h"
#include "meta/Calendar/DailyRewardTable.h"
#include "meta/FreeMoney/FreeMoneyBlockBuilder.h"
#include "meta/Notifications/NotificationHelper.h"
#include "meta/Notifications/NotificationManager.h"
#include "meta/Pickers/BackgroundContextInstaller.h"
#include "meta/Pickers/DrawVfxContextInstaller.h"
#include "meta/Pickers/DrawVisual.h"
#include "meta/Pickers/PickerContent.h"
#include "meta/Pickers/PickerPageBuilder.h"
#include "meta/Spin/DailySpinPopupBuilder.h"
#include "meta/Spin/SpinPrizeTable.h"
#include "world/AdBreak/AdBreakController.h"
#include "world/AdBreak/AdBreakFlowLink.h"
#include "world/AdBreak/PaletteAdBreakLink.h"
#include "world/Destruction/DestructionModeObjectInstaller.h"
#include "world/Destruction/DestructionModeView.h"
#include "world/FakePixelWorld.h"
#include "world/Flow/GameplayController.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/HudFlowLinks.h"
#include "shared/Hud/HudWidgets.h"
#include "world/Hud/HudWorldLinks.h"
#include "world/Hud/MoneyViewUI.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/Installers/GameplayInstaller.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/ElementOptionPanelBuilder.h"
#include "world/Palette/ElementOptionPanelFlowLink.h"
#include "world/Palette/PaletteContent.h"
#include "world/Palette/PaletteLinks.h"
#include "world/PixelWorld.h"
#include "world/Saves/PixelWorldSaveController.h"
#include "world/Saves/WorldSaveService.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementSellingPopupLink.h"
#include "world/Unlock/ElementSellingPopupUI.h"

namespace Tessark::App {
using namespace Engine;

namespace {

// What every load of the scene is built from; read once.
struct GameplayContent {
    // The position in this list is the material's id: AddSwatchIcons indexes it by id, so the
    // order must stay as loaded.
    std::vector<Simulator::PixelMaterialSO> assets;
    // Scenes hold the address of this factory rather than a copy, so it must stay in place for as
    // long as a scene uses it.
    Brushes::ShapeFactory shapes;
    Data::PaletteContent palette;
};

// The world's ad calls: interstitials through the ad facade (continuing at once when it
// is absent) and the idle ad-break timer.
class SceneWorldAds final : public IWorldAds {
public:
    // Empty until the wiring's InjectFrom sets it. A reset asked for before that does nothing.
    std::function<void()> resetAdBreak;
    // The continuation is handed on or run exactly here, so a caller must not run it again on a
    // false result: without the facade it has already run by the time false is returned.
    bool ShowInterstitial(std::string_view placement, std::function<void()> onContinue) override {
        auto* ads = CorvaneSDK::Ads::Runtime::AdManager::Instance;
        if (!ads) {
            if (onContinue) onContinue();
            return false;
        }
        // The placement arrives as a view, so it is copied into a string that the facade can own.
        return ads->ShowInterstitial(std::move(onContinue), nullptr, std::string(placement));
    }
    void ResetAdBreakTimer() override {
        if (resetAdBreak) resetAdBreak();
    }
};

// Looks the service up at each event instead of keeping a pointer, so events logged while there is
// no service are dropped and later ones go through once it exists.
class SceneWorldAnalytics final : public IWorldAnalytics {
public:
    void LogEvent(std::string_view eventName) override {
        if (auto* firebase = CorvaneSDK::Ads::Core::FirebaseService::Instance) firebase->LogEvent(std::string(eventName));
    }
};

// The scene's references and the links between its parts. It lives on the scene's first
// object: injected before every other part, and torn down after them, so its links must
// not reach into their components when they are destroyed.
class GameplaySceneWiring : public Component, public IInjectable {
public:
    // Plain pointers to parts that the scene owns, filled in by BuildScene after this component is
    // added. InstallLinks and InjectFrom test audio, rating and tutorialGUI where they bind them;
    // parts such as the world, the HUD and the palette are dereferenced without a test, so they
    // must be set before injection starts.
    PixelWorld* world = nullptr;
    FakePixelWorld* introWorld = nullptr;
    Tessark::UI::GameUI* gameUI = nullptr;
    Tessark::UI::SimulationMenuUI* simulationMenu = nullptr;
    Tessark::UI::PuzzleMenuUI* puzzleMenu = nullptr;
    Tessark::UI::ElementOptionPanel* palette = nullptr;
    Tessark::UI::PixelWorldSaveController* saveController = nullptr;
    Brushes::ShapeFactory* shapes = nullptr;
    AudioManager* audio = nullptr;
    VibrationManager* haptics = nullptr;
    Tessark::UI::ElementSellingPopupUI* unlockPopup = nullptr;
    AdBreakController* adBreak = nullptr;
    PanelRating* rating = nullptr;
    Tutorials::GameTutorialGUI* tutorialGUI = nullptr;

    // Created in InjectFrom. The palette keeps just a plain pointer to it, so it has to live here
    // as long as the palette may open the popup.
    std::unique_ptr<Tessark::UI::ElementSellingPopupLink> unlockLink;
    // This link and the next are made in BuildScene, since they need nothing from the container.
    // The controller gets this one in InjectFrom, the game flow gets the other directly.
    std::unique_ptr<PaletteAdBreakLink> adBreakPalette;
    std::unique_ptr<AdBreakFlowLink> adBreakLink;

    // Held by value, with their addresses given to the world (and the ads also to the palette), so
    // this component must stay where it is in memory once injected.
    SceneWorldAds worldAds;
    SceneWorldAnalytics worldAnalytics;
    // Both are made in InjectFrom from parts that exist by then, and are passed on by pointer or
    // reference. Ownership stays here.
    std::unique_ptr<Tessark::UI::WorldHudPaletteLink> paletteHud;
    std::unique_ptr<WorldSaveService> saveService;

    // Binds the game flow's views of the scene's parts.
    class LinksInstaller final : public Installer {
    public:
        // The scene owns the installer through a unique_ptr, while the links it binds belong to
        // the wiring. A plain pointer back is enough because the wiring is a component of the same
        // scene.
        explicit LinksInstaller(GameplaySceneWiring& owner) : _owner(&owner) {}
        void InstallBindings(DiContainer& container) override { _owner->InstallLinks(container); }

    private:
        GameplaySceneWiring* _owner;
    };

    // The container binds the first four and the two level links as existing instances, and the
    // game flow holds plain pointers to the page and card links. None of those users owns its
    // link, so these members keep them alive.
    std::unique_ptr<Tessark::UI::GameUIFlowLink> gameUILink;
    std::unique_ptr<Tessark::UI::SimulationMenuFlowLink> simulationMenuLink;
    std::unique_ptr<Tessark::UI::PuzzleMenuFlowLink> puzzleMenuLink;
    std::unique_ptr<Tessark::UI::ElementOptionPanelFlowLink> paletteLink;
    std::unique_ptr<Tessark::UI::LevelOptionPageLink> levelPageLink;
    std::unique_ptr<Endcard::WinEndCardLink> winCardLink;
    std::unique_ptr<Endcard::LoseEndCardLink> loseCardLink;
    std::unique_ptr<LevelPaletteLink> levelPalette;
    std::unique_ptr<LevelHudLink> levelHud;

    // Each link must exist before its Bind call, because the container is given a reference to the
    // object and does not create one. All of this happens in the binding phase, so that whatever
    // is injected later can resolve the interfaces.
    void InstallLinks(DiContainer& container) {
        gameUILink = std::make_unique<Tessark::UI::GameUIFlowLink>(*gameUI);
        simulationMenuLink = std::make_unique<Tessark::UI::SimulationMenuFlowLink>(*simulationMenu);
        puzzleMenuLink = std::make_unique<Tessark::UI::PuzzleMenuFlowLink>(*puzzleMenu);
        paletteLink = std::make_unique<Tessark::UI::ElementOptionPanelFlowLink>(*palette);
        container.Bind<IGameUI>().FromInstance(*gameUILink);
        container.Bind<ISimulationMenuUI>().FromInstance(*simulationMenuLink);
        container.Bind<IPuzzleMenuUI>().FromInstance(*puzzleMenuLink);
        container.Bind<IElementOptionPanel>().FromInstance(*paletteLink);
        levelPalette = std::make_unique<LevelPaletteLink>(*palette);
        levelHud = std::make_unique<LevelHudLink>(*gameUI);
        container.Bind<Puzzles::ILevelPalette>().FromInstance(*levelPalette);
        container.Bind<Puzzles::ILevelHud>().FromInstance(*levelHud);
        // These three are optional: a missing part is left unbound rather than bound to null, so a
        // TryResolve for it comes back empty.
        if (audio) container.Bind<AudioManager>().FromInstance(*audio);
        if (rating) container.Bind<PanelRating>().FromInstance(*rating);
        if (tutorialGUI) container.Bind<Tutorials::GameTutorialGUI>().FromInstance(*tutorialGUI);
    }

    // Runs first among the scene's injections: the parts that take plain references get
    // them here, before any of them wakes.
    void InjectFrom(DiContainer& container) override {
        // Both are needed by the calls below. If either is missing, the method stops before the
        // first Construct, so the parts are left wholly unconnected rather than half connected.
        auto* userData = container.TryResolve<Models::UserData>();
        auto* remote = container.TryResolve<RemoteConfigStaticValueHandler>();
        if (!userData || !remote) {
            Log::Error("Gameplay scene: the player record or the first-run flags are not bound");
            return;
        }
        paletteHud = std::make_unique<Tessark::UI::WorldHudPaletteLink>(*gameUI);
        // The order matters from here on: the popup gets the player record before the link wraps
        // it, and the palette gets the link before its own Construct.
        unlockPopup->Construct(*userData);
        unlockLink = std::make_unique<Tessark::UI::ElementSellingPopupLink>(*unlockPopup);
        palette->_elementSellingPopupUI = unlockLink.get();
        palette->Construct(*userData, *remote);
        // The world is passed by address before its own Construct has run, so the palette can
        // store it here but should not rely on its references yet.
        palette->Inject(&worldAds, paletteHud.get(), world);
        gameUI->_elementOptionPanel = palette;
        // The braces fill the world's references by position, so a new one must be added at the
        // matching place in both lists.
        world->Construct({audio, haptics, gameUI, &worldAds, &worldAnalytics, palette, shapes});
        // The three connections come after both sides have been constructed. The toolbar's erase
        // and clear buttons are taken from the palette, which received them as HUD parts when it
        // was built.
        Tessark::UI::ConnectPaletteToWorld(*palette, *world);
        Tessark::UI::ConnectClearAllToWorld(*gameUI, *world);
        Tessark::UI::ConnectToolbarToWorld(palette->eraseBtn, palette->clearAllBtn, *world);
        introWorld->Construct(gameUI);
        // The intro world follows the real one, which has its references by now.
        introWorld->ListenTo(*world);
        saveService = std::make_unique<WorldSaveService>(*world, gameUI);
        // The file store is looked up optionally and passed on as found, so unlike the player
        // record its absence does not stop the injection.
        saveController->Construct(*saveService, simulationMenu->loadBtn, simulationMenu->saveBtn, *userData,
                                  container.TryResolve<Engine::SaveFileStore>());
        adBreak->Construct(world, adBreakPalette.get());
        // Completes the ad object that the world and the palette already hold: their timer resets
        // now reach the controller. The lambda captures the controller's pointer itself, not the
        // wiring.
        worldAds.resetAdBreak = [ad = adBreak] { ad->ResetTimer(); };
    }
};

// Fits a full-screen rectangle between the banner strips at the bottom and the top (the
// canvas is 1080 units wide; a strip is as wide as the screen).
void KeepBetweenBanners(GameObject& o, float moreAtTheBottom = 0) {
    // The aspect is width over height, so dividing the canvas width by it gives the strip's
    // height. A strip 6.75 times as wide as it is high takes 1080 / 6.75 = 160 units.
    const float bannerUnits = 1080.0f / CorvaneSDK::Local::BannerAspect();
    RectTransform& rt = o.rectTransform();
    rt.Stretch();
    // On a stretched rectangle sizeDelta is relative to the parent, so a negative value shrinks
    // it. With strips of 160 units and 100 more at the bottom, the height becomes the parent's
    // less 420.
    rt.sizeDelta.y = -2 * bannerUnits - moreAtTheBottom;
    // Shrinking takes the same amount from both ends, so the rectangle is moved up by half the
    // extra. In the same example each end loses 210; moving up by 50 leaves 260 free at the bottom
    // (160 + 100) and 160 at the top.
    rt.anchoredPosition.y = moreAtTheBottom / 2;
}

// A disc sprite; pixelsPerUnit 32 makes it one world unit across.
std::shared_ptr<Sprite> DiscSprite(Color32 color, float pixelsPerUnit) {
    constexpr int n = 32;
    auto texture = std::make_shared<Texture2D>(n, n);
    texture->filterMode = FilterMode::Bilinear;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measures from the middle of the texel to the centre of the disc at (16, 16), with a
            // radius of 16. Texel (0, 0) is at a squared distance of 480.5, above 256, and stays
            // transparent; texel (0, 15) is at 240.5 and gets the colour.
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            texture->SetPixel(x, y, dx * dx + dy * dy <= (n / 2.0f) * (n / 2.0f) ? color : Color32{0, 0, 0, 0});
        }
    texture->Apply();
    return Sprite::Create(texture, {0.5f, 0.5f}, pixelsPerUnit);
}

// The hands and zone marks that level hints copy, kept inactive as templates.
void BuildGuideTemplates(Scene& scene) {
    // The parent is switched off before a child is added, so no template is active in the scene
    // even while it is being put together.
    GameObject& templates = scene.CreateGameObject("GuideTemplates");
    templates.SetActive(false);
    // The texture is 32 texels wide, so at 256 per unit the hand is 32 / 256 = 0.125 world units
    // across. The mark below uses 32 and is one unit across, so its scale is also its size in
    // world units.
    auto hand = DiscSprite({255, 255, 255, 220}, 256);
    auto mark = DiscSprite({255, 220, 90, 70}, 32);
    GameObject& stroke = templates.CreateChild("HandGuide");
    stroke.CreateChild("Body").AddComponent<SpriteRenderer>().sprite = hand;
    stroke.AddComponent<Tutorials::HandGuide>();
    GameObject& tap = templates.CreateChild("HandPointingGuide");
    tap.AddComponent<SpriteRenderer>().sprite = hand;
    tap.CreateChild("Hand");
    tap.AddComponent<Tutorials::HandPointingGuide>();
    GameObject& circle = templates.CreateChild("HandDragCircle");
    circle.CreateChild("Rotate").CreateChild("Indicator").AddComponent<SpriteRenderer>().sprite = hand;
    circle.AddComponent<Tutorials::HandDragCircle>();
    GameObject& circleZone = templates.CreateChild("CircleDrawZoneView");
    circleZone.AddComponent<SpriteRenderer>().sprite = mark;
    circleZone.AddComponent<Tutorials::CircleDrawZoneView>();
    GameObject& rectZone = templates.CreateChild("RectangleDrawZoneView");
    rectZone.AddComponent<SpriteRenderer>().sprite = mark;
    rectZone.AddComponent<Tutorials::RectangleDrawZoneView>();
    // A level's goal bubble: a label over the area it names, fading after a while.
    GameObject& bubble = templates.CreateChild("LevelGoalTextBubble");
    bubble.rectTransform().sizeDelta = {2, 0.6f};
    auto& goal = bubble.AddComponent<Puzzles::LevelGoalTextController>();
    // There are two nested groups: the alpha of this one applies to the whole bubble, that of the
    // inner one just to what hangs under the Fading child, such as the dark backing.
    goal._canvasGroupMain = &bubble.AddComponent<Engine::UI::CanvasGroup>();
    GameObject& fading = bubble.CreateChild("Fading");
    fading.rectTransform().Stretch();
    goal._canvasGroup = &fading.AddComponent<Engine::UI::CanvasGroup>();
    goal._canvasRect = &bubble;
    fading.AddComponent<Engine::UI::Image>().color = Color{0, 0, 0, 0.6f};
    using R = Puzzles::LevelResourceUtil;
    // The registry receives plain pointers to objects of this scene. Each build of the scene
    // registers its own set again under the same names, so the pointers in use belong to the
    // latest build.
    R::RegisterTemplate(R::GoalTextBubbleName, &bubble);
    R::RegisterTemplate(R::HandGuideName, &stroke);
    R::RegisterTemplate(R::HandPointingGuideName, &tap);
    R::RegisterTemplate(R::HandDragCircleName, &circle);
    R::RegisterTemplate(R::CircleZoneViewName, &circleZone);
    R::RegisterTemplate(R::RectangleDrawViewName, &rectZone);
}

// The puzzle levels: one stand-in template per level (the flow counts them) and the
// factory that builds the live level from its content files and injects it.
void BuildLevels(Scene& scene, GameplayController& flow, Camera& camera) {
    GameObject& holder = scene.CreateGameObject("LevelTemplates");
    holder.SetActive(false);
    // Counts up from 0 and stops at the first missing file, so the level files must be numbered
    // without gaps: with 0, 1 and 3 present, two levels are found and 3 is not reached.
    for (int i = 0;; ++i) {
        if (!std::filesystem::exists(Resources::Root() / (Puzzles::LevelTemplateLoader::TemplateResourceName(i) + ".json")))
            break;
        // The templates are empty objects. What matters is their number and place in the list,
        // which give the flow its level indices; the level itself comes from the factory.
        flow._levels.push_back(&holder.CreateChild("Level" + std::to_string(i)));
    }
    // Goal widgets sit at world positions: their canvas maps through the main camera.
    GameObject& levelCanvas = scene.CreateGameObject("LevelCanvas");
    auto& canvas = levelCanvas.AddComponent<Engine::UI::Canvas>();
    canvas.worldCamera = &camera;
    // A negative order puts the goal widgets beneath canvases with an order of zero or more.
    canvas.sortingOrder = -1;
    levelCanvas.AddComponent<Engine::UI::CanvasScaler>();
    // The scene and the canvas are captured without ownership, which holds because the flow that
    // keeps this factory lives in the same scene. A level that cannot be built is logged and
    // answered with null, so the caller must be ready for null.
    flow._levelFactory = [&scene, parent = &levelCanvas](int index, DiContainer& container) -> GameObject* {
        auto made = Puzzles::LevelTemplateLoader::Create(index, scene, parent);
        if (!made) {
            Log::Error("Level " + std::to_string(index) + ": " + made.error());
            return nullptr;
        }
        (*made)->InjectFrom(container);
        // A level is made while the game runs, after the scene's own injection pass, so it is
        // injected by hand and handed out only once that is done.
        return &(*made)->gameObject();
    };
}

// Creation order carries meaning. The wiring's object comes first so that it is injected before
// the parts it supplies, and later children of the canvas are drawn over earlier ones. The
// references are filled in towards the end, when the parts exist. The content is used by reference
// and must outlive the scene.
void BuildScene(Scene& scene, GameplayContent& content) {
    GameObject& wiringObj = scene.CreateGameObject("GameplayScene");
    auto& wiring = wiringObj.AddComponent<GameplaySceneWiring>();

    GameObject& camObj = scene.CreateGameObject("Main Camera");
    auto& camera = camObj.AddComponent<Camera>();
    camera.backgroundColor = {0, 0, 0, 1};

    GameObject& installerObj = scene.CreateGameObject("GameplayInstaller");
    auto& installer = installerObj.AddComponent<GameplayInstaller>();

    // The two worlds; the game flow shows one group at a time.
    GameObject& worldContext = scene.CreateGameObject("PixelWorldContext");
    GameObject& worldObj = worldContext.CreateChild("PixelWorld");
    auto& world = worldObj.AddComponent<PixelWorld>();
    world._pixelMaterialSOList = content.assets;
    world._mainCam = &camera;
    GameObject& introContext = scene.CreateGameObject("IntroPixelWorldContext");
    auto& intro = introContext.CreateChild("IntroPixelWorld").AddComponent<FakePixelWorld>();
    intro._mainCam = &camera;

    GameObject& canvasObj = scene.CreateGameObject("GameCanvas");
    auto& canvas = canvasObj.AddComponent<Engine::UI::Canvas>();
    canvas.worldCamera = &camera;
    canvasObj.AddComponent<Engine::UI::CanvasScaler>();
    // Narrow phones scale the interface by width, wide screens by height.
    canvasObj.AddComponent<CanvasScaleController>();

    auto& gameUI = Tessark::UI::GameUI::Create(canvasObj);
    gameUI.canvas = &canvas;
    // The banners' rooms are always kept: the gameplay HUD sits between the bottom banner
    // and the collapsible one at the top.
    if (gameUI._gameplayUIContext) KeepBetweenBanners(*gameUI._gameplayUIContext);
    if (gameUI.playSandboxBtn) gameUI.playSandboxBtn->gameObject().AddComponent<Tessark::UI::ButtonScaleAnim>()._stayDuration = 0.5f;
    auto& simulationMenu = Tessark::UI::SimulationMenuUI::Create(canvasObj);
    auto& puzzleMenu = Tessark::UI::PuzzleMenuUI::Create(canvasObj);

    Tessark::UI::PaletteHudParts parts;
    // The palette's toolbar parts live in the HUD's bottom group rather than in the palette
    // itself. Without that group the parts stay at their defaults and the palette is built from
    // those.
    if (gameUI._bottomGroupRect) parts = Tessark::UI::ElementOptionPanelBuilder::BuildHudParts(*gameUI._bottomGroupRect);
    auto& palette = Tessark::UI::ElementOptionPanelBuilder::Build(canvasObj, content.palette, parts);
    // The palette opens between the top banner and the toolbar, whose erase and clear
    // buttons stay in reach while it is open; its search field and its category tabs and
    // page dots are clear of both banners.
    if (palette._holder)
        KeepBetweenBanners(*palette._holder,
                           gameUI._bottomGroupRect ? gameUI._bottomGroupRect->rectTransform().sizeDelta.y : 0);

    auto& unlockPopup = Tessark::UI::ElementSellingPopupUI::Create(canvasObj);
    if (unlockPopup._simulationPreviewHandler) unlockPopup._simulationPreviewHandler->ListenTo(world);

    auto& saveController = Tessark::UI::PixelWorldSaveController::Create(canvasObj, &gameUI);
    // The collapsible banner at the top outlasts the menu (its timeout runs on game time,
    // which the menu stops): the slot panel's title and close button must not lie under it.
    if (saveController._panel) KeepBetweenBanners(*saveController._panel);
    // "Saving..." and "Loading..." show over the slot panel they answer.
    for (GameObject* busy : {gameUI._savingPanel, gameUI._loadingPanel})
        if (busy) busy->SetParent(&saveController.gameObject());

    auto& levelPage = Tessark::UI::LevelOptionPage::Create(canvasObj);
    // Filled in by Create through the out-parameter, then passed to the win card's controller,
    // which sits on the same object as its view.
    Tessark::UI::MoneyBonusIndicator* needle = nullptr;
    auto& winUI = Tessark::UI::WinEndcardUI::Create(canvasObj, nullptr, &needle);
    auto& winCard = winUI.gameObject().AddComponent<Endcard::WinEndCardController>();
    winCard._ui = &winUI;
    winCard._moneyBonusIndicator = needle;
    auto& loseUI = Tessark::UI::LoseEndCardUI::Create(canvasObj);
    auto& loseCard = loseUI.gameObject().AddComponent<Endcard::LoseEndCardController>();
    loseCard._ui = &loseUI;

    auto& destructionView = DestructionModeView::Create(canvasObj);
    // The home screen's own destruction button opens the maps panel.
    if (gameUI.destructionBtn) {
        // The view's own button has to be destroyed before the pointer is replaced. In the other
        // order this call would destroy the home screen's button.
        if (destructionView.destructionModeBtn) Destroy(&destructionView.destructionModeBtn->gameObject());
        destructionView.destructionModeBtn = gameUI.destructionBtn;
        gameUI.destructionBtn->onClick.AddListener([&destructionView] {
            destructionView.Display(true);
            destructionView.SendPlayEvent();
        });
    }
    // Given its view and content here but handed to the scene much further down. After that move
    // the local pointer is empty, so further settings belong before it.
    auto destructionInstaller = std::make_unique<DestructionModeObjectInstaller>();
    destructionInstaller->_view = &destructionView;
    destructionInstaller->LoadContent();

    // The daily calendar and the lucky spin open from the home screen.
    using namespace Tessark::UI::HudWidgets;
    // Anchors are fractions of the parent, so the buttons keep their places on the whole canvas if
    // the home panel is absent. The calendar, shop and spin buttons share one row, at 0.04 to
    // 0.34, 0.35 to 0.65 and 0.66 to 0.96 of the width.
    GameObject& homeParent = gameUI._homeUIPanel ? *gameUI._homeUIPanel : canvasObj;
    auto& calendarBtn = MakeButton(homeParent, "DailyRewardBtn", {0.04f, 0.80f}, {0.34f, 0.86f}, "Daily reward",
                                   "ui_daily_reward", Gold);
    // Anchors above 1 are intended: the badge overhangs the button's corner by 4% of its width and
    // 20% of its height.
    GameObject& calendarBadge = Badge(calendarBtn.gameObject(), {0.9f, 0.72f}, {1.04f, 1.2f});
    auto& spinBtn = MakeButton(homeParent, "LuckySpinBtn", {0.66f, 0.80f}, {0.96f, 0.86f}, "Lucky spin", "ui_lucky_spin",
                               Gold);
    GameObject& spinBadge = Badge(spinBtn.gameObject(), {0.9f, 0.72f}, {1.04f, 1.2f});
    // Stays null when the table cannot be loaded. The failure is logged and the scene is still
    // built, so later uses of the pointer test it first; the lucky spin below works the same way.
    Handlers::DailyRewardHandler* calendar = nullptr;
    if (auto table = Handlers::DailyRewardTable::Load())
        calendar = &Handlers::DailyRewardPopupBuilder::Build(
            canvasObj, *table, {.openBtn = &calendarBtn, .badge = &calendarBadge});
    else
        Log::Error("Daily reward content: " + table.error());
    Handlers::DailySpinFacade* spin = nullptr;
    if (auto table = Spins::SpinPrizeTable::Load())
        spin = &Handlers::DailySpinPopupBuilder::Build(canvasObj, *table, {.openBtn = &spinBtn, .badge = &spinBadge});
    else
        Log::Error("Lucky spin content: " + table.error());

    // Settings open from the home screen; the same panel serves the in-game menus.
    auto& settings = Project::Scripts::Setting::SettingHandler::Create(canvasObj);
    if (settings.openBtn && gameUI._homeUIPanel) {
        GameObject& open = settings.openBtn->gameObject();
        // The button is moved under the home panel first, because the anchors set next are
        // fractions of whichever parent it has.
        open.SetParent(gameUI._homeUIPanel);
        RectTransform& rt = open.rectTransform();
        rt.anchorMin = {0.35f, 0.55f};
        rt.anchorMax = {0.65f, 0.6f};
        // The cog at the left of its label.
        GameObject& cog = open.CreateChild("GlyphBox");
        cog.rectTransform().anchorMin = {0.05f, 0.18f};
        cog.rectTransform().anchorMax = {0.22f, 0.82f};
        // With no size delta the box is exactly the area between its anchors.
        cog.rectTransform().sizeDelta = {};
        Glyph(cog, "settings", Ink, 0);
        // The label takes the room right of the cog: a long word ("Einstellungen",
        // "Настройки") centred across the whole button would run under it.
        if (GameObject* label = open.Find("Text")) label->rectTransform().anchorMin.x = 0.22f;
    }
    gameUI.gameplaySetting = &settings;
    auto& rating = PanelRating::Create(canvasObj);
    // Four or five stars go on to the store's review flow (or its page).
    scene.CreateGameObject("InAppReview").AddComponent<InAppReview>();

    // The shop: the daily free money and the trail and background pickers.
    auto& shopBtn = MakeButton(homeParent, "ShopBtn", {0.35f, 0.80f}, {0.65f, 0.86f}, "Free money", "ui_free_money", Gold);
    // The badge says today's free money is waiting; it bobs to be seen.
    GameObject& shopBadge = Badge(shopBtn.gameObject(), {0.9f, 0.72f}, {1.04f, 1.2f});
    shopBadge.AddComponent<Util::GUIMoveUpDown>()._waitInBetween = 0.5f;
    auto& shopPulse = shopBtn.gameObject().AddComponent<Tessark::UI::ButtonScaleAnim2>();
    // The pulse runs on unscaled time, so it goes on while the game time is stopped.
    shopPulse._ignoreTimeScale = true;
    shopPulse._waitInBetween = 1;
    GameObject& shopRoot = canvasObj.CreateChild("ShopPopup");
    shopRoot.rectTransform().Stretch();
    auto& shopGroup = shopRoot.AddComponent<Engine::UI::CanvasGroup>();
    // Created before the panel so that it is drawn behind it, dimming the screen but not the shop
    // itself.
    Dimmer(shopRoot, "Dimmer", Color{0, 0, 0, 0.75f});
    GameObject& shopPanel = Box(shopRoot, "Panel", {0.04f, 0.08f}, {0.96f, 0.92f}, 0);
    Card(shopPanel);
    // Its close button at the top stays clear of the collapsible banner.
    shopPanel.AddComponent<Core::AnchorElementHelper::AnchorElement>()._paddingType =
        Core::AnchorElementHelper::PaddingType::StretchTop;
    auto& shop = shopRoot.AddComponent<Game::Core::Internals::PopupBaseUI>();
    shop._canvasGroup = &shopGroup;
    shop._mainPanel = &shopPanel;
    auto& shopClose = MakeIconButton(shopPanel, "CloseBtn", {0.86f, 0.94f}, {0.99f, 0.995f}, "close");
    shopBtn.onClick.AddListener([&shop] { shop.Display(true, true); });
    shopClose.onClick.AddListener([&shop] { shop.Display(false, true); });
    GameObject& freeMoneyArea = Box(shopPanel, "FreeMoney", {0.02f, 0.72f}, {0.98f, 0.93f});
    // The trail and background pickers share the rest of the panel as two tabs.
    GameObject& tabBar = Box(shopPanel, "Tabs", {0.02f, 0.62f}, {0.98f, 0.70f}, 0);
    auto& tabs = tabBar.AddComponent<Core::TabGroupAdapter>();
    // Captures by reference, which is fine because it is called only while this function runs.
    // Each call appends to the tab list, so the order of the calls is the order of the tabs.
    auto tab = [&tabBar, &tabs](const char* name, Vector2 min, Vector2 max, const char* text, const char* key) {
        auto& button = MakeButton(tabBar, name, min, max, text, key);
        auto& t = button.gameObject().AddComponent<Core::TabButton>();
        t.mainBtn = &button;
        // The mark of the selected tab is a strip along the lowest 8% of its button.
        GameObject& active = Box(button.gameObject(), "Active", {0, 0}, {1, 0.08f}, 0);
        active.AddComponent<Engine::UI::Image>().color = Gold;
        t._activeGroup = &active;
        tabs._tabButtons.push_back(&t);
    };
    tab("TrailTab", {0, 0}, {0.49f, 1}, "Trail", "ui_trail");
    tab("BackgroundTab", {0.51f, 0}, {1, 1}, "Background", "ui_background");
    GameObject& trailArea = Box(shopPanel, "Trails", {0.02f, 0.02f}, {0.98f, 0.60f});
    GameObject& trailPageArea = Box(trailArea, "Page", {0, 0}, {1, 1}, 0);
    GameObject& backgroundArea = Box(shopPanel, "Backgrounds", {0.02f, 0.02f}, {0.98f, 0.60f});
    GameObject& backgroundPageArea = Box(backgroundArea, "Page", {0, 0}, {1, 1}, 0);
    // Listed in the order in which the tabs were added, trails first and backgrounds second. Keep
    // the two lists in step when adding a tab.
    tabs._linkedPanels = {&trailArea, &backgroundArea};

    // The finger's trail over the world and the colour behind it.
    GameObject& trailObj = scene.CreateGameObject("DrawVisual");
    auto& drawVisual = trailObj.AddComponent<Brushes::DrawVisual>();
    drawVisual.m_mainCam = &camera;
    GameObject& backgroundObj = scene.CreateGameObject("Background");
    auto& backgroundRenderer = backgroundObj.AddComponent<SpriteRenderer>();
    {
        auto white = std::make_shared<Texture2D>(1, 1);
        white->SetPixel(0, 0, Color32{255, 255, 255, 255});
        white->Apply();
        // One texel at 0.1 pixels per unit makes a square 1 / 0.1 = 10 world units across. The
        // texel is white so that the renderer's colour alone decides what is seen, at first black.
        backgroundRenderer.sprite = Sprite::Create(white, {0.5f, 0.5f}, 0.1f);
        // Far below the other sprites, so that the world and the trail are drawn over it.
        backgroundRenderer.sortingOrder = -100;
        backgroundRenderer.color = Color{0, 0, 0, 1};
    }
    auto& trailPage = Pickers::PickerPageBuilder::BuildTrailPage(trailPageArea, &drawVisual);
    auto& backgroundPage = Pickers::PickerPageBuilder::BuildBackgroundPage(backgroundPageArea, &backgroundRenderer);
    // A failed load is logged and its installer left out. The picker page exists all the same, and
    // the rest of the scene does not depend on the effects.
    if (auto trails = Pickers::PickerContent::LoadTrailEffects())
        scene.AddInstaller(std::make_unique<Brushes::DrawVfxContextInstaller>(
            &trailPage, Pickers::PickerContent::BuildTrailEffects(*trails, trailObj)));
    else
        Log::Error("Trail effects: " + trails.error());
    if (auto backgrounds = Pickers::PickerContent::LoadBackgrounds())
        scene.AddInstaller(std::make_unique<Background::BackgroundContextInstaller>(&backgroundPage, *backgrounds));
    else
        Log::Error("Backgrounds: " + backgrounds.error());
    // Hidden once its pages are in place. The free money block is still added to it further down,
    // as it needs the coin handler, which does not exist yet.
    shopRoot.SetActive(false);

    // The first-run tutorial and the overlays its steps and the level hints use, above the
    // HUD and the palette.
    auto& tutorialGUI = Tutorials::FirstTutorialBuilder::BuildOverlays(canvasObj);
    GameObject& tutorialRoot = scene.CreateGameObject("Tutorials");
    auto& tutorial = Tutorials::FirstTutorialBuilder::Build(tutorialRoot, canvasObj);
    tutorial.gameObject().SetActive(true);
    // The guide points are placed from the world, which has no simulation tables while the scene
    // is being built, so the work waits for this event. The captured references stay valid because
    // both objects belong to the scene.
    world.onSharedTablesBuilt += [&tutorial, &world](const Simulator::PixelFactory&, const Simulator::SimulationTables&) {
        Tutorials::FirstTutorialBuilder::PlaceGuidePoints(tutorial, world);
    };

    // Coins and tickets fly over every screen to the wallet.
    GameObject* wallet = gameUI.moneyView ? &gameUI.moneyView->gameObject() : nullptr;
    auto& adBreak = AdBreakController::Create(canvasObj, wallet, nullptr);
    auto& money = Util::MoneyParticleHandler::Create(canvasObj, wallet);
    // Tickets get the lucky spin button as their target, where the coins get the wallet.
    auto& tickets = Util::MoneyParticleHandler::Create(canvasObj, &spinBtn.gameObject());
    adBreak._moneyParticleHandler = &money;
    winUI.moneyParticleHandler = &money;
    if (calendar) {
        calendar->_moneyParticleHandler = &money;
        calendar->_spinParticleHandler = &tickets;
    }
    // Built this late because it needs the coin handler as well as the shop popup and its badge.
    auto& freeMoney = Handlers::FreeMoneyBlockBuilder::Build(freeMoneyArea, &shop, &money, &shopBadge);
    (void)freeMoney;
    if (spin) {
        spin->_moneyParticleHandler = &money;
        spin->_spinParticleHandler = &tickets;
    }

    // Shown while the device has no network, over the game's screens.
    {
        GameObject& offline = canvasObj.CreateChild("PanelNoInternet");
        offline.rectTransform().Stretch();
        // The component sits on the outer object, which stays active, and only the content below
        // it is hidden. On the content itself it would be switched off together with what it has
        // to show.
        auto& panel = offline.AddComponent<PanelNoInternet>();
        GameObject& content = Dimmer(offline, "Content", Color{0, 0, 0, 0.8f});
        GameObject& card = Box(content, "Card", {0.1f, 0.38f}, {0.9f, 0.62f}, 0);
        card.AddComponent<Engine::UI::Image>().color = Panel;
        Label(Box(card, "Text", {0.05f, 0.45f}, {0.95f, 0.95f}), "No internet connection", "ui_no_internet").color = Paper;
        panel._btnOk = &MakeButton(card, "OkBtn", {0.3f, 0.08f}, {0.7f, 0.38f}, "OK", "ui_ok", Gold);
        panel._content = &content;
        content.SetActive(false);
    }

    // The full-screen cover over everything else.
    GameObject& fadeCanvasObj = scene.CreateGameObject("FadeCanvas");
    // A canvas of its own with a high order lets the cover hide the whole interface, whatever is
    // later added to the game canvas.
    fadeCanvasObj.AddComponent<Engine::UI::Canvas>().sortingOrder = 50;
    fadeCanvasObj.AddComponent<Engine::UI::CanvasScaler>();
    GameObject& cover = fadeCanvasObj.CreateChild("SceneFade");
    cover.rectTransform().Stretch();
    auto& coverGroup = cover.AddComponent<Engine::UI::CanvasGroup>();
    coverGroup.alpha = 0;
    cover.AddComponent<Engine::UI::Image>().color = Color{0, 0, 0, 1};
    auto& fade = cover.AddComponent<SceneFade>();
    fade._canvasGroup = &coverGroup;
    // Inactive as well as transparent at the start, so that a full-screen image does not lie over
    // the buttons when no fade is running.
    cover.SetActive(false);

    // A month of daily reminders, scheduled again at every start.
    GameObject& reminders = scene.CreateGameObject("Notifications");
    reminders.AddComponent<NotificationHelper>();
    reminders.AddComponent<NotificationManager>()._data = std::make_shared<NotificationConfig>(NotificationConfig::Load());

    GameObject& audioObj = scene.CreateGameObject("AudioManager");
    auto& audio = AudioManager::Create(audioObj, Sounds::BuildSynthesizedAudioContent());
    auto& haptics = audioObj.AddComponent<VibrationManager>();

    GameObject& flowObj = scene.CreateGameObject("GameplayController");
    auto& flow = flowObj.AddComponent<GameplayController>();
    flow._pixelWorldContext = &worldContext;
    flow._introPixelWorldContext = &introContext;
    flow._introWorld = &intro;
    flow._saveController = &saveController;
    BuildGuideTemplates(scene);
    // Creates the level canvas that is looked up just below, so it has to run before that search.
    BuildLevels(scene, flow, camera);
    // The authoring aid that tries a goal bubble's place over the world.
    if (GameObject* levelCanvas = scene.Find("LevelCanvas"))
        levelCanvas->CreateChild("GameHelper").AddComponent<GameHelper>()._pixelWorld = &world;
    wiring.unlockPopup = &unlockPopup;
    wiring.rating = &rating;
    wiring.tutorialGUI = &tutorialGUI;
    flow._ingameSetting = &settings;
    wiring.adBreak = &adBreak;
    wiring.adBreakPalette = std::make_unique<PaletteAdBreakLink>(palette);
    wiring.adBreakLink = std::make_unique<AdBreakFlowLink>(adBreak);
    // The flow gets a plain pointer and the wiring keeps the ownership, as with the page and card
    // links below.
    flow._adBreakController = wiring.adBreakLink.get();
    installer._adBreakController = &adBreak;

    wiring.world = &world;
    wiring.introWorld = &intro;
    wiring.gameUI = &gameUI;
    wiring.simulationMenu = &simulationMenu;
    wiring.puzzleMenu = &puzzleMenu;
    wiring.palette = &palette;
    wiring.saveController = &saveController;
    // The installer is given the same factory further down, so the world and whatever resolves it
    // from the container share one set of shapes.
    wiring.shapes = &content.shapes;
    wiring.audio = &audio;
    wiring.haptics = &haptics;
    wiring.levelPageLink = std::make_unique<Tessark::UI::LevelOptionPageLink>(levelPage);
    wiring.winCardLink = std::make_unique<Endcard::WinEndCardLink>(winCard);
    wiring.loseCardLink = std::make_unique<Endcard::LoseEndCardLink>(loseCard);
    flow._levelOptionPage = wiring.levelPageLink.get();
    flow._winEndCardController = wiring.winCardLink.get();
    flow._loseEndCardController = wiring.loseCardLink.get();

    installer._pixelWorld = &world;
    installer._simulationMenuUI = &simulationMenu;
    installer._puzzleMenuUI = &puzzleMenu;
    installer._gameUI = &gameUI;
    installer._elementOptionPanel = &palette;
    installer._sceneFade = &fade;
    installer._shapeFactory = &content.shapes;
    scene.AddInstaller(installer.AsInstaller());
    // The installer reads the wiring's pointers when it runs, not when it is created, so they must
    // be complete before the scene installs its bindings.
    scene.AddInstaller(std::make_unique<GameplaySceneWiring::LinksInstaller>(wiring));
    scene.AddInstaller(std::move(destructionInstaller));

    // The flow itself is looked up by the destruction mode's bus.
    class FlowInstaller final : public Installer {
    public:
        // Keeps a plain pointer to the flow, a component of the scene that also owns this
        // installer.
        explicit FlowInstaller(GameplayController& flow) : _flow(&flow) {}
        void InstallBindings(DiContainer& container) override { container.Bind<GameplayController>().FromInstance(*_flow); }

    private:
        GameplayController* _flow;
    };
    scene.AddInstaller(std::make_unique<FlowInstaller>(flow));
}

// Items whose icon failed to load show a swatch of their material's colours: a 4 x 4 pattern of
// the material's colour list (a spout's of what it emits).
void AddSwatchIcons(Data::PaletteContent& palette, const std::vector<Simulator::PixelMaterialSO>& assets) {
    // One sprite per material id, so items that paint the same material share a texture.
    std::map<int, std::shared_ptr<Sprite>> made;
    for (auto& item : palette.items) {
        if (!item || item->icon) continue;
        // A spout with a known output is shown by what it emits. A spout whose output is Empty
        // falls back to its own element, like an ordinary item.
        const int id = static_cast<int>(item->IsSpout() && item->spoutSpawnId != Simulator::PixelMaterialId::Empty
                                            ? item->spoutSpawnId
                                            : item->elementCreateId);
        // Ids outside the list are skipped, and so are materials without colours, for which the
        // modulo below would divide by zero. Such items keep no icon.
        if (id < 0 || id >= static_cast<int>(assets.size()) || assets[static_cast<size_t>(id)].colors.empty()) continue;
        // Looking up a new id inserts an empty entry, and the reference lets the code below fill
        // it in place.
        auto& sprite = made[id];
        if (!sprite) {
            const auto& colors = assets[static_cast<size_t>(id)].colors;
            constexpr int n = 4;
            auto texture = std::make_shared<Texture2D>(n, n);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    // Steps through the colours by 3 per column and 5 per row, wrapping at the end
                    // of the list. With four colours the first row uses 0, 3, 2, 1 and the second
                    // 1, 0, 3, 2, so the rows are shifted against each other.
                    const auto c = Simulator::ToColor32(colors[static_cast<size_t>((x * 3 + y * 5) % colors.size())]);
                    // The alpha is forced to full, so a translucent material still gives a solid
                    // swatch.
                    texture->SetPixel(x, y, Color32{c.r, c.g, c.b, 255});
                }
            texture->Apply();
            sprite = Sprite::Create(texture);
        }
        // The items are still only this loader's: no view holds them yet.
        std::const_pointer_cast<Data::ElementShopItemSO>(item)->icon = sprite;
    }
}

}  // namespace

// Only a failure to load the materials is returned as an error, and then no scene is registered.
// Calling this does not build the scene: that happens when the manager runs the registered
// builder.
std::expected<void, std::string> RegisterGameplayScene(SceneManager& scenes, const std::filesystem::path& contentDir) {
    auto content = std::make_shared<GameplayContent>();
    auto assets = Simulator::LoadMaterialAssets(contentDir);
    if (!assets) return std::unexpected(assets.error());
    content->assets = std::move(*assets);
    // The pictures are loaded before Construct, and both run once here, so reloading the scene
    // does not read them again.
    content->shapes.LoadPictures(contentDir);
    content->shapes.Construct();
    content->palette = Data::PaletteContent::Load();
    // Needs the materials and the palette both loaded, and must run before the builder is
    // registered, while no view has yet read the items' icons.
    AddSwatchIcons(content->palette, content->assets);
    // The lambda holds a shared pointer, so the content lives as long as the registration does and
    // each load of the scene can borrow it by reference.
    scenes.Register(GameplaySceneName, [content](Scene& scene) { BuildScene(scene, *content); });
    return {};
}

}  // namespace Tessark::App
