/*
 * SetUp points the engine's global services (data folder, save store, clock, screen, random seed,
 * analytics) at values of this test, and TearDown takes the clock, folder, store and analytics
 * away again. Make assembles one launch in a fixed order: world, HUD and palette, overlays and
 * guides, game flow, tutorial; the world, the flow and the tutorial stay inactive until their
 * fields are filled. A test then drives the scene through Frame, Run, Stroke and Click and reads
 * it back through the counters, the screen checks and the recorded events. The recorders are
 * fixture members and outlive a second Make, whereas the frame loop, the links, the flags and the
 * user data are replaced.
 */
#pragma once
// The gameplay scene of the first-run tutorial tests, headless on a fake clock: the main
// world from the shipped materials, the default HUD, the palette from the shipped
// content connected to the world, the tutorial overlays and guides, the real game flow
// behind recording stand-ins (its fades and ads finish at once), and an analytics
// service that records what reaches it. A test builds the scene with Make(); building
// it again over the same data folder is the next launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/LevelUtility.h"
#include "puzzles/Tutorials/FirstRun/FirstTutorial.h"
#include "puzzles/Tutorials/FirstRun/FirstTutorialBuilder.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/local/LocalAttribution.h"
#include "sdk/local/LocalFirebase.h"
#include "sim/MaterialLoader.h"
#include "world/Boot/GameManager.h"
#include "world/Boot/SplashCanvasController.h"
#include "world/FlowTestScene.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/HudFlowLinks.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/ElementOptionPanelBuilder.h"
#include "world/Palette/ElementOptionPanelFlowLink.h"
#include "world/Palette/PaletteLinks.h"
#include "world/PixelWorld.h"

namespace FirstTutorialTest {

namespace fs = std::filesystem;
using namespace Tessark;
using CorvaneSDK::Ads::Core::EventParameters;
using CorvaneSDK::Ads::Core::FirebaseService;
using Engine::GameObject;
using Engine::Input;
using M = Simulator::PixelMaterialId;
using Tutorials::FirstTutorial;

class RecordingAnalytics final : public FirebaseService {
public:
    // Names in order of arrival, duplicates included; the parameters are dropped. Make does not
    // clear the list, so a test that builds the scene twice sees the events of both launches.
    std::vector<std::string> events;
    bool failing = false;
    void Init() override {}
    void LogEvent(const std::string& name, const EventParameters&) override {
        // Throwing before the push keeps a failed event out of the list, so Count reports what was
        // really accepted while a test checks that callers survive the exception.
        if (failing) throw std::runtime_error("analytics is down");
        events.push_back(name);
    }
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}
    int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

protected:
    // No record for any type, so nothing in a test can depend on remote values through this
    // service.
    void* GetRemoteConfigRecord(const std::type_info&) override { return nullptr; }
};

class CountingAds final : public Tutorials::ITutorialAds {
public:
    // Counts calls rather than keeping a flag, so a banner asked for twice can be told from one
    // asked for once.
    int banners = 0;
    void ShowMaxBanner() override { ++banners; }
};

struct Scene : ::testing::Test {
    static constexpr float Dt = 1.f / 30;
    fs::path dir;
    Engine::FakeClock clock;
    RecordingAnalytics analytics;
    CountingAds ads;
    // Declared ahead of the loop and so destroyed after it: the world in the loop's scene holds a
    // pointer to this job system.
    Engine::Jobs::JobSystem jobs{2};

