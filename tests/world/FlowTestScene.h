#pragma once
// A headless gameplay scene for the game flow: the real main world (inert materials) in
// its group, an intro group, and recording stand-ins for the HUD, menus, palette, level
// page, end cards, ad break, ads, analytics, fade, sounds and rating popup. Levels are
// inactive templates whose copies report to a shared probe.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/util/Random.h"
#include "sim/TestTables.h"
#include "world/Flow/GameplayController.h"

namespace FlowTest {
using namespace Tessark;
using Event0 = CorvaneSDK::Ads::Core::Event<>;
using EventB = CorvaneSDK::Ads::Core::Event<bool>;
using EventI = CorvaneSDK::Ads::Core::Event<int>;
using Params = CorvaneSDK::Ads::Core::EventParameters;

// The shown flag follows the last Display call while displays counts openings only, so a popup
// opened twice can be told from one that was left open.
struct FakePopup : IConfirmPopup {
    EventB confirm;
    bool shown = false;
    int displays = 0;
    void Display(bool isDisplay) override {
        shown = isDisplay;
        if (isDisplay) ++displays;
    }
    EventB& onConfirm() override { return confirm; }
    // The player's answer: the popup hides, then answers.
    void Answer(bool yes) {
        // Cleared before the event is raised, so that a handler which opens the popup again leaves
        // shown true instead of having it overwritten here.
        shown = false;
        confirm.Invoke(yes);
    }
};

// Makes buttons on demand: the first Get for a name adds a child under root, and later calls
// return the same pointer, so the button the controller listens to is the one the test clicks. The
// root must be set before the first Get. Each set has its own map, so the same name in two sets
// gives two buttons.
struct ButtonSet {
    Engine::GameObject* root = nullptr;
    std::map<std::string, Engine::UI::Button*> buttons;
    Engine::UI::Button* Get(const std::string& name) {
        // Indexing inserts a null pointer for a new name, and holding the slot by reference lets
        // the new button be stored in place.
        auto& b = buttons[name];
        if (!b) b = &root->CreateChild(name).AddComponent<Engine::UI::Button>();
        return b;
    }
};

struct FakeGameUI : IGameUI {
    ButtonSet set;
    FakePopup returnHome, simulationReplay, puzzleReplay;
    bool home = false, gameplay = false, blocked = false;
    int confetti = 0, blocks = 0;
    // Two separate fields, so a test can tell whether both mode setters were called or just one.
    GameMode mode = GameMode::Sandbox, intensityMode = GameMode::Sandbox;
    Engine::UI::Button* menuBtn() override { return set.Get("menu"); }
    Engine::UI::Button* pauseBtn() override { return set.Get("pause"); }
    Engine::UI::Button* thermalViewBtn() override { return set.Get("thermal"); }
    Engine::UI::Button* playPuzzleBtn() override { return set.Get("playPuzzle"); }
    Engine::UI::Button* playSandboxBtn() override { return set.Get("playSandbox"); }
    Engine::UI::Button* skipLevelPuzzle2Btn() override { return set.Get("skip2"); }
    Engine::UI::Button* toggleLevelUIBtn() override { return set.Get("toggleLevelUI"); }
    IConfirmPopup* returnHomeConfirmPopup() override { return &returnHome; }
    IConfirmPopup* simulationReplayConfirmPopup() override { return &simulationReplay; }
    IConfirmPopup* puzzleReplayConfirmPopup() override { return &puzzleReplay; }
    void DisplayHomeUI(bool d) override { home = d; }
    void DisplayGameplayUI(bool d) override { gameplay = d; }
    // Only blocking calls are counted: a block followed by an unblock leaves blocked false but
    // blocks one higher, so a short block within a frame can still be seen.
    void BlockUI(bool b) override {
        blocked = b;
        if (b) ++blocks;
    }
    void PlayConfetti() override { ++confetti; }
    void SetGameMode(GameMode m) override { mode = m; }
    void SetBrushIntensityGameMode(GameMode m) override { intensityMode = m; }
};

struct FakeSimulationMenu : ISimulationMenuUI {
    ButtonSet set;
    bool shown = false;
    Engine::UI::Button* returnHomeBtn() override { return set.Get("simHome"); }
    Engine::UI::Button* replayBtn() override { return set.Get("simReplay"); }
    void Display(bool d) override { shown = d; }
};

struct FakePuzzleMenu : IPuzzleMenuUI {
    ButtonSet set;
    bool shown = false;
    Engine::UI::Button* returnHomeBtn() override { return set.Get("puzzleHome"); }
    Engine::UI::Button* selectLevelBtn() override { return set.Get("selectLevel"); }
    Engine::UI::Button* replayBtn() override { return set.Get("puzzleReplay"); }
    Engine::UI::Button* skipLevelBtn() override { return set.Get("skip"); }
    void Display(bool d) override { shown = d; }
};

struct FakePalette : IElementOptionPanel {
    ButtonSet set;
    GameMode mode = GameMode::Sandbox;
    bool gyroView = true;
    // The selection count is plain storage that the test may also write, to start the palette at a
    // chosen count; the other three only ever go up.
    int defaults = 0, selectCount = 0, watchStarts = 0, watchStops = 0;
    std::string selected = "Sand";
    void SetMode(GameMode m) override { mode = m; }
    Engine::UI::Button* gyroGravityBtn() override { return set.Get("gyro"); }
    void SwitchGyroToggleView(bool on) override { gyroView = on; }
    void SetDefaultCreateMaterial() override { ++defaults; }
    int SelectElementCount() const override { return selectCount; }
    void SetSelectElementCount(int c) override { selectCount = c; }
    void StartSandModeStopWatch() override { ++watchStarts; }
    void StopSandModeStopWatch() override { ++watchStops; }
    std::string GetCurrentSelectElementName() const override { return selected; }
};

struct FakeLevelPage : ILevelOptionPage {
    EventI select;
    // Minus one means PopulateViews has not been called, which 0 could not show because it is a
    // valid level index.
    int populatedCount = -1, populatedLevel = -1;
    bool shown = false;
    // Indices in call order, repeats included, so a level marked twice appears twice.
    std::vector<int> completed, active;
    void PopulateViews(int count, int level) override {
        populatedCount = count;
        populatedLevel = level;
    }
    EventI& onLevelSelect() override { return select; }
    void Display(bool d) override { shown = d; }
    void SetCompleteLevel(int i) override { completed.push_back(i); }
    void SetActiveLevel(int i) override { active.push_back(i); }
};

// InitEndCard only records the index; the test raises next or home itself to play the player's
// choice.
struct FakeWinCard : IWinEndCardController {
    Event0 next, home;
    std::vector<int> opened;
    void InitEndCard(int i) override { opened.push_back(i); }
    Event0& onNextLevelRequest() override { return next; }
    Event0& onReturnHomeRequest() override { return home; }
};

struct FakeLoseCard : ILoseEndCardController {
    Event0 restart, home;
    std::vector<int> opened;
    void InitEndCard(int i) override { opened.push_back(i); }
    Event0& onRestartLevelRequest() override { return restart; }
    Event0& onReturnHomeRequest() override { return home; }
};

struct FakeAdBreak : IAdBreakController {
    // Repeated calls are all counted, so a second start without a stop shows as starts 2 even
    // though running looks the same.
    int starts = 0, stops = 0;
    bool running = false;
    void StartSequence() override {
        ++starts;
        running = true;
    }
    void StopSequence() override {
        ++stops;
        running = false;
    }
};

// Shows an interstitial only when told to; a shown one continues when the test closes it.
struct FakeAds : IFlowAds {
    bool willShowInter = false;
    bool willReward = true;
    std::vector<std::string> inters;
    // Continuations of the interstitials now on screen, in the order they were requested.
    std::vector<std::function<void()>> open;
    std::vector<std::pair<std::string, std::string>> rewards;
    int banners = 0, fullScreenMarks = 0;
    std::vector<bool> blockHistory;
    // The placement is recorded whether or not an ad shows, so Count gives requests, not ads seen.
    // Without an ad the continuation runs before this returns false; with one it is parked in open
    // until CloseAds.
    bool ShowInterstitial(const std::string& placement, std::function<void()> onContinue) override {
        inters.push_back(placement);
        if (!willShowInter) {
            if (onContinue) onContinue();
            return false;
        }
        open.push_back(std::move(onContinue));
        return true;
    }
    void CloseAds() {
        // The list is moved out before any callback runs, so one that requests another
        // interstitial adds to open and not to the list being walked. That new ad then waits for
        // the next CloseAds.
        auto callbacks = std::move(open);
        // A moved-from vector is valid but its contents are unspecified, so it is emptied
        // explicitly.
        open.clear();
        for (auto& cb : callbacks)
            if (cb) cb();
    }
    // The reward is granted inside the call. With willReward false the request is still recorded
    // but the callback is dropped, as when the player gets nothing.
    void ShowReward(const std::string& placement, const std::string& reward, std::function<void()> onReward) override {
        rewards.emplace_back(placement, reward);
        if (willReward && onReward) onReward();
    }
    void LoadAndShowCollapsibleBanner() override { ++banners; }
    void MarkLastTimeShowFullScreenAds() override { ++fullScreenMarks; }
    void SetBlockInter(bool b) override { blockHistory.push_back(b); }
    int Count(const std::string& placement) const {
        return static_cast<int>(std::count(inters.begin(), inters.end(), placement));
    }
};

struct Logged {
    std::string kind;  // "event", "once", "once+af", "property"
    std::string name;
    Params parameters;
    std::string Param(const std::string& key) const {
        for (auto& p : parameters)
            if (p.eventName == key) return p.ValueText();
        return "<none>";
    }
};

// Records everything in one list; once-only events are sent only the first time.
struct FakeAnalytics : IFlowAnalytics {
    std::vector<Logged> log;
    // Shared by both once-only methods, so a name already sent through one of them is dropped by
    // the other.
    std::set<std::string> onceSeen;
    RemoteConfig remote;
    void LogEvent(const std::string& n, const Params& p = {}) override { log.push_back({"event", n, p}); }
    void LogEventFTUE(const std::string& n, const Params& p = {}) override {
        if (onceSeen.insert(n).second) log.push_back({"once", n, p});
    }
    void LogEventFTUEAndAppslfyer(const std::string& n, const Params& p = {}) override {
        if (onceSeen.insert(n).second) log.push_back({"once+af", n, p});
    }
    // Kept in the same list as the events, with the value as its single parameter, so the order of
    // properties and events can be compared.
    void SetUserProperty(const std::string& n, const std::string& v) override {
        log.push_back({"property", n, {{"value", v}}});
    }
    const RemoteConfig& RemoteValues() const override { return remote; }
    // Matches by name alone, whatever the kind, so an event and a property with the same name are
    // both counted.
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& l : log) n += l.name == name ? 1 : 0;
        return n;
    }
    // Searches from the newest entry back. The pointer leads into the vector's storage, so use it
    // before anything more is logged: growth may move the entries.
    const Logged* Last(const std::string& name) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    // Position of the first entry with this name (-1 when absent).
    int IndexOf(const std::string& name) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Only the newest entry of this name is looked at, so an event logged under the same name
    // after the property makes this "<unset>".
    std::string Property(const std::string& name) const {
        const Logged* l = Last(name);
        return l && l->kind == "property" ? l->Param("value") : "<unset>";
    }
};

