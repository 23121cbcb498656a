/*
 * Checks when the tutorial starts and then walks its newer flow: plant, tinder and nuke. A launch
 * is simulated by Make, and calling it twice in a test gives a second launch that sees what the
 * first one stored. The flow helpers continue from one another, each leaving the next material
 * selected and its step waiting. Input is played as pointer moves on world cells with frames in
 * between, because steps measure drawing by time and react only as frames pass. The final tests
 * repeat the opening steps with scene objects built in code.
 */
#include "FirstTutorialTestScene.h"
#include "puzzles/WorldPlacement.h"

namespace {
using namespace FirstTutorialTest;
using std::chrono::hours;

struct FirstRun : Scene {};

TEST_F(FirstRun, TheFirstLaunchStartsTheTutorialAndStoresTheFlagAtOnce) {
    Make();
    EXPECT_TRUE(tutorial->HasStartedFlow());
    EXPECT_TRUE(StoredShown());
    EXPECT_FALSE(splashObject->activeSelf());
    // The sandbox button is highlighted; the other two modes cannot be pressed meanwhile.
    EXPECT_TRUE(HoleOver(ui->playSandboxBtn->gameObject()));
    EXPECT_TRUE(HandShown());
    // The hole is measured after half a second, when it has settled around the button.
    Run(0.5f);
    const Engine::Rect button = Engine::UI::CanvasRect(ui->playSandboxBtn->gameObject());
    // The hole is the button plus a margin that differs by axis, 100 in width and 26 in height,
    // plus the handler's own margin on both.
    EXPECT_NEAR(hole->rectTransform().sizeDelta.x, button.width + 100 + IrisShotHandler::HoleMargin, 0.01f);
    EXPECT_NEAR(hole->rectTransform().sizeDelta.y, button.height + 26 + IrisShotHandler::HoleMargin, 0.01f);
    EXPECT_FALSE(ui->playPuzzleBtn->SimulateClick());
    EXPECT_FALSE(ui->destructionBtn->SimulateClick());
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    EXPECT_FALSE(ui->_gameplayUIContext->activeSelf());

    Click(*ui->playSandboxBtn);
    // The step notices the click and gives the other buttons back when the next frame runs.
    Frame();
    EXPECT_TRUE(ui->playPuzzleBtn->interactable);
    EXPECT_TRUE(ui->destructionBtn->interactable);
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    // The flow's own handler took the player into the sandbox.
    EXPECT_TRUE(ui->_gameplayUIContext->activeSelf());
    EXPECT_TRUE(mainGroup->activeSelf());
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
}

TEST_F(FirstRun, ALaterLaunchStartsNoTutorialButStillAsksForTheBannerAndProperties) {
    Make();
    ASSERT_TRUE(StoredShown());
    EXPECT_EQ(ads.banners, 1);

    // The player quits half-way through; the next launch does not bring it back.
    auto& prefs = Engine::PrefsStore::Default();
    // Values set between the launches must turn up as user properties, which shows they are read
    // from the store at each launch.
    prefs.SetInt("TotalCashIncome", 250);
    prefs.SetInt("TotalCashOutcome", 120);
    prefs.SetInt("SandModeCount", 4);
    // Moved on by 72 hours, which the second launch reports as a day difference of 3.
    clock.SetNow(clock.Now() + hours(24 * 3));
    Make();
    EXPECT_FALSE(tutorial->HasStartedFlow());
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    EXPECT_TRUE(ui->playPuzzleBtn->SimulateClick());
    // The ad counter runs on across launches, so 2 means one banner request for each.
    EXPECT_EQ(ads.banners, 2);
    EXPECT_EQ(Property("day_diff"), "3");
    EXPECT_EQ(Property("total_cash_income"), "250");
    EXPECT_EQ(Property("total_cash_outcome"), "120");
    EXPECT_EQ(Property("mode_sand_count"), "4");
}

TEST_F(FirstRun, TheFirstLaunchSetsTheDefaultPropertiesToo) {
    Make();
    EXPECT_EQ(Property("day_diff"), "0");
    EXPECT_EQ(Property("total_cash_income"), "0");
    EXPECT_EQ(Property("total_cash_outcome"), "0");
    EXPECT_EQ(Property("mode_sand_count"), "0");
}

TEST_F(FirstRun, WithoutTheBootObjectsTheTutorialStillRuns) {
    // Leaves out the boot objects. The day difference is then not set, while the sandbox count and
    // the banner request do not depend on them.
    Make(false);
    EXPECT_TRUE(tutorial->HasStartedFlow());
    EXPECT_FALSE(Property("day_diff").has_value());
    EXPECT_EQ(Property("mode_sand_count"), "0");
    EXPECT_EQ(ads.banners, 1);
}

// ---- The new flow ------------------------------------------------------------------------

struct NewFlow : Scene {
    // Up to the plant step: sandbox entered, the plant chosen without the palette.
    void ToPlant() {
        Make();
        // No switch was stored, so this confirms that the newer flow is the default.
        ASSERT_TRUE(flags->IsTutorialNewOn());
        EnterSandbox();
        ASSERT_EQ(world->CreateId(), static_cast<int>(M::Plant));
    }
    void ToTinder() {
        ToPlant();
        // Twelve moves draw for longer than the quarter second the plant step asks for, so it ends
        // on release.
        Stroke({70, 120}, {120, 120}, 12);
        Frame();
        Click(*palette->openBtn);
        // The tutorial advances over the next frames, so the item is clicked only after two of
        // them.
        Frame();
        Frame();
        Click(Item(M::Tinder));
        Frame();
        Frame();
        ASSERT_EQ(world->CreateId(), static_cast<int>(M::Tinder));
    }
    void ToNuke() {
        ToTinder();
        // Forty moves take well over the second of drawing that the tinder step needs.
        Stroke({80, 150}, {110, 150}, 40);
        Frame();
        Click(*palette->openBtn);
        Frame();
        Frame();
        Click(Item(M::Nuke));
        Frame();
        Frame();
        ASSERT_EQ(world->CreateId(), static_cast<int>(M::Nuke));
    }
};

TEST_F(NewFlow, ThePlantStepNeedsAQuarterSecondOfDrawingAndLogsItsDropOnce) {
    ToPlant();
    EXPECT_TRUE(drawZone3->activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_TRUE(handGuide->gameObject().activeSelf());
    EXPECT_FALSE(palette->IsDisplay());

    // Two short strokes (three drawing frames each) do not end the step.
    Stroke({60, 120}, {64, 120}, 2);
    Stroke({60, 110}, {64, 110}, 2);
    Run(0.2f);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(irisPanel->activeSelf());
    // Logged by the first stroke and not again by the second; the long stroke below must leave it
    // at 1 as well.
    EXPECT_EQ(analytics.Count("FTUE_plant_drop_new"), 1);
    EXPECT_GT(Count(M::Plant, {58, 108, 67, 123}), 0);

    // A longer one does, once released.
    Input::PointerDown(ScreenOf(70, 130));
    Frame();
    // Six moves of 4 cells run from x 72 to 92, the cell where the finger is then lifted.
    for (int i = 0; i < 6; ++i) {
        Input::SetPointerPosition(ScreenOf(72 + 4 * i, 130));
        Frame();
    }
    EXPECT_TRUE(blocker->activeSelf());  // still held
    Release({92, 130});
    Frame();
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(drawZone3->activeSelf());
    EXPECT_FALSE(handGuide->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_plant_drop_new"), 1);
    EXPECT_GT(Count(M::Plant, {70, 128, 93, 133}), 0);
    // Next: the palette's open button, highlighted at once.
    EXPECT_TRUE(HoleOver(palette->openBtn->gameObject()));
}

TEST_F(NewFlow, TinderIsPickedInThePaletteAndDrawnForASecondInsideTheCircle) {
    ToTinder();
    EXPECT_EQ(analytics.Count("FTUE_tinder_select_new"), 1);
    EXPECT_TRUE(circleZone->gameObject().activeSelf());
    EXPECT_TRUE(dragCircle->gameObject().activeSelf());
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    // The circle is 25 cells in radius. Measuring from its centre to its edge in world units gives
    // the radius the two guides are compared with.
    const Engine::Vector2 centre = world->PixelWorldToWorldPoint({96, 150});
    const Engine::Vector2 edge = world->PixelWorldToWorldPoint({96, 175});
    // The scale is the full diameter, hence twice the measured radius, while the dragging hand
    // circles 0.15 units inside the edge.
    EXPECT_FLOAT_EQ(circleZone->gameObject().rectTransform().localScale.x, 2 * (edge.y - centre.y));
    EXPECT_FLOAT_EQ(dragCircle->_radius, edge.y - centre.y - 0.15f);
    // The circle only shows the place: drawing is allowed anywhere.
    EXPECT_TRUE(world->DrawZoneValid(5, 5));

    Stroke({90, 150}, {100, 150}, 10);  // about a third of a second
    Frame();
    // A third of a second has logged the drop but is too short to finish the step.
    EXPECT_TRUE(circleZone->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_tinder_drop_new"), 1);
    Stroke({80, 150}, {110, 150}, 30);
    Frame();
    EXPECT_FALSE(circleZone->gameObject().activeSelf());
    EXPECT_FALSE(dragCircle->gameObject().activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_tinder_drop_new"), 1);
    EXPECT_GT(Count(M::Tinder, {75, 145, 115, 156}), 0);
}

TEST_F(NewFlow, TheNukeStepEndsOnTheTapAndTheTutorialClosesInTheSandbox) {
    ToNuke();
    EXPECT_EQ(analytics.Count("FTUE_nuke_select_new"), 1);
    EXPECT_EQ(TapGuides(), 1);
    EXPECT_TRUE(blocker->activeSelf());

    // This tap is 45 cells above the point where the circle of the step before had its centre. It
    // counts because this step does not restrict the place.
    Input::PointerDown(ScreenOf(96, 195));
    Frame();
    // Ended in the frame of the tap, the finger still down.
    EXPECT_EQ(analytics.Count("FTUE_nuke_drop_new"), 1);
    EXPECT_FALSE(blocker->activeSelf());
    // The tap guide is gone only after one more frame, so it is not checked together with the
    // blocker.
    Frame();
    EXPECT_EQ(TapGuides(), 0);
    Release({96, 195});

    EXPECT_FALSE(endLine->gameObject().activeSelf());
    // The line was still hidden just before, so it is the wait that brings it up.
    Run(3.1f);
    EXPECT_TRUE(endLine->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_creative_own_world_new"), 1);
    const auto completions = AttributionEventsNamed("af_tutorial_completion");
    // The size is asserted before the first element is used, and the optional values are asserted
    // before they are read.
    ASSERT_EQ(completions.size(), 1u);
    const auto& completion = completions[0];
    ASSERT_TRUE(completion.values.has_value());
    EXPECT_EQ(*completion.values, (std::map<std::string, std::string>{{"af_success", "true"}}));
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    EXPECT_TRUE(ui->_gameplayUIContext->activeSelf());
    EXPECT_FALSE(irisPanel->activeSelf());
    // None of the older flow's events.
    EXPECT_EQ(analytics.Count("FTUE_sand_select"), 0);
    EXPECT_EQ(analytics.Count("FTUE_creative_own_world"), 0);
}

TEST_F(NewFlow, AFailingAnalyticsServiceDoesNotStopTheSteps) {
    ToPlant();
    // Turned on only after the plant step is reached, so the failure hits the drop event that the
    // stroke below logs.
    analytics.failing = true;
    // Long enough to finish the step; the palette button must be highlighted next even though
    // logging failed.
    Stroke({70, 120}, {120, 120}, 12);
    Frame();
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(HoleOver(palette->openBtn->gameObject()));
}

// ---- The scene objects made in code ------------------------------------------------------

struct BuiltScene : Scene {
    void SetUp() override {
        Scene::SetUp();
        // Has to be set before Make, which builds the scene, and after the base set-up.
        useBuilder = true;
    }
};

TEST_F(BuiltScene, TheBuiltOverlaysAndGuidesCarryTheTutorialThroughThePlantStroke) {
    Make();
    EXPECT_TRUE(HoleOver(ui->playSandboxBtn->gameObject()));
    // Guides that the first step does not use must start out hidden.
    EXPECT_FALSE(gui->handPointingUpDown->gameObject().activeSelf());
    EXPECT_FALSE(gui->arrowGuide->gameObject().activeSelf());
    EnterSandbox();
    ASSERT_EQ(world->CreateId(), static_cast<int>(M::Plant));
    EXPECT_TRUE(drawZone3->activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    // The blocker lies over the bottom toolbar.
    const Engine::Rect block = Engine::UI::ScreenRect(*blocker);
    const Engine::Rect toolbar = Engine::UI::ScreenRect(*ui->_bottomGroupRect);
    // Position and size are compared in screen space, so the two rectangles match whatever their
    // parents in the canvas are.
    EXPECT_FLOAT_EQ(block.y, toolbar.y);
    EXPECT_FLOAT_EQ(block.height, toolbar.height);
    EXPECT_FLOAT_EQ(block.width, toolbar.width);
    // The stroke hand starts over the first cell of the guided stroke.
    const Engine::Vector2 start = world->PixelWorldToWorldPoint(Tutorials::FirstTutorialBuilder::PlantStrokeFrom);
    // Taken as a world position, since the hand's body is a child whose local position would not
    // compare with a world cell.
    const Engine::Vector3 body = Puzzles::WorldPositionOf(*handGuide->_moveBodyTr);
    EXPECT_NEAR(body.x, start.x, 1e-4f);
    EXPECT_NEAR(body.y, start.y, 1e-4f);

    Stroke({60, 120}, {132, 120}, 12);
    Frame();
    EXPECT_FALSE(drawZone3->activeSelf());
    // The stroke covers 72 cells in width, so more than 50 plant cells in the narrow strip around
    // it show a continuous line rather than scattered dots.
    EXPECT_GT(Count(M::Plant, {58, 117, 135, 124}), 50);
    EXPECT_TRUE(HoleOver(palette->openBtn->gameObject()));
}

}  // namespace