    // Rebuilt by every Make().
    std::unique_ptr<Engine::FrameLoop> loop;
    // The raw pointers from here down point at objects owned by the loop's scene. They dangle
    // after Close until Make assigns them again, so a test must not keep a copy of one across two
    // launches.
    Engine::Scene* scene = nullptr;
    GameObject* mainGroup = nullptr;
    PixelWorld* world = nullptr;
    // The world gets this object's address in Make. It is declared after the loop and would be
    // destroyed before it, so TearDown has to end the loop through Close while this member still
    // exists.
    FixedWorldHud worldHud;
    UI::GameUI* ui = nullptr;
    UI::ElementOptionPanel* palette = nullptr;
    UI::PaletteHudParts parts;
    Tutorials::GameTutorialGUI* gui = nullptr;
    GameObject* irisPanel = nullptr;
    GameObject* hole = nullptr;
    GameObject* blocker = nullptr;
    GameObject* drawZone3 = nullptr;
    GameObject* splashObject = nullptr;
    Tutorials::HandGuide* handGuide = nullptr;
    Tutorials::HandDragCircle* dragCircle = nullptr;
    Tutorials::CircleDrawZoneView* circleZone = nullptr;
    Tutorials::RectangleDrawZoneView* rectZone = nullptr;
    Tutorials::ScaleInAnimText* endLine = nullptr;
    GameObject* guideTemplates = nullptr;
    FirstTutorial* tutorial = nullptr;
    GameplayController* flow = nullptr;
    Models::UserData userData;
    Engine::DiContainer container;
    std::unique_ptr<RemoteConfigStaticValueHandler> flags;
    std::unique_ptr<UI::GameUIFlowLink> uiLink;
    std::unique_ptr<UI::ElementOptionPanelFlowLink> paletteLink;
    FlowTest::FakeSimulationMenu simMenu;
    FlowTest::FakePuzzleMenu puzzleMenu;
    FlowTest::FakeLevelPage page;
    FlowTest::FakeWinCard winCard;
    FlowTest::FakeLoseCard loseCard;
    FlowTest::FakeAdBreak adBreak;
    FlowTest::FakeAds flowAds;
    FlowTest::FakeAnalytics flowAnalytics;
    FlowTest::FakeFade fade;
    FlowTest::FakeSound sound;
    FlowTest::FakeRating rating;

    static const std::vector<Simulator::PixelMaterialSO>& Assets() {
        // Loaded once per process and shared by the tests, as the lambda runs on first use only. A
        // failed load is reported in the test that triggered it; later tests get the same empty
        // list without a second message.
        static const std::vector<Simulator::PixelMaterialSO> assets = [] {
            auto a = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
            if (!a) ADD_FAILURE() << a.error();
            return a ? *a : std::vector<Simulator::PixelMaterialSO>{};
        }();
        return assets;
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test names make the folder unique to one test, so tests running in
        // separate processes do not share saved data.
        dir = fs::temp_directory_path() /
              (std::string("tessark_first_tutorial_") + info->test_suite_name() + "_" + info->name());
        // Leftovers of an interrupted run go first, then the folder is redirected and the default
        // store reset, so the first launch of a test starts with nothing saved.
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        Engine::Time::SetClock(&clock);
        Engine::Time::SetTimeScale(1);
        Engine::Screen::Set(270, 480);
        Engine::Screen::SetSafeArea({});
        // A fixed seed makes the random choices the same on every run.
        Engine::Random::InitState(5);
        Input::Reset();
        CorvaneSDK::Local::LocalFirebase::Reset();
        CorvaneSDK::Local::LocalAppsFlyer::Reset();
        // A global pointer to a fixture member; TearDown clears it before the member dies.
        FirebaseService::Instance = &analytics;
    }
    void TearDown() override {
        // The scene has to go first, while the clock, the analytics and the data folder its
        // objects may use on destruction are still in place.
        Close();
        FirebaseService::Instance = nullptr;
        Engine::Time::SetClock(nullptr);
        Engine::Time::SetTimeScale(1);
        Input::Reset();
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }

    // Ends the running launch: the scene and everything in it go away.
    void Close() {
        // The registered template is an object of the running scene, so the registry must let go
        // of it before the loop is destroyed. The two links refer to the HUD and the palette in
        // the same scene and go ahead of the loop for that reason.
        Puzzles::LevelResourceUtil::ClearTemplates();
        uiLink.reset();
        paletteLink.reset();
        loop.reset();
    }

    // Builds the tutorial's objects with the scene builder instead of by hand.
    bool useBuilder = false;

