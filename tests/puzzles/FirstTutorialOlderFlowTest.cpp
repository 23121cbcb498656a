/*
 * Walks the older tutorial flow, chosen by a stored switch, from the sandbox button through sand,
 * fire and nuke to the closing line. Each material is picked in the palette under a highlight and
 * then drawn or tapped inside a marked zone, outside of which drawing is refused. The helpers
 * build on one another, so a test can begin at the step it is about. Another test runs the kept
 * sequence by hand on a later launch, and the last one breaks a step of the newer flow to check
 * the clean-up.
 */
#include "FirstTutorialTestScene.h"

namespace {
using namespace FirstTutorialTest;

struct OlderFlow : Scene {
    void SetUp() override {
        Scene::SetUp();
        // The switch as the first run froze it.
        Engine::PrefsStore::Default().SetInt("rm_tutorial_new_on", 0);
    }
    // Opens the palette through the highlighted button and picks the highlighted item.
    void Pick(M id) {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(HoleOver(palette->openBtn->gameObject()));
        Click(*palette->openBtn);
        // The palette gets time to open and settle before the highlight is compared with the
        // item's place.
        Run(0.7f);
        ASSERT_TRUE(HoleOver(*palette->GetElementRectTransform(id)));
        ASSERT_TRUE(HandShown());
        // Scrolling is locked while an item is highlighted, since a moving list would carry the
        // item away from the hole. It must be unlocked again once the item is picked.
        ASSERT_FALSE(palette->CurrentScrollView()->enabled());
        Click(Item(id));
        Frame();
        Frame();
        ASSERT_EQ(world->CreateId(), static_cast<int>(id));
        EXPECT_TRUE(palette->CurrentScrollView()->enabled());
    }
    void ToSand() {
        Make();
        // Confirms that the stored switch was taken up, because the steps that follow exist only
        // in the older flow.
        ASSERT_FALSE(flags->IsTutorialNewOn());
        EnterSandbox();
        Pick(M::Sand);
    }
    void ToFire() {
        ToSand();
        // The stroke stays inside the sand rectangle, which covers x from 30 to 161 and y from 150
        // to 189.
        Stroke({40, 170}, {150, 170}, 8);
        Frame();
        Pick(M::Fire);
    }
    void ToNuke() {
        ToFire();
        // Both ends lie within 6 cells of the fire circle's centre at (96, 150).
        Stroke({90, 150}, {102, 150}, 4);
        Frame();
        Pick(M::Nuke);
    }
};

TEST_F(OlderFlow, TheSwitchPicksTheOlderFlowWithTheWholePaletteOnOnePage) {
    Make();
    EXPECT_TRUE(tutorial->HasStartedFlow());
    EXPECT_EQ(palette->ActivePageIndex(), 0);
    EXPECT_FALSE(palette->_categoryGroup->activeSelf());
    EnterSandbox();
    // No plant step: the palette's open button comes first.
    EXPECT_NE(world->CreateId(), static_cast<int>(M::Plant));
    EXPECT_FALSE(drawZone3->activeSelf());
    EXPECT_TRUE(HoleOver(palette->openBtn->gameObject()));
    EXPECT_TRUE(HandShown());
}

TEST_F(OlderFlow, SandIsDrawnOnlyInsideTheRectangleAndItsEventsReachAttribution) {
    ToSand();
    EXPECT_EQ(analytics.Count("FTUE_sand_select"), 1);
    EXPECT_EQ(AttributionEventsNamed("FTUE_sand_select").size(), 1u);
    EXPECT_TRUE(rectZone->gameObject().activeSelf());
    EXPECT_TRUE(handGuide->gameObject().activeSelf());
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    // The four probes sit on the rectangle's borders: x 30 and 161 are still inside, x 29 is out,
    // and y 189 is inside while 190 is out.
    EXPECT_TRUE(world->DrawZoneValid(30, 150));
    EXPECT_TRUE(world->DrawZoneValid(161, 189));
    EXPECT_FALSE(world->DrawZoneValid(29, 150));
    EXPECT_FALSE(world->DrawZoneValid(96, 190));

    // A press outside the rectangle draws nothing and does not end the step.
    Input::PointerDown(ScreenOf(96, 100));
    Frame();
    Release({96, 100});
    Frame();
    EXPECT_EQ(CountAll(M::Sand), 0);
    EXPECT_EQ(analytics.Count("FTUE_sand_drop"), 0);
    EXPECT_TRUE(blocker->activeSelf());

    // A stroke across the rectangle, held: the drop is logged at once, the step waits.
    Input::PointerDown(ScreenOf(40, 170));
    Frame();
    Input::SetPointerPosition(ScreenOf(150, 170));
    Frame();
    EXPECT_EQ(analytics.Count("FTUE_sand_drop"), 1);
    EXPECT_EQ(AttributionEventsNamed("FTUE_sand_drop").size(), 1u);
    EXPECT_TRUE(blocker->activeSelf());
    Release({150, 170});
    Frame();
    // The upper bounds are one past the last allowed cell, matching the border probes above.
    const int inside = Count(M::Sand, {30, 150, 162, 190});
    EXPECT_GT(inside, 100);
    // The total over the whole world equals the count inside, so no grain was drawn beyond the
    // rectangle.
    EXPECT_EQ(CountAll(M::Sand), inside);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(rectZone->gameObject().activeSelf());
    EXPECT_FALSE(handGuide->gameObject().activeSelf());
    // This corner was outside the allowed zone during the step; it is valid again because the
    // limit is lifted with the step.
    EXPECT_TRUE(world->DrawZoneValid(5, 5));
}

TEST_F(OlderFlow, FireIsDrawnInsideTheCircle) {
    ToFire();
    EXPECT_EQ(analytics.Count("FTUE_fire_select"), 1);
    EXPECT_TRUE(circleZone->gameObject().activeSelf());
    EXPECT_TRUE(dragCircle->gameObject().activeSelf());
    // The circle has its centre at (96, 150) and a radius of 25 cells, so y 175 is the last cell
    // inside and 176 is out. The point at x 60 is 36 cells away.
    EXPECT_TRUE(world->DrawZoneValid(96, 150));
    EXPECT_TRUE(world->DrawZoneValid(96, 175));
    EXPECT_FALSE(world->DrawZoneValid(96, 176));
    EXPECT_FALSE(world->DrawZoneValid(60, 150));

    Input::PointerDown(ScreenOf(90, 150));
    Frame();
    // The drop is logged as soon as something is drawn, while the step itself goes on until the
    // finger is lifted.
    EXPECT_EQ(analytics.Count("FTUE_fire_drop"), 1);
    EXPECT_GT(Count(M::Fire, {80, 140, 110, 160}), 0);
    EXPECT_TRUE(circleZone->gameObject().activeSelf());
    Release({90, 150});
    Frame();
    EXPECT_FALSE(circleZone->gameObject().activeSelf());
    EXPECT_FALSE(dragCircle->gameObject().activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(world->DrawZoneValid(60, 150));
}

TEST_F(OlderFlow, TheNukeTapInsideTheCircleEndsTheTutorialWithoutNewSuffixes) {
    ToNuke();
    EXPECT_EQ(analytics.Count("FTUE_nuke_select"), 1);
    EXPECT_EQ(TapGuides(), 1);
    // A tap outside the circle does not count.
    Input::PointerDown(ScreenOf(20, 60));
    Frame();
    Release({20, 60});
    Frame();
    EXPECT_EQ(analytics.Count("FTUE_nuke_drop"), 0);
    EXPECT_TRUE(blocker->activeSelf());

    Input::PointerDown(ScreenOf(96, 150));
    Frame();
    EXPECT_EQ(analytics.Count("FTUE_nuke_drop"), 1);
    // Unlike sand and fire, this step ends on the press, with the finger still down, and the
    // drawing limit goes with it.
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(world->DrawZoneValid(20, 60));
    Release({96, 150});
    EXPECT_EQ(TapGuides(), 0);

    // The closing line follows the last step after a delay, which 3.1 s is enough to cover.
    Run(3.1f);
    EXPECT_TRUE(endLine->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_creative_own_world"), 1);
    EXPECT_EQ(AttributionEventsNamed("af_tutorial_completion").size(), 1u);
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Sandbox);
    // The newer flow logs its events with an extra suffix. None of the step events may carry it
    // here.
    for (const std::string& name : analytics.events)
        if (name.starts_with("FTUE_sand") || name.starts_with("FTUE_fire") || name.starts_with("FTUE_nuke") ||
            name.starts_with("FTUE_creative"))
            EXPECT_FALSE(name.ends_with("_new")) << name;

    // The once-only events stay once-only on the next launch.
    Make();
    EXPECT_FALSE(tutorial->HasStartedFlow());
    EXPECT_EQ(analytics.Count("FTUE_sand_drop"), 1);
}

TEST_F(OlderFlow, TheKeptSequenceRunsTheSameStepsWithTheScrollLockedAndNoAttribution) {
    // Storing the flag beforehand makes this a later launch, so no flow starts by itself and the
    // sequence called below is the only one running.
    Engine::SaveFileStore::Default().Save(FirstTutorial::IsShowTutorialKey, true);
    Make();
    ASSERT_FALSE(tutorial->HasStartedFlow());
    // The kept sequence must leave the palette on the page it was showing, so the page is noted
    // before it starts.
    const int page = palette->ActivePageIndex();
    // The returned task is held to the end, to tell a sequence that ran through from one that
    // stopped on an error.
    auto sequence = tutorial->TutorialSequence();
    EXPECT_FALSE(palette->CurrentScrollView()->enabled());
    EXPECT_EQ(palette->ActivePageIndex(), page);
    EXPECT_TRUE(HoleOver(ui->playSandboxBtn->gameObject()));
    EnterSandbox();
    Pick(M::Sand);
    Stroke({40, 170}, {150, 170}, 8);
    Frame();
    Pick(M::Fire);
    Stroke({90, 150}, {102, 150}, 4);
    Frame();
    Pick(M::Nuke);
    Input::PointerDown(ScreenOf(96, 150));
    Frame();
    Release({96, 150});
    Run(3.1f);
    EXPECT_TRUE(sequence.IsCompleted());
    EXPECT_FALSE(sequence.IsFaulted());
    EXPECT_TRUE(endLine->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("FTUE_creative_own_world"), 1);
    EXPECT_TRUE(AttributionEventsNamed("af_tutorial_completion").empty());
}

// ---- A step that cannot go on -------------------------------------------------------

struct BrokenStep : Scene {};

TEST_F(BrokenStep, AnItemMissingFromThePaletteEndsTheTutorialAndLeavesNoOverlayBehind) {
    Make();
    EnterSandbox();
    // Ends the plant step, so the tutorial goes on to ask for the next material in the palette.
    Stroke({70, 120}, {120, 120}, 12);
    Frame();
    // Without its button the item cannot be highlighted or clicked, so the step fails once the
    // palette is opened.
    palette->GetElementView(M::Tinder)->mainBtn = nullptr;
    Click(*palette->openBtn);
    Run(0.3f);
    EXPECT_FALSE(irisPanel->activeSelf());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(palette->CurrentScrollView()->enabled());
    EXPECT_TRUE(world->DrawZoneValid(5, 5));
    // The tutorial still counts as shown, so breaking off does not bring it back on the next
    // launch.
    EXPECT_TRUE(StoredShown());
    // Longer than the closing delay, so a completion wrongly sent after the failure would have
    // appeared by now.
    Run(4.f);
    EXPECT_EQ(analytics.Count("FTUE_creative_own_world_new"), 0);
    EXPECT_TRUE(AttributionEventsNamed("af_tutorial_completion").empty());
}

}  // namespace