struct FadeStep {
    bool isFadeIn;
    float duration;
};
// Completes every fade at once and records it.
struct FakeFade : IFlowFade {
    std::vector<FadeStep> steps;
    void Fade(bool in, float d, std::function<void()> cb) override {
        // Recorded before the callback runs, so when a callback starts another fade from inside
        // this call, steps still lists the two in starting order.
        steps.push_back({in, d});
        if (cb) cb();
    }
};

struct FakeSound : IFlowSound {
    std::vector<SFXKey> played;
    void PlaySFX(SFXKey k) override { played.push_back(k); }
};

// Marks the record as PanelRating does.
struct FakeRating : IRatingPopup {
    // SetUp points this at the fixture's record, the same object Make passes to Construct.
    Models::UserData* userData = nullptr;
    int shows = 0;
    void Show() override {
        ++shows;
        if (userData) userData->IsCalledShowRate = true;
    }
};

// What every copy of a level template reports and answers.
struct LevelProbe {
    // Totals over all the copies together; use created when it matters which level was built.
    int createMaps = 0, disposes = 0, hintsOff = 0, toggles = 0, loseChecks = 0, winChecks = 0;
    // Read at each check, so a test can set a result between two frames and have the next check
    // report it.
    bool lose = false, win = false;
    std::vector<int> created;  // level index per CreateMap
};