    // One launch of the gameplay scene; the tutorial and the flow wake on its first frame.
    void Make(bool withBootObjects = true) {
        // This makes a second Make a relaunch. On the first call the pointers are still null and
        // the resets do nothing.
        Close();
        Input::Reset();
        flags = std::make_unique<RemoteConfigStaticValueHandler>();
        // Assigned in place, so the address stays the same while the values return to their
        // defaults. What a second launch remembers must come from storage.
        userData = Models::UserData{};
        loop = std::make_unique<Engine::FrameLoop>();
        loop->scenes().Register("Gameplay", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop->scenes().LoadScene("Gameplay");

        if (withBootObjects) {
            // The boot scene's objects that outlive it; their own start-up is not under test.
            GameObject& boot = scene->CreateGameObject("GameManager");
            boot.AddComponent<GameManager>().SetEnabled(false);
            splashObject = &scene->CreateGameObject("SplashCanvas");
            splashObject->AddComponent<Util::SplashCanvasController>().SetEnabled(false);
            scene->CreateGameObject("AppsFlyer").AddComponent<AppsFlyerManager>(AppsFlyerManager::Settings{});
        }

        mainGroup = &scene->CreateGameObject("PixelWorldContext");
        GameObject& w = mainGroup->CreateChild("PixelWorld");
        // Inactive while the component is added, so the materials, the services and the job system
        // are set before the world wakes.
        w.SetActive(false);
        world = &w.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Assets();
        world->Construct({nullptr, nullptr, &worldHud, nullptr, nullptr, nullptr, nullptr});
        world->SetJobSystem(&jobs);
        w.SetActive(true);
        // One frame lets the world start before the palette is connected to it and the tutorial is
        // built around it.
        Frame();

        GameObject& canvasObject = scene->CreateGameObject("Canvas");
        canvasObject.AddComponent<Engine::UI::Canvas>();
        canvasObject.rectTransform().Stretch();
        ui = &UI::GameUI::Create(canvasObject);
        GameObject& toolbar = canvasObject.CreateChild("PaletteToolbar");
        parts = UI::ElementOptionPanelBuilder::BuildHudParts(toolbar);
        palette = &UI::ElementOptionPanelBuilder::Build(canvasObject, Data::PaletteContent::Load(), parts);
        palette->Inject(nullptr, nullptr, world);
        palette->Construct(userData, *flags);
        UI::ConnectPaletteToWorld(*palette, *world);

        if (useBuilder) {
            // The builder owns the layout here, so the panel and the hole are read back from its
            // handler. HoleOver then works the same in both modes.
            gui = &Tutorials::FirstTutorialBuilder::BuildOverlays(canvasObject);
            irisPanel = gui->irisShotHandler->_panelHolder;
            hole = gui->irisShotHandler->_unmaskObjRect;
        } else {
            BuildOverlays(canvasObject);
        }
        // Needed in both modes, because this also registers the tap guide template. With the
        // builder, the guides and zones made here are replaced below by the tutorial's own.
        BuildGuides();

        FlowTest::ButtonSet* sets[] = {&simMenu.set, &puzzleMenu.set};
        GameObject& menus = scene->CreateGameObject("Menus");
        for (auto* s : sets) {
            s->root = &menus;
            // The fake menus outlive a launch, so buttons left from the previous scene are dropped
            // and the root is pointed at the new one.
            s->buttons.clear();
        }
        uiLink = std::make_unique<UI::GameUIFlowLink>(*ui);
        paletteLink = std::make_unique<UI::ElementOptionPanelFlowLink>(*palette);
        GameObject& intro = scene->CreateGameObject("IntroPixelWorldContext");
        GameObject& f = scene->CreateGameObject("GameplayController");
        // Kept inactive until the services and Construct are done, since waking runs code that
        // needs them.
        f.SetActive(false);
        flow = &f.AddComponent<GameplayController>();
        flow->_levelOptionPage = &page;
        flow->_pixelWorldContext = mainGroup;
        flow->_introPixelWorldContext = &intro;
        flow->_winEndCardController = &winCard;
        flow->_loseEndCardController = &loseCard;
        flow->_adBreakController = &adBreak;
        flow->_elementOptionPanel = paletteLink.get();
        // The last entry is the real default store, unlike the fakes before it.
        flow->SetServices({&flowAds, &flowAnalytics, &fade, &sound, &rating, &Engine::PrefsStore::Default()});
        flow->Construct(*uiLink, *world, simMenu, puzzleMenu, container, userData, *flags);

        if (useBuilder) {
            tutorial = &Tutorials::FirstTutorialBuilder::Build(scene->CreateGameObject("Tutorials"), canvasObject);
            // The guide points are placed from the live world, which is why the world was started
            // earlier. The hand-built mode sets fixed positions instead.
            Tutorials::FirstTutorialBuilder::PlaceGuidePoints(*tutorial, *world);
            // Copies the builder's parts into the fixture's fields, for the tests to inspect and
            // so that the shared assignments below write the same pointers back rather than those
            // from BuildGuides.
            blocker = tutorial->_bottomButtonGroupBlock;
            rectZone = tutorial->_rectangleDrawZoneView;
            circleZone = tutorial->_circleDrawZoneView;
            handGuide = tutorial->_handGuide;
            dragCircle = tutorial->_handDragCircle;
            endLine = tutorial->_endLineText;
            drawZone3 = tutorial->_drawZone3;
        }
        GameObject& t = useBuilder ? tutorial->gameObject() : scene->CreateGameObject("FirstTutorial");
        // With the builder this is the tutorial's own object, switched off again so that both
        // modes wake it at the same point.
        t.SetActive(false);
        if (!useBuilder) tutorial = &t.AddComponent<FirstTutorial>();
        tutorial->_gameUI = ui;
        tutorial->_pixelWorld = world;
        tutorial->_gameTutorialGUI = gui;
        tutorial->_elementOptionPanel = palette;
        tutorial->_bottomButtonGroupBlock = blocker;
        tutorial->_rectangleDrawZoneView = rectZone;
        tutorial->_circleDrawZoneView = circleZone;
        tutorial->_handGuide = handGuide;
        tutorial->_handDragCircle = dragCircle;
        tutorial->_endLineText = endLine;
        tutorial->_drawZone3 = drawZone3;
        if (!useBuilder) {
            GameObject& p1 = scene->CreateGameObject("DrawPlantPoint1");
            // The two points mirror each other about the world's vertical axis, 3 units apart at
            // the same height.
            p1.rectTransform().localPosition = {-1.5f, 1.f, 0};
            GameObject& p2 = scene->CreateGameObject("DrawPlantPoint2");
            p2.rectTransform().localPosition = {1.5f, 1.f, 0};
            tutorial->_drawPlantPoint1 = &p1;
            tutorial->_drawPlantPoint2 = &p2;
        }
        tutorial->Construct(*flags);
        tutorial->SetAds(&ads);

        // Everything is wired by now. The flow is activated ahead of the tutorial, and the frame
        // that follows is the first for both.
        f.SetActive(true);
        t.SetActive(true);
        Frame();
    }

    void BuildOverlays(GameObject& canvasObject) {
        // The iris and the hand go under the overlay, while the blocker and the end line hang
        // directly on the canvas. All four start inactive, so HoleOver and HandShown answer false
        // until the tutorial shows something.
        GameObject& overlay = canvasObject.CreateChild("TutorialGUI");
        overlay.rectTransform().Stretch();
        gui = &overlay.AddComponent<Tutorials::GameTutorialGUI>();
        gui->canvas = canvasObject.GetComponent<Engine::UI::Canvas>();
        irisPanel = &overlay.CreateChild("Iris");
        irisPanel->rectTransform().Stretch();
        auto& dim = irisPanel->AddComponent<Tutorials::UnmaskedImage>();
        hole = &irisPanel->CreateChild("Hole");
        auto& unmask = hole->AddComponent<Tutorials::RectUnmask>();
        // The dimming image needs its hole, and the handler below needs both as well as the hole's
        // object, which it moves and sizes.
        dim.unmask = &unmask;
        auto& iris = overlay.AddComponent<IrisShotHandler>();
        iris._canvas = gui->canvas;
        iris._panelHolder = irisPanel;
        iris._imgScreen = &dim;
        iris._unmaskObj = &unmask;
        iris._unmaskObjRect = hole;
        irisPanel->SetActive(false);
        gui->irisShotHandler = &iris;
        GameObject& h = overlay.CreateChild("HandPointing");
        auto& hand = h.AddComponent<HandPointing>();
        hand._canvas = gui->canvas;
        hand._parentRect = &overlay;
        hand._rectTransform = &h;
        h.SetActive(false);
        gui->handPointing = &hand;
        blocker = &canvasObject.CreateChild("BottomButtonGroupBlock");
        blocker->SetActive(false);
        GameObject& line = canvasObject.CreateChild("EndLine");
        line.SetActive(false);
        endLine = &line.AddComponent<Tutorials::ScaleInAnimText>();
        endLine->_rectTransform = &line;
    }

    void BuildGuides() {
        // The guides live in the scene and not on the canvas. Each starts inactive, so one found
        // active was switched on by the tutorial.
        GameObject& root = scene->CreateGameObject("TutorialGuides");
        GameObject& stroke = root.CreateChild("HandGuide");
        stroke.CreateChild("Body").AddComponent<Engine::SpriteRenderer>();
        handGuide = &stroke.AddComponent<Tutorials::HandGuide>();
        stroke.SetActive(false);
        GameObject& circle = root.CreateChild("HandDragCircle");
        circle.CreateChild("Rotate").CreateChild("Indicator").AddComponent<Engine::SpriteRenderer>();
        dragCircle = &circle.AddComponent<Tutorials::HandDragCircle>();
        circle.SetActive(false);
        GameObject& circleMarker = root.CreateChild("CircleDrawZoneView");
        circleMarker.AddComponent<Engine::SpriteRenderer>();
        circleZone = &circleMarker.AddComponent<Tutorials::CircleDrawZoneView>();
        circleMarker.SetActive(false);
        GameObject& rectMarker = root.CreateChild("RectangleDrawZoneView");
        rectMarker.AddComponent<Engine::SpriteRenderer>();
        rectZone = &rectMarker.AddComponent<Tutorials::RectangleDrawZoneView>();
        rectMarker.SetActive(false);
        drawZone3 = &root.CreateChild("DrawZone3");
        drawZone3->SetActive(false);

        guideTemplates = &scene->CreateGameObject("GuideTemplates");
        // The inactive parent keeps the template from showing or updating. It also stands outside
        // the tutorial's object, so TapGuides counts the copies and not the template.
        guideTemplates->SetActive(false);
        GameObject& tap = guideTemplates->CreateChild("HandPointingGuide");
        tap.AddComponent<Engine::SpriteRenderer>();
        tap.CreateChild("Hand");
        tap.AddComponent<Tutorials::HandPointingGuide>();
        Puzzles::LevelResourceUtil::RegisterTemplate(Puzzles::LevelResourceUtil::HandPointingGuideName, &tap);
    }

    void Frame(float dt = Dt) {
        // The clock moves before the step so that code reading the time sees this frame's value.
        // BeginFrame comes after it, so a press or release set before Frame is seen by exactly one
        // step.
        clock.Advance(dt);
        loop->Step(dt);
        Input::BeginFrame();
    }
    void Run(float seconds, float dt = Dt) {
        // Adding a half rounds to the nearest frame: 0.6 s at 1/30 gives 18, where plain
        // truncation could yield 17 if the division lands just below.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }

    // The screen point at the middle of a cell.
    static Engine::Vector2 ScreenOf(int x, int y) {
        // The half picks the cell's middle: on the 270 wide screen, x = 96 becomes 96.5 * 270 /
        // 192, about 135.7. This holds while the world fills the whole screen.
        return {(x + 0.5f) * Engine::Screen::width() / 192.f,
                (y + 0.5f) * Engine::Screen::height() / static_cast<float>(PixelWorld::height)};
    }
    // A stroke from one cell to another over the given number of frames, then the release.
    void Stroke(Simulator::int2 from, Simulator::int2 to, int frames) {
        // The press has a frame of its own, so a stroke takes frames + 2 steps in all with the
        // moves and the release.
        Input::PointerDown(ScreenOf(from.x, from.y));
        Frame();
        for (int i = 1; i <= frames; ++i) {
            // Starts at 1 / frames, as the press already covered the start, and ends at exactly 1.
            // From x = 10 to 20 in 4 frames the cells are 12, 15, 17 and 20, the fractions being
            // cut off.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Input::SetPointerPosition(ScreenOf(static_cast<int>(from.x + (to.x - from.x) * t),
                                               static_cast<int>(from.y + (to.y - from.y) * t)));
            Frame();
        }
        Release(to);
    }
    void Release(Simulator::int2 at) {
        Input::PointerUp(ScreenOf(at.x, at.y));
        Frame();
    }
    int Count(M id, const Util::PixelRect& rect) const {
        return Puzzles::LevelUtility::CountElementForArea(world->GetSimulator().PixelBuffer(), id, rect,
                                                          PixelWorld::width, PixelWorld::height, nullptr);
    }
    int CountAll(M id) const { return Count(id, {0, 0, PixelWorld::width, PixelWorld::height}); }

