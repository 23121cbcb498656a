/*
 * Drives the level select page in a booted scene, with a real page and a world that is only
 * paused. Each test fills the page with items first, since items are reached by index, then shows
 * it, clicks or marks levels, and reads back item states, raised choices and recorded analytics. A
 * click passes through the interstitial step before the choice is raised, so tests pump the loop
 * before they look at it. Showing and hiding the page also changes the static time scale and the
 * world's pause flag, which the pulse tests depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "puzzles/LevelSelect/LevelOptionPage.h"
#include "puzzles/LevelSelect/LevelOptionPageLink.h"
#include "sdk/SdkFixture.h"

using namespace SdkTest;
using Tessark::UI::LevelItemView;
using Tessark::UI::LevelOptionPage;
using State = LevelItemView::State;

namespace {

// The fixture owns only the boot scene. The page and world pointers refer to components on objects
// of that scene and dangle once boot is reset.
struct LevelPageTest : SdkTestBase {
    std::unique_ptr<BootScene> boot;
    LevelOptionPage* page = nullptr;
    Tessark::PixelWorld* world = nullptr;
    std::vector<int> selected;

    // The order matters: the base comes first, then the screen size, then the boot scene, which
    // runs for half a second before its active scene is asked for. Everything the tests add is
    // created in that scene.
    void SetUp() override {
        SdkTestBase::SetUp();
        Tessark::Engine::Screen::Set(540, 960, 0);
        boot = std::make_unique<BootScene>();
        Pump(boot->loop, 0.5f);
        Scene* scene = boot->loop.scenes().GetActiveScene();
        // The world is only paused here, never built.
        GameObject& worldObject = scene->CreateGameObject("World");
        // Switched off before the component is added, so the world component never sits on an
        // active object.
        worldObject.SetActive(false);
        world = &worldObject.AddComponent<Tessark::PixelWorld>();
        GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Tessark::Engine::UI::Canvas>();
        page = &LevelOptionPage::Create(canvas);
        page->Construct(world);
        page->onLevelSelect += [this](int index) { selected.push_back(index); };
        // Booting may log events of its own; clearing here lets the tests count from zero.
        recorder().Clear();
    }
    // The reverse of the setup: the scene and its objects go while the base services still stand.
    void TearDown() override {
        boot.reset();
        SdkTestBase::TearDown();
    }
    Local::AnalyticsRecorder& recorder() { return Local::LocalFirebase::Instance().recorder(); }
    std::vector<State> States() const {
        std::vector<State> out;
        for (auto* v : page->ItemViews()) out.push_back(v->CurrentState());
        return out;
    }
    // Exactly the group of the item's state is visible.
    static void ExpectGroupsMatch(const LevelItemView& v) {
        EXPECT_EQ(v._completeGroup->activeSelf(), v.CurrentState() == State::Complete);
        EXPECT_EQ(v._activeGroup->activeSelf(), v.CurrentState() == State::Active);
        EXPECT_EQ(v._lockGroup->activeSelf(), v.CurrentState() == State::Lock);
    }
    // Reads x only, and the index must be within the populated list.
    float ScaleOf(int index) const { return page->ItemViews()[size_t(index)]->rectTransform().localScale.x; }
};

}  // namespace

TEST_F(LevelPageTest, ItemsShowPassedNextAndLockedLevelsByTheUnlockedIndex) {
    // The record is the number of passed levels and also the index of the next one. With 7, levels
    // 0 to 6 are complete, 7 is active and 8 to 19 are locked. With 20 every level is complete and
    // none is active, because index 20 does not exist.
    struct Case {
        int unlocked;
        int complete, active;
    };
    for (Case c : {Case{0, 0, 1}, Case{7, 7, 1}, Case{19, 19, 1}, Case{20, 20, 0}}) {
        // A page of its own for each record: a page is built only once.
        page = &LevelOptionPage::Create(*page->gameObject().parent(), "Page" + std::to_string(c.unlocked));
        page->PopulateViews(20, c.unlocked);
        ASSERT_EQ(page->ItemViews().size(), 20u);
        int complete = 0, active = 0;
        for (int i = 0; i < 20; ++i) {
            const LevelItemView& v = *page->ItemViews()[size_t(i)];
            State expected = i < c.unlocked ? State::Complete : i == c.unlocked ? State::Active : State::Lock;
            EXPECT_EQ(v.CurrentState(), expected) << "level " << i << " of record " << c.unlocked;
            ExpectGroupsMatch(v);
            EXPECT_EQ(v.nameText->text, std::to_string(i + 1));  // the number alone, the same in every language
            EXPECT_TRUE(v.gameObject().activeSelf());
            // Items sit directly under the content holder, not deeper, so the holder can lay them
            // out and its child count equals the item count.
            EXPECT_EQ(&v.gameObject().parent()->rectTransform(), &page->_contentHolder->rectTransform());
            complete += v.CurrentState() == State::Complete;
            active += v.CurrentState() == State::Active;
        }
        EXPECT_EQ(complete, c.complete);
        EXPECT_EQ(active, c.active);
    }
}

TEST_F(LevelPageTest, MarkingUpdatesOneItemAndIgnoresIndexesOutsideTheList) {
    // With record 1 the row starts as complete, active, lock, lock, lock. Completing 1 and
    // activating 2 gives complete, complete, active, lock, lock.
    page->PopulateViews(5, 1);
    page->SetCompleteLevel(1);
    page->SetActiveLevel(2);
    EXPECT_EQ(page->ActiveLevel(), 2);
    // Both ends are tried: 5 is the first index past a list of five, and -1 lies below it. Neither
    // may change an item or the remembered active level.
    page->SetActiveLevel(5);
    page->SetActiveLevel(-1);
    page->SetCompleteLevel(5);
    page->SetLockLevel(7);
    EXPECT_EQ(page->ActiveLevel(), 2);
    EXPECT_EQ(States(), (std::vector<State>{State::Complete, State::Complete, State::Active, State::Lock, State::Lock}));
    // A level already passed can be locked again; marking is not a one-way step.
    page->SetLockLevel(0);
    EXPECT_EQ(States()[0], State::Lock);
    for (auto* v : page->ItemViews()) ExpectGroupsMatch(*v);
    // Building again would duplicate the list; the items stay as they are.
    page->PopulateViews(5, 0);
    EXPECT_EQ(page->ItemViews().size(), 5u);
    EXPECT_EQ(page->_contentHolder->childCount(), 5u);
}

// Ads are not started here, so the interstitial request ends as not ready and the choice goes on
// without waiting for a close.
TEST_F(LevelPageTest, ChoosingALevelWithNoAdLogsAndRaisesTheChoiceOnce) {
    page->PopulateViews(20, 3);
    page->Display(true);
    for (int index : {1, 3, 12}) {  // passed, next and locked: the page filters nothing
        selected.clear();
        recorder().Clear();
        ASSERT_TRUE(page->ItemViews()[size_t(index)]->mainBtn->SimulateClick());
        Pump(boot->loop, 0.5f);
        EXPECT_EQ(selected, std::vector<int>{index});
        auto events = recorder().EventsNamed("btn_select_level");
        ASSERT_EQ(events.size(), 1u);
        // The event carries the number the player sees, one above the index: level 1 is logged as
        // 2.
        EXPECT_EQ(events[0].Text("index"), std::to_string(index + 1));
        EXPECT_EQ(recorder().Count("fullads_show_notready"), 1) << "an interstitial was asked for";
    }
}

// While the interstitial is open the choice is held back for as long as it takes, here a full
// second, and is raised once after the close. The selection event in analytics is likewise logged
// once.
TEST_F(LevelPageTest, AShownInterstitialHoldsTheChoiceUntilItCloses) {
    boot->StartAds();
    page->PopulateViews(20, 2);
    page->Display(true);
    ASSERT_TRUE(page->ItemViews()[0]->mainBtn->SimulateClick());
    ASSERT_TRUE(BootScene::Max().IsOpen("inter"));
    EXPECT_EQ(boot->ads->interPlacement(), "inter_levelSelect");
    Pump(boot->loop, 1.f);
    EXPECT_TRUE(selected.empty()) << "the game flow hears of the choice after the ad";
    BootScene::Max().Close("inter");
    Pump(boot->loop, 1.f);
    EXPECT_EQ(selected, std::vector<int>{0});
    EXPECT_EQ(recorder().Count("btn_select_level"), 1);
    // Within the capping time the next choice goes on at once, again exactly once.
    ASSERT_TRUE(page->ItemViews()[1]->mainBtn->SimulateClick());
    EXPECT_FALSE(BootScene::Max().IsOpen("inter"));
    Pump(boot->loop, 1.f);
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
}

// Hiding sets the time scale to 1 whatever it was before: 0.5 and even 0 come back as 1. Code that
// needs another scale has to set it again after the page closes.
TEST_F(LevelPageTest, OpenPageStopsGameTimeAndTheWorldAndHidingAlwaysRestoresThem) {
    page->PopulateViews(4, 1);
    for (float before : {1.f, 0.5f, 0.f}) {
        Tessark::Engine::Time::SetTimeScale(before);
        page->Display(true);
        EXPECT_TRUE(page->IsDisplay());
        EXPECT_EQ(Tessark::Engine::Time::timeScale(), 0.f);
        EXPECT_TRUE(world->IsUniversalPause);
        ASSERT_TRUE(page->closeBtn->SimulateClick());
        EXPECT_FALSE(page->IsDisplay());
        EXPECT_EQ(Tessark::Engine::Time::timeScale(), 1.f) << "from " << before;
        EXPECT_FALSE(world->IsUniversalPause);
    }
}

TEST_F(LevelPageTest, OnlyAVisibleNextLevelPulsesAndThePulseStandsStillWhileThePageIsOpen) {
    page->PopulateViews(6, 2);
    EXPECT_FALSE(page->ItemViews()[2]->IsPulsing()) << "built while hidden: no pulse";
    page->Display(true);
    page->SetActiveLevel(2);
    EXPECT_TRUE(page->ItemViews()[2]->IsPulsing());
    // One second is pumped, more than a whole beat of the pulse. The size stays at 1 because the
    // pulse runs on game time, which the open page holds at 0.
    Pump(boot->loop, 1.f, 0.05f);
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.f) << "game time is held at 0";
    page->Display(false);
    EXPECT_FALSE(page->ItemViews()[2]->IsPulsing()) << "hiding the page stops it";
}

TEST_F(LevelPageTest, PulseGrowsAndShrinksTwiceThenRests) {
    page->PopulateViews(6, 2);
    page->Display(true);
    // This must come after Display(true), which sets the scale to 0.
    Tessark::Engine::Time::SetTimeScale(1);  // let game time run to watch the pulse
    page->SetActiveLevel(2);
    const float dt = 0.025f;
    std::vector<float> scales;
    for (int i = 0; i < 72; ++i) {  // 1.8 s: one whole cycle
        boot->loop.Step(dt);
        scales.push_back(ScaleOf(2));
    }
    // Sample 0 is taken after the first step, so time t is found at t / dt - 1. The added half
    // guards against float error: 0.15 / 0.025 gives about 6, rounds to 6, and reads index 5.
    auto at = [&](float t) { return scales[size_t(t / dt + 0.5f) - 1]; };
    // Two beats of 0.3 s each, with peaks at 0.15 s and 0.45 s and the normal size between them.
    // The wider tolerance allows for the step size.
    EXPECT_NEAR(at(0.15f), 1.15f, 0.02f);
    EXPECT_NEAR(at(0.3f), 1.f, 0.02f);
    EXPECT_NEAR(at(0.45f), 1.15f, 0.02f);
    EXPECT_NEAR(at(0.6f), 1.f, 0.02f);
    // From 0.7 s to 1.7 s the item must be still, so the tolerance is much tighter. The last
    // sample read stays within the 72 recorded.
    for (float t = 0.7f; t < 1.75f; t += 0.1f) EXPECT_NEAR(at(t), 1.f, 1e-4f) << "rest at " << t;
    float highest = *std::max_element(scales.begin(), scales.end());
    EXPECT_LE(highest, 1.15f + 1e-4f);
    // Marking the level passed ends the pulse at its normal size.
    page->SetCompleteLevel(2);
    EXPECT_FALSE(page->ItemViews()[2]->IsPulsing());
    page->Display(true);
    EXPECT_FLOAT_EQ(ScaleOf(2), 1.f);
    page->Display(false);
}

TEST_F(LevelPageTest, ShowingThePageSetsEveryItemBackToItsNormalSize) {
    page->PopulateViews(3, 0);
    // Stands in for items left in the middle of a pulse; showing the page has to reset all of
    // them, not just the active one.
    for (auto* v : page->ItemViews()) v->rectTransform().localScale = {1.1f, 1.1f, 1.1f};
    page->Display(true);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ScaleOf(i), 1.f);
    // Hiding brings the static time scale back to 1 instead of leaving it at 0.
    page->Display(false);
}

// The game flow knows only the interface. Calls made through the link must reach the page, and a
// choice made on the page must reach a listener added through the link, even for the locked level
// 3.
TEST_F(LevelPageTest, TheGameFlowsLinkReachesThePageAndItsChoice) {
    Tessark::UI::LevelOptionPageLink link(*page);
    Tessark::ILevelOptionPage& flow = link;
    std::vector<int> heard;
    flow.onLevelSelect() += [&](int index) { heard.push_back(index); };
    flow.PopulateViews(4, 1);
    ASSERT_EQ(page->ItemViews().size(), 4u);
    flow.Display(true);
    EXPECT_TRUE(page->IsDisplay());
    flow.SetCompleteLevel(1);
    flow.SetActiveLevel(2);
    EXPECT_EQ(States(), (std::vector<State>{State::Complete, State::Complete, State::Active, State::Lock}));
    ASSERT_TRUE(page->ItemViews()[3]->mainBtn->SimulateClick());
    Pump(boot->loop, 0.2f);
    EXPECT_EQ(heard, std::vector<int>{3});
    flow.Display(false);
    EXPECT_FALSE(page->IsDisplay());
}

// Injection replaces the world handed over in the setup: from then on only the injected one is
// paused and resumed, and the first is left alone.
TEST_F(LevelPageTest, TheSceneContainerHandsThePageItsWorld) {
    GameObject& other = boot->loop.scenes().GetActiveScene()->CreateGameObject("OtherWorld");
    other.SetActive(false);
    auto& injected = other.AddComponent<Tessark::PixelWorld>();
    Tessark::Engine::DiContainer container;
    container.Bind<Tessark::PixelWorld>().FromInstance(injected);
    page->InjectFrom(container);
    page->Display(true);
    EXPECT_TRUE(injected.IsUniversalPause);
    EXPECT_FALSE(world->IsUniversalPause);
    page->Display(false);
    EXPECT_FALSE(injected.IsUniversalPause);
}
