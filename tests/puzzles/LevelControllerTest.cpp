// The level base: building the world, the goal text, the locked HUD and palette, the
// skip button, the end of a level, the toggle of its visuals and the stored hint flags.
#include "LevelFixture.h"
#include "engine/core/Time.h"
#include "puzzles/Levels/Level1.h"
#include "puzzles/Levels/Level3.h"
#include "puzzles/Levels/Level5.h"
#include "puzzles/Levels/Level7.h"
#include "shared/Localize/LocalizeManager.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;
using Localize::Language;

namespace {

// Uses a few concrete levels to exercise what their common controller does around the puzzle
// itself. The fixture's palette and HUD record locks, offers and calls, so a test reads them after
// CreateMap and again after Dispose to see what was taken and given back. Hint flags live in the
// store, which outlasts a level and so links one play to the next. Time passes only through Frame
// and Run, and a test that needs words calls Words before it starts the level.
struct LevelBase : LevelFixture {
    // The object stays inactive until its store and word table are set, so the manager becomes
    // active fully configured. The table holds only level_2, in English and German; tests rely on
    // the gaps. Keys count from one: the level with index 1 reads level_2.
    Localize::LocalizeManager* Words() {
        GameObject& o = scene->CreateGameObject("LocalizeManager");
        o.SetActive(false);
        auto& m = o.AddComponent<Localize::LocalizeManager>();
        m.wordFilePath.clear();
        m.store = store.get();
        Localize::WordTable table;
        table["level_2"].LanguageList[Language::English] = "Set the wood on fire";
        table["level_2"].LanguageList[Language::German] = "Zünde das Holz an";
        m.SetWordTable(std::move(table));
        o.SetActive(true);
        return &m;
    }
    // Looks at direct children only and matches by name, whether or not they are active.
    static int Children(const LevelController& level, const std::string& name) {
        int n = 0;
        for (size_t i = 0; i < level.gameObject().childCount(); ++i)
            if (level.gameObject().GetChild(i).name() == name) ++n;
        return n;
    }
};

TEST_F(LevelBase, CreateMapWritesTheLevelWorldThenLocksAndRestricts) {
    // Sand in two rows that the level leaves free of it, to show that loading replaces the old
    // world and does not draw over it.
    Fill({0, 300, 192, 302}, M::Sand);  // replaced by the load
    auto* level = Start<Level1>(1);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Cell(73, 80).materialId, static_cast<int>(M::Wood));
    EXPECT_EQ(Cell(10, 10).materialId, static_cast<int>(M::Rock));
    EXPECT_EQ(Count({0, 300, 192, 302}, M::Sand), 0);
    EXPECT_TRUE(palette->clearAll.locked);
    EXPECT_TRUE(palette->erase.locked);
    EXPECT_TRUE(palette->gyro.locked);
    EXPECT_TRUE(hud->pause.locked);
    // A count of calls, so a second call would fail too.
    EXPECT_EQ(palette->showAllOnly, 1);
    ASSERT_EQ(palette->offered.size(), 1u);
    EXPECT_EQ(palette->offered[0], (std::vector<int>{static_cast<int>(M::Fire)}));
    EXPECT_EQ(palette->selected, (std::vector<int>{static_cast<int>(M::Fire)}));
}

TEST_F(LevelBase, MissingLevelDataLeavesTheWorldAndDoesNotStart) {
    Fill({0, 0, 192, 2}, M::Sand);
    // The class exists but there is no world for index 42, so creation succeeds and only CreateMap
    // can fail.
    auto made = LevelTemplateLoader::CreateFromText(R"({"class":"Level0","levelIndex":42,"forceShowTutorial":false})",
                                                    "test", -1, *scene);
    ASSERT_TRUE(made.has_value()) << made.error();
    LevelController* level = *made;
    // Start is bypassed here, so the test hands over the palette, the HUD and the store itself.
    level->Construct(palette.get(), hud.get(), nullptr);
    level->SetStore(store.get());
    EXPECT_FALSE(level->CreateMap(*world));
    // Both full rows, 384 cells, are still there: a failed load must not clear the world first.
    EXPECT_EQ(Count({0, 0, 192, 2}, M::Sand), 192 * 2);
    // The locks, the palette limits and the hint flag come after the load, so none of them may
    // have happened.
    EXPECT_FALSE(palette->erase.locked);
    EXPECT_EQ(palette->showAllOnly, 0);
    EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level0_tut"));
}

TEST_F(LevelBase, GoalTextComesFromTheWordsAndFollowsTheLanguage) {
    // Set up before the level starts, so the words are there when the goal text is first written.
    Localize::LocalizeManager* words = Words();
    hud->puzzleText()->text = "authored";
    ASSERT_NE(Start(1), nullptr);
    EXPECT_EQ(hud->puzzleText()->text, "Set the wood on fire");
    words->ChangeLanguage(Language::German);
    EXPECT_EQ(hud->puzzleText()->text, "Zünde das Holz an");
    words->ChangeLanguage(Language::French);  // no word: the text stays
    EXPECT_EQ(hud->puzzleText()->text, "Zünde das Holz an");
}