    // The iris shows a hole centred on the control.
    bool HoleOver(const GameObject& control, float tolerance = 0.5f) const {
        // A hidden panel fails at once, since its hole may still have the rectangle of an earlier
        // step.
        if (!irisPanel->activeSelf()) return false;
        const Engine::Rect h = Engine::UI::ScreenRect(*hole);
        const Engine::Rect c = Engine::UI::ScreenRect(control);
        // Compares centres and not sizes: a hole from 20 to 120 and a control from 40 to 100 both
        // centre on 70 and match. The tolerance is in screen pixels and applies to each axis
        // separately.
        const float dx = (h.x + h.width / 2) - (c.x + c.width / 2);
        const float dy = (h.y + h.height / 2) - (c.y + c.height / 2);
        return std::abs(dx) < tolerance && std::abs(dy) < tolerance;
    }
    bool HandShown() const { return gui->handPointing->gameObject().activeSelf(); }
    // Dereferences the view unchecked, so the material must have an item in the palette.
    Engine::UI::Button& Item(M id) const { return *palette->GetElementView(id)->mainBtn; }
    // A failed assertion leaves this function only; the test that called it goes on with the
    // failure recorded.
    static void Click(Engine::UI::Button& b) { ASSERT_TRUE(b.SimulateClick()); }
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> out;
        for (auto& e : CorvaneSDK::Local::LocalAppsFlyer::Instance().events) out.push_back(e.name);
        return out;
    }
    std::vector<CorvaneSDK::Local::AttributionEvent> AttributionEventsNamed(const std::string& name) const {
        std::vector<CorvaneSDK::Local::AttributionEvent> out;
        for (auto& e : CorvaneSDK::Local::LocalAppsFlyer::Instance().events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    std::optional<std::string> Property(const std::string& name) const {
        return CorvaneSDK::Local::LocalFirebase::Instance().recorder().UserProperty(name);
    }
    // Reads the store and not the tutorial object, so it tells what the next launch would find. A
    // key never saved counts as false.
    bool StoredShown() const { return Engine::SaveFileStore::Default().Load<bool>(FirstTutorial::IsShowTutorialKey, false); }
    int TapGuides() const {
        // The flag includes inactive children, so a guide that is hidden but not destroyed still
        // counts.
        return static_cast<int>(tutorial->gameObject().GetComponentsInChildren<Tutorials::HandPointingGuide>(true).size());
    }
    // Enters the sandbox through the highlighted button and waits out the settling pause.
    void EnterSandbox() {
        Click(*ui->playSandboxBtn);
        // At the default step this is 18 frames. The world keeps running through them and is
        // paused only afterwards.
        Run(0.6f);
        world->SetPaused(true);  // the painted cells stay where they were drawn
    }
};

}  // namespace FirstTutorialTest