class FakeLevel : public Engine::Cloneable<FakeLevel>, public ILevelController {
public:
    int levelIndex = 0;
    // A shared pointer, so that a copy reports to the same probe as its template; levelIndex is
    // what tells them apart in created.
    std::shared_ptr<LevelProbe> probe;
    int LevelIndex() const override { return levelIndex; }
    bool CreateMap(PixelWorld&) override {
        ++probe->createMaps;
        probe->created.push_back(levelIndex);
        return true;
    }
    void Dispose() override { ++probe->disposes; }
    void TurnOffHintUI() override { ++probe->hintsOff; }
    void ToggleUI() override { ++probe->toggles; }
    bool CheckLoseCondition() override {
        ++probe->loseChecks;
        return probe->lose;
    }
    bool CheckWinCondition(std::span<const Simulator::Pixel> buffer) override {
        ++probe->winChecks;
        // A failure here marks the running test as failed but does not stop it, and the set result
        // is still returned.
        EXPECT_FALSE(buffer.empty());
        return probe->win;
    }
};

// The process id keeps test programs running side by side apart, and the counter separates calls
// within one process: process 4242 gets tessark_flow_4242_0, then tessark_flow_4242_1.
inline std::filesystem::path FreshFolder() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("tessark_flow_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    // Process ids are reused, so a folder of the same name may remain from an earlier run; its
    // saves must not reach this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct FlowScene : ::testing::Test {
    // Twenty frames to the second, so Run(1) steps 20 times.
    static constexpr float Dt = 0.05f;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* mainGroup = nullptr;
    Engine::GameObject* introGroup = nullptr;
    PixelWorld* world = nullptr;
    GameplayController* flow = nullptr;
    Engine::DiContainer container;
    Models::UserData userData;
    std::unique_ptr<RemoteConfigStaticValueHandler> flags;
    Engine::PrefsStore* prefs = nullptr;
    std::shared_ptr<LevelProbe> probe = std::make_shared<LevelProbe>();

    FakeGameUI ui;
    FakeSimulationMenu simMenu;
    FakePuzzleMenu puzzleMenu;
    FakePalette palette;
    FakeLevelPage page;
    FakeWinCard winCard;
    FakeLoseCard loseCard;
    FakeAdBreak adBreak;
    FakeAds ads;
    FakeAnalytics analytics;
    FakeFade fade;
    FakeSound sound;
    FakeRating rating;
    Engine::FakeClock clock;

    // Input, screen, random numbers, clock, data folder and default stores are shared by the whole
    // process, so they are put into a known state before any scene object exists.
    void SetUp() override {
        Engine::Input::Reset();
        Engine::Screen::Set(270, 480);
        Engine::Screen::SetSafeArea({});
        // A fixed seed makes the random choices the same on every run.
        Engine::Random::InitState(5);
        Engine::Time::SetClock(&clock);
        // Redirected before the default stores are reset and fetched, so that they work in this
        // test's folder and not in one used earlier.
        Engine::DataFolder::SetOverride(FreshFolder());
        Engine::SaveFileStore::ResetDefault();
        prefs = &Engine::PrefsStore::Default();
        flags = std::make_unique<RemoteConfigStaticValueHandler>();
        rating.userData = &userData;
        loop.scenes().Register("Gameplay", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop.scenes().LoadScene("Gameplay");
        mainGroup = &scene->CreateGameObject("PixelWorldContext");
        introGroup = &scene->CreateGameObject("IntroPixelWorldContext");
        Engine::GameObject& uiRoot = scene->CreateGameObject("UI");
        ui.set.root = simMenu.set.root = puzzleMenu.set.root = palette.set.root = &uiRoot;

        Engine::GameObject& worldObject = mainGroup->CreateChild("PixelWorld");
        // Inactive while the materials and Construct are applied, so the component wakes with its
        // data in place. Added to an active object it would wake first.
        worldObject.SetActive(false);
        world = &worldObject.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Simulator::Testing::InertAssets();
        world->Construct({});
        worldObject.SetActive(true);
        // Gives the world a frame of its own before a controller exists.
        Frame();
    }
    void TearDown() override {
        // The clock is a fixture member, so the engine must let go of it before the fixture is
        // destroyed.
        Engine::Time::SetClock(nullptr);
        // The time scale outlives the scene, so a test that ended paused or slowed would affect
        // the next one.
        Engine::Time::SetTimeScale(1);
        Engine::Input::Reset();
    }

    // Level templates 0..count-1, kept inactive in the scene.
    void AddLevels(int count) {
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& t = scene->CreateGameObject("Level" + std::to_string(i));
            // Switched off before the component is added, so the template does not wake as a level
            // itself.
            t.SetActive(false);
            auto& level = t.AddComponent<FakeLevel>();
            level.levelIndex = i;
            level.probe = probe;
            templates.push_back(&t);
        }
    }
    // After one AddLevels call, position i holds the template with levelIndex i. A second call
    // numbers from 0 again, which breaks that match.
    std::vector<Engine::GameObject*> templates;

    // Adds the controller, constructs it and runs its first frame (the home screen).
    GameplayController& Make() {
        Engine::GameObject& o = scene->CreateGameObject("GameplayController");
        // Kept inactive until the fields, services and Construct are done, since the controller
        // would otherwise wake with its pointers unset.
        o.SetActive(false);
        flow = &o.AddComponent<GameplayController>();
        flow->_levels = templates;
        flow->_levelOptionPage = &page;
        flow->_pixelWorldContext = mainGroup;
        flow->_introPixelWorldContext = introGroup;
        flow->_winEndCardController = &winCard;
        flow->_loseEndCardController = &loseCard;
        flow->_adBreakController = &adBreak;
        flow->_elementOptionPanel = &palette;
        flow->SetServices({&ads, &analytics, &fade, &sound, &rating, prefs});
        flow->Construct(ui, *world, simMenu, puzzleMenu, container, userData, *flags);
        o.SetActive(true);
        // Any fades of this first frame stay in fade.steps; call TakeFades after Make when only
        // later ones matter.
        Frame();
        return *flow;
    }
    // Input set by the test before this call is there for the step, and only then does input move
    // on to the next frame.
    void Frame(float dt = Dt) {
        loop.Step(dt);
        Engine::Input::BeginFrame();
    }
    void Run(float seconds, float dt = Dt) {
        // Adding a half rounds to the nearest frame count, so a quotient just under a whole number
        // does not lose a frame. With the default step, 0.12 seconds gives 2.4 and runs 2 frames;
        // 0.13 gives 2.6 and runs 3.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    // A failed ASSERT leaves only this helper, so the test carries on after a click that was not
    // accepted.
    static void Click(Engine::UI::Button* b) { ASSERT_TRUE(b->SimulateClick()); }

    // Returns the fades since the last call and empties the record, so each check sees only those
    // of its own step.
    std::vector<FadeStep> TakeFades() {
        auto f = std::move(fade.steps);
        fade.steps.clear();
        return f;
    }
    static void ExpectFades(const std::vector<FadeStep>& fades, std::vector<FadeStep> want) {
        // Must come first: on a mismatch it returns before the loop can index past the end of the
        // shorter list.
        ASSERT_EQ(fades.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(fades[i].isFadeIn, want[i].isFadeIn) << "fade " << i;
            EXPECT_FLOAT_EQ(fades[i].duration, want[i].duration) << "fade " << i;
        }
    }
    // Both groups are checked, so with both on or both off neither this nor IntroShown is true.
    bool MainShown() const { return mainGroup->activeSelf() && !introGroup->activeSelf(); }
    bool IntroShown() const { return !mainGroup->activeSelf() && introGroup->activeSelf(); }
};

}  // namespace FlowTest