TEST_F(LevelBase, MissingGoalWordLeavesTheTextAndDoesNotPop) {
    Words();
    hud->puzzleText()->text = "authored";
    // Kept to show that the text is not animated when there is no new goal to present.
    const Engine::Vector3 scale = hud->Text().rectTransform().localScale;
    ASSERT_NE(Start(0), nullptr);  // no "level_1" in this table
    Run(0.3f);
    EXPECT_EQ(hud->puzzleText()->text, "authored");
    EXPECT_EQ(hud->Text().rectTransform().localScale, scale);
}

TEST_F(LevelBase, DestroyedLevelStopsFollowingTheLanguage) {
    Localize::LocalizeManager* words = Words();
    LevelController* level = Start(1);
    ASSERT_NE(level, nullptr);
    // Destroyed without Dispose, so the destruction alone has to end the link to the language
    // change.
    Engine::Destroy(&level->gameObject());
    Frame();
    hud->puzzleText()->text = "after";
    words->ChangeLanguage(Language::German);
    EXPECT_EQ(hud->puzzleText()->text, "after");
}

TEST_F(LevelBase, SkipButtonSlidesInFromTheRightAfterFiveSeconds) {
    ASSERT_NE(Start(0), nullptr);
    Run(4.9f);
    EXPECT_FALSE(hud->Skip().activeSelf());
    // Steps frame by frame, at most ten (about 0.17 seconds), and stops as soon as the button
    // shows, so that its starting place can be read before it slides far.
    for (int i = 0; i < 10 && !hud->Skip().activeSelf(); ++i) Frame(1.f / 60);
    ASSERT_TRUE(hud->Skip().activeSelf());
    EXPECT_GT(hud->Skip().rectTransform().anchoredPosition.x, 150);  // starts at the right edge
    Run(1.0f);
    // One second is enough for the slide to end exactly on its target.
    EXPECT_FLOAT_EQ(hud->Skip().rectTransform().anchoredPosition.x, -220);
    EXPECT_FLOAT_EQ(hud->Skip().rectTransform().anchoredPosition.y, 40);
}

TEST_F(LevelBase, LevelDisposedWithinFiveSecondsNeverShowsTheSkipButton) {
    LevelController* level = Start(0);
    ASSERT_NE(level, nullptr);
    Run(2);
    level->Dispose();
    // Eight seconds in all, well past the five after which the button would have come.
    Run(6);
    EXPECT_FALSE(hud->Skip().activeSelf());
    // The button still stands at its resting place off the edge, so no slide was started either.
    EXPECT_EQ(hud->Skip().rectTransform().anchoredPosition.x, 220);
}

TEST_F(LevelBase, StoppedTimeHoldsTheSkipDelay) {
    ASSERT_NE(Start(0), nullptr);
    Engine::Time::SetTimeScale(0);
    Run(8);
    // A non-fatal check, so the time scale is set back below even if it fails.
    EXPECT_FALSE(hud->Skip().activeSelf());
    Engine::Time::SetTimeScale(1);
    // The eight stopped seconds count for nothing; the full five have to pass from here.
    Run(5.1f);
    EXPECT_TRUE(hud->Skip().activeSelf());
}

TEST_F(LevelBase, DisposeGivesBackTheHudAndThePalette) {
    LevelController* level = Start(1);
    ASSERT_NE(level, nullptr);
    // Long enough for the skip button to appear, so that hiding it in Dispose is a real change.
    Run(6);
    ASSERT_TRUE(hud->Skip().activeSelf());
    level->Dispose();
    EXPECT_FALSE(palette->clearAll.locked);
    EXPECT_FALSE(palette->erase.locked);
    EXPECT_FALSE(palette->gyro.locked);
    EXPECT_FALSE(hud->pause.locked);
    EXPECT_EQ(palette->updateElementsView, 1);
    EXPECT_EQ(palette->showAllElements, 1);
    EXPECT_FALSE(hud->Skip().activeSelf());
    // Back at 220, ready to slide in again for the next level.
    EXPECT_EQ(hud->Skip().rectTransform().anchoredPosition.x, 220);
}

TEST_F(LevelBase, ToggleTwiceReturnsWidgetsAndGuidesToTheirVisibility) {
    auto* level = Start<Level3>(3);
    ASSERT_NE(level, nullptr);
    Frame();
    auto* circle = level->gameObject().GetComponentInChildren<Tutorials::CircleDrawZoneView>();
    ASSERT_NE(circle, nullptr);
    auto* circleRenderer = circle->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(circleRenderer, nullptr);
    level->ToggleUI();
    EXPECT_FALSE(level->IsShowUI());
    // The widget is made invisible through its alpha, while the guide has its renderer switched
    // off.
    EXPECT_EQ(level->_waterRequireArea->_canvasGroup->alpha, 0);
    EXPECT_FALSE(circleRenderer->enabled());
    level->ToggleUI();
    EXPECT_EQ(level->_waterRequireArea->_canvasGroup->alpha, 1);
    EXPECT_TRUE(circleRenderer->enabled());
}

TEST_F(LevelBase, HintFlagIsStoredUnderTheClassNameWhenTheHintStarts) {
    auto* first = Start<Level7>(7);
    ASSERT_NE(first, nullptr);
    // Stored as the hint starts, not when it is finished: a player who leaves halfway does not see
    // it again.
    EXPECT_TRUE(store->Load<bool>("Tessark.Puzzles.Level7_tut", false));
    EXPECT_TRUE(first->IsShowTutorial());
    // The running hint is still shown, but a new one would no longer be allowed.
    EXPECT_FALSE(first->CanShowTutorial());

    // A later play shows no hint: opening the palette and picking the black hole
    // spawns no guides.
    first->Dispose();
    Engine::Destroy(&first->gameObject());
    Frame();
    auto* second = Start<Level7>(7);
    ASSERT_NE(second, nullptr);
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(static_cast<int>(M::Blackhole))->SimulateClick();
    Run(0.1f);
    EXPECT_EQ(Children(*second, "HandGuide"), 0);
}

TEST_F(LevelBase, ForcedHintRunsAgainAndPicksTheElementFirst) {
    // The flag says that the hint was seen, so only the force can bring it up.
    store->Save("Tessark.Puzzles.Level7_tut", true);
    auto* level = Make<Level7>(7);
    ASSERT_NE(level, nullptr);
    level->_forceShowTutorial = true;
    ASSERT_TRUE(level->CreateMap(*world));
    Run(0.1f);
    // No guide yet: the hint first waits for the element to be picked in the palette.
    EXPECT_EQ(Children(*level, "HandGuide"), 0);
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    EXPECT_FALSE(palette->CurrentScrollView()->enabled());
    palette->Item(static_cast<int>(M::Blackhole))->SimulateClick();
    Run(0.1f);
    EXPECT_TRUE(palette->CurrentScrollView()->enabled());
    EXPECT_EQ(Children(*level, "HandGuide"), 1);
    EXPECT_EQ(Children(*level, "RectangleDrawZoneView"), 1);

    // Black hole in the guide zone ends the hint within half a second.
    Put(level->_guideDrawZone.xMin + 2, level->_guideDrawZone.yMin + 2, M::Blackhole);
    Run(0.6f);
    // Searched with inactive children included, since the guide is expected to be hidden by now.
    auto* guide = level->gameObject().GetComponentInChildren<Tutorials::HandGuide>(true);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

TEST_F(LevelBase, HintsOfLevelsThreeAndFourComeBackOnEveryPlay) {
    for (int index : {3, 4}) {
        for (int play = 0; play < 2; ++play) {
            LevelController* level = Start(index);
            ASSERT_NE(level, nullptr);
            Frame();
            // The two levels use different guides, so finding either kind counts.
            const bool spawned = level->gameObject().GetComponentInChildren<Tutorials::HandDragCircle>() ||
                                 level->gameObject().GetComponentInChildren<Tutorials::HandPointingGuide>();
            EXPECT_TRUE(spawned) << "level " << index << " play " << play;
            level->Dispose();
            Engine::Destroy(&level->gameObject());
            Frame();
        }
        // With no flag ever stored, nothing can stop the hint on the next play.
        EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level" + std::to_string(index) + "_tut"));
    }
}

TEST_F(LevelBase, StoveLevelKeepsItsOwnFlagAndIgnoresTheForce) {
    auto* level = Make<Level5>(5);
    ASSERT_NE(level, nullptr);
    // This level's key has no namespace prefix, unlike the others checked here.
    EXPECT_EQ(level->TutorialFlagKey(), "Level5_tut");
    store->Save("Level5_tut", true);
    level->_forceShowTutorial = true;
    ASSERT_TRUE(level->CreateMap(*world));
    palette->openBtn()->SimulateClick();
    Run(0.5f);
    palette->erase.button()->SimulateClick();
    Run(0.2f);
    // Without a hint, pressing the eraser brings up no draw zone, although the force is set.
    EXPECT_EQ(Children(*level, "RectangleDrawZoneView"), 0);
    EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level5_tut"));
}

TEST_F(LevelBase, StoveHintLeadsToTheEraserAndOverTheBurner) {
    auto* level = Start<Level5>(5);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(store->Load<bool>("Level5_tut", false));
    // The solution needs the eraser, so it stays free here, while level 1 locks it.
    EXPECT_FALSE(palette->erase.locked);
    palette->openBtn()->SimulateClick();
    Run(0.5f);
    palette->erase.button()->SimulateClick();
    Run(0.2f);
    // Both appear only after the eraser was pressed, which is the hint's second step.
    EXPECT_EQ(Children(*level, "RectangleDrawZoneView"), 1);
    EXPECT_EQ(Children(*level, "HandGuide"), 1);
}

}  // namespace
