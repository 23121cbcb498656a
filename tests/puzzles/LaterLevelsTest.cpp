// The last ten levels built from their shipped templates and worlds: each is unwon on its
// fresh world and won on one solved by hand; the nuke level's loss; what each sets up
// (palette, tools, spouts, widgets) and how the hints end; and all twenty levels load.
#include <functional>

#include "LevelFixture.h"
#include "puzzles/Levels/Level10.h"
#include "puzzles/Levels/Level11.h"
#include "puzzles/Levels/Level12.h"
#include "puzzles/Levels/Level13.h"
#include "puzzles/Levels/Level14.h"
#include "puzzles/Levels/Level15.h"
#include "puzzles/Levels/Level16.h"
#include "puzzles/Levels/Level17.h"
#include "puzzles/Levels/Level18.h"
#include "puzzles/Levels/Level19.h"
#include "world/Brushes/ShapeFactory.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

// Drives level controllers mostly by editing cells of the world directly, then asks each level for
// its win and lose verdicts. Two tables feed the parameterized tests, one with a hand-made
// solution per level and one with the expected palette; the single tests after them probe
// particular levels. Start hands back a level whose world is already built, while Make leaves
// CreateMap to the test. Widgets and hints catch up in frames, so a Frame or Run stands between
// filling a widget's area and polling. Loops that start several levels dispose and destroy each
// one before the next.
int MatId(M m) { return static_cast<int>(m); }

// Passing true includes inactive children, so a guide that its hint has already hidden is still
// found. The result is null when the level has no T, hence the asserts at the callers.
template <class T>
T* Guide(const LevelController& level) {
    return level.gameObject().GetComponentInChildren<T>(true);
}

// The level fixture whose world stamps the shipped nuke picture.
struct LaterLevels : LevelFixture {
    // The world is given this object's address in SetUp, so it is a member and not a local there.
    Brushes::ShapeFactory shapes;
    // The base fixture is set up first, and the shapes are loaded and constructed before the world
    // receives them.
    void SetUp() override {
        LevelFixture::SetUp();
        shapes.LoadPictures(TESSARK_CONTENT_DIR);
        shapes.Construct();
        // Only the HUD and the shape factory are supplied; the other five slots stay null.
        world->Construct({nullptr, nullptr, &worldHud, nullptr, nullptr, nullptr, &shapes});
    }
    // Counts cells, not whole spouts. Compared with Spouts(), it tells whether every spout cell
    // was turned to one element: equal numbers mean none was left out.
    int SpoutsEmitting(M emitted) {
        int n = 0;
        for (const auto& p : Buffer())
            if (p.hasValue && p.materialId == MatId(M::Spout) && p.spoutElement == MatId(emitted)) ++n;
        return n;
    }
    int Spouts() { return Count(WholeWorld(), M::Spout); }
};

// ---- Fresh worlds are not won, solved ones are --------------------------------------

struct Case {
    int index;
    // Gets the fixture to edit cells with and the level to read its zones and widgets from, so no
    // coordinates are copied into the table. It runs after the fresh polls and must leave the
    // level winnable within six more.
    std::function<void(LaterLevels&, LevelController&)> solve;
    // Seconds the world runs before the fresh polls (spouts need steps to emit).
    float runFresh = 0;
};

// The assert returns from this helper only: a null widget is recorded as a fatal failure, but the
// caller carries on with its next line.
void FillWidget(LaterLevels& f, const ElementRequireArea* w, M id) {
    ASSERT_NE(w, nullptr);
    f.Fill(w->_area, id);
}

// One row per level. The dynamic_casts are to references, so a template that builds another class
// throws std::bad_cast here and no wrong fields are read. Level 10 is solved by removing the nuke
// alone, which leaves the rust that keeps it from being lost.
const Case kCases[] = {
    {10, [](LaterLevels& f, LevelController&) { EXPECT_GT(f.Replace(f.WholeWorld(), M::Nuke, M::Empty), 0); }},
    {11, [](LaterLevels& f, LevelController& l) {
         const PixelRect zone = dynamic_cast<Level11&>(l)._checkEmptyZone;
         // Wood turns to ash and not to nothing, so the win shows that the zone need not be bare,
         // only free of wood, plant and iron.
         EXPECT_GT(f.Replace(zone, M::Wood, M::Ash), 0);
         EXPECT_GT(f.Replace(zone, M::Plant, M::Empty), 0);
         EXPECT_GT(f.Replace(zone, M::Iron, M::Empty), 0);
     }},
    {12, [](LaterLevels& f, LevelController& l) { FillWidget(f, dynamic_cast<Level12&>(l)._saltRequireArea, M::Salt); }},
    {13, [](LaterLevels& f, LevelController& l) {
         const PixelRect zone = dynamic_cast<Level13&>(l)._checkFireZone;
         // The spouts must have been there, but the fire count is not checked: how much fire
         // stands in the zone after the run is left open.
         EXPECT_GT(f.Replace(zone, M::Spout, M::Sand), 0);
         f.Replace(zone, M::Fire, M::Sand);
     },
     1.0f},
    {14, [](LaterLevels& f, LevelController& l) {
         auto& level = dynamic_cast<Level14&>(l);
         FillWidget(f, level._sandRequireCheck, M::Sand);
         FillWidget(f, level._oilRequireCheck, M::Oil);
         FillWidget(f, level._waterRequireCheck, M::Water);
     }},
    {15, [](LaterLevels& f, LevelController& l) {
         FillWidget(f, dynamic_cast<Level15&>(l)._dirtRequireCheck, M::Dirt);
         // The dirt widget has to count its cells in a frame before it can be satisfied.
         f.Frame();
         // The event carries a material id and a cell count; 2000 is the full sapling goal in one
         // go.
         f.world->onSpawnElement.Invoke(MatId(M::Sapling), 2000);
         // This level counts polls only while the world runs. It needs five of them, which fits in
         // the caller's six.
         f.world->SetPaused(false);
     }},
    {16, [](LaterLevels& f, LevelController& l) {
         auto& level = dynamic_cast<Level16&>(l);
         FillWidget(f, level._waterRequireCheck1, M::Water);
         FillWidget(f, level._waterRequireCheck2, M::Water);
     }},
    {17, [](LaterLevels& f, LevelController& l) { FillWidget(f, dynamic_cast<Level17&>(l)._steamRequireCheck, M::Steam); }},
    {18, [](LaterLevels& f, LevelController& l) { FillWidget(f, dynamic_cast<Level18&>(l)._rootRequireArea, M::Root); }},
    {19, [](LaterLevels& f, LevelController& l) { FillWidget(f, dynamic_cast<Level19&>(l)._waterRequireArea, M::Water); }},
};

// LaterLevels is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
struct LaterLevelWin : LaterLevels, ::testing::WithParamInterface<Case> {};

// The same level object is polled before and after solving, so any poll counter it keeps carries
// over from the fresh half to the solved half.
TEST_P(LaterLevelWin, FreshWorldIsNotWonAndTheSolvedOneIs) {
    const Case& c = GetParam();
    LevelController* level = Start(c.index);
    ASSERT_NE(level, nullptr);
    Frame();
    // Only level 13 asks for this: its spouts have emitted nothing on the still world, so a zone
    // without fire would pass for solved. One second at 1/60 gives them about sixty steps.
    if (c.runFresh > 0) {
        world->SetPaused(false);
        Run(c.runFresh, 1.f / 60);
        // Stopped again so that the fresh polls and the edits in solve work on cells that stay
        // put.
        world->SetPaused(true);
    }
    // One poll would prove little, since a level may refuse its first polls whatever the world
    // looks like; level 13 does so once.
    for (int poll = 0; poll < 5; ++poll) {
        EXPECT_FALSE(level->CheckLoseCondition()) << "level " << c.index << " poll " << poll;
        EXPECT_FALSE(Poll(*level)) << "level " << c.index << " poll " << poll;
    }
    c.solve(*this, *level);
    Frame();  // the widgets count once a frame
    bool won = false;
    // Stops at the first win. Six tries leave room for level 15, which wins on its fifth counted
    // poll.
    for (int poll = 0; poll < 6 && !won; ++poll) won = Poll(*level);
    EXPECT_TRUE(won) << "level " << c.index;
    EXPECT_FALSE(level->CheckLoseCondition()) << "level " << c.index;
}

// The test name is built from the index alone and gtest wants unique names, so an index may stand
// in the table once.
INSTANTIATE_TEST_SUITE_P(LastTen, LaterLevelWin, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.index);
                         });

// ---- Palettes -------------------------------------------------------------------------

struct PaletteCase {
    int index;
    // Compared as a whole vector, so both the order and repeated entries matter.
    std::vector<int> offered;
    // The selections recorded by the palette; an empty list means that the level must select
    // nothing.
    std::vector<int> selected;
};

// Level 12 offers Spout twice, and both entries are needed for the comparison to hold. The
// selected element need not be the first one offered: level 15 lists dirt first but selects the
// sapling. Levels 16 and 17 offer an empty list, which is still one offer.
const PaletteCase kPalettes[] = {
    {10, {MatId(M::Wood)}, {MatId(M::Wood)}},
    {11, {MatId(M::Nuke)}, {MatId(M::Nuke)}},
    {12, {MatId(M::Spout), MatId(M::Spout), MatId(M::Fire), MatId(M::SaltWater)}, {MatId(M::Fire)}},
    {13, {MatId(M::Spout), MatId(M::Sand)}, {MatId(M::Spout)}},
    {14, {MatId(M::Sand), MatId(M::Oil), MatId(M::Water)}, {MatId(M::Sand)}},
    {15, {MatId(M::Dirt), MatId(M::Sapling)}, {MatId(M::Sapling)}},
    {16, {}, {}},
    {17, {}, {}},
    {18, {MatId(M::Sand), MatId(M::Root)}, {MatId(M::Sand)}},
    {19, {MatId(M::Sand), MatId(M::RainCloud)}, {MatId(M::Sand)}},
};

struct LaterLevelPalette : LaterLevels, ::testing::WithParamInterface<PaletteCase> {};

TEST_P(LaterLevelPalette, OffersItsElementsAndSelectsOne) {
    const PaletteCase& c = GetParam();
    ASSERT_NE(Start(c.index), nullptr);
    // Exactly one offer must have been made; the assert also guards the access to offered[0]
    // below.
    ASSERT_EQ(palette->offered.size(), 1u);
    EXPECT_EQ(palette->offered[0], c.offered);
    EXPECT_EQ(palette->selected, c.selected);
}

INSTANTIATE_TEST_SUITE_P(LastTen, LaterLevelPalette, ::testing::ValuesIn(kPalettes),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             return "Level" + std::to_string(info.param.index);
                         });

// ---- Level 10: the nuke ---------------------------------------------------------------

TEST_F(LaterLevels, NukeLevelStartsStillWithANukeAndThePauseButtonFree) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(world->IsPaused());
    EXPECT_FALSE(hud->pause.locked);
    // Rectangles leave out their maximum edge, so this covers columns 50 to 149, the ones the win
    // test looks at.
    EXPECT_GT(Count({50, 0, 150, PixelWorld::height}, M::Nuke), 0);
    EXPECT_GT(Count(level->_checkHasRustZone, M::Rust), 0);
}

TEST_F(LaterLevels, NukeLevelIsLostOnceNoRustIsLeftEvenWithTheNukeGone) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->CheckLoseCondition());
    Replace(WholeWorld(), M::Nuke, M::Empty);
    // Without the nuke the win condition alone holds, which sets up the clash with the loss
    // checked next.
    EXPECT_TRUE(level->CheckWinCondition(Buffer()));
    EXPECT_GT(Replace(level->_checkHasRustZone, M::Rust, M::Empty), 0);
    EXPECT_TRUE(level->CheckLoseCondition());
    EXPECT_FALSE(Poll(*level));  // the lose test comes first
    // Rust outside the rectangle does not save the town.
    Put(level->_checkHasRustZone.xMin - 1, 45, M::Rust);
    // The cell one column left of the zone is ignored, so the level stays lost.
    EXPECT_TRUE(level->CheckLoseCondition());
    Put(level->_checkHasRustZone.xMin, 45, M::Rust);
    // A single rust cell on the zone's first column lifts the loss again: the answer is worked out
    // afresh on each call and not remembered.
    EXPECT_FALSE(level->CheckLoseCondition());
}

TEST_F(LaterLevels, NukeLevelLooksForTheNukeOnlyInTheMiddleColumns) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    Replace(WholeWorld(), M::Nuke, M::Empty);
    // Columns 49 and 150 are the nearest ones outside the range, so a nuke in both must not hold
    // up the win.
    Put(49, 150, M::Nuke);
    Put(150, 150, M::Nuke);
    EXPECT_TRUE(Poll(*level));
    // First column of the range, in the top row.
    Put(50, PixelWorld::height - 1, M::Nuke);
    EXPECT_FALSE(Poll(*level));
    // Clears column 50 only, as 51 is excluded; the nukes at 49 and 150 stay and still do not
    // count.
    Replace({50, 0, 51, PixelWorld::height}, M::Nuke, M::Empty);
    // Last column of the range, in the bottom row. Together with the cell above, it shows that the
    // full height is searched.
    Put(149, 0, M::Nuke);
    EXPECT_FALSE(Poll(*level));
}

TEST_F(LaterLevels, NukeHintLimitsDrawingUntilMoreThanAFifthOfTheZoneIsWood) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    const PixelRect zone = level->_guideDrawZone;
    const int width = zone.xMax - zone.xMin;
    // Integer division rounds down: a zone of 7 by 3 has 21 cells and would need 4.
    EXPECT_EQ(level->RequiredWood(), (zone.yMax - zone.yMin) * width / 5);
    // The zone's lowest corner may be drawn on, the column before it may not.
    EXPECT_TRUE(world->DrawZoneValid(zone.xMin, zone.yMin));
    EXPECT_FALSE(world->DrawZoneValid(zone.xMin - 1, zone.yMin));
    EXPECT_FALSE(world->DrawZoneValid(10, 150));
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    auto* view = Guide<Tutorials::RectangleDrawZoneView>(*level);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(view, nullptr);

    // Exactly the required amount is not yet above it.
    const int need = level->RequiredWood();
    // The count goes up in the inner loop's step, after each Put, and both loops test it, so
    // exactly need cells are filled, row by row from yMin.
    int placed = 0;
    for (int y = zone.yMin; y < zone.yMax && placed < need; ++y)
        for (int x = zone.xMin; x < zone.xMax && placed < need; ++x, ++placed) Put(x, y, M::Wood);
    // Longer than the wait after the extra cell below, so the hint had time to end here and did
    // not.
    Run(0.5f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    EXPECT_FALSE(world->DrawZoneValid(10, 150));

    // A fifth of the zone never reaches its last cell, so this one is new and brings the wood to
    // need + 1.
    Put(zone.xMax - 1, zone.yMax - 1, M::Wood);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
    EXPECT_FALSE(view->gameObject().activeSelf());
    // The same point was refused above; ending the hint lifts the drawing limit.
    EXPECT_TRUE(world->DrawZoneValid(10, 150));
    // The default is false, so a key that was never stored fails the check.
    EXPECT_TRUE(store->Load<bool>("Tessark.Puzzles.Level10_tut", false));
}

TEST_F(LaterLevels, NukeLevelLeftDuringItsHintGivesTheWorldItsWholeCanvasBack) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    Run(0.3f);
    // Makes sure that the limit is really in force; otherwise the check after Dispose would pass
    // without proving anything.
    ASSERT_FALSE(world->DrawZoneValid(10, 150));
    // The limit is held by the world, not the level, so it would outlast the level if Dispose did
    // not lift it.
    level->Dispose();
    EXPECT_TRUE(world->DrawZoneValid(10, 150));
}

// ---- Level 11: nukes on the camp ------------------------------------------------------

TEST_F(LaterLevels, CampLevelIsOpenWhileAnyOfItsThreeMaterialsIsThere) {
    // Each pass keeps one of the three materials, so a level that overlooked any of them would
    // fail in that pass.
    for (M kept : {M::Wood, M::Plant, M::Iron}) {
        SCOPED_TRACE(MatId(kept));
        auto* level = Start<Level11>(11);
        ASSERT_NE(level, nullptr);
        const PixelRect zone = level->_checkEmptyZone;
        for (M m : {M::Wood, M::Plant, M::Iron}) Replace(zone, m, M::Empty);
        EXPECT_TRUE(Poll(*level));
        // One cell in the zone's last corner is enough to hold the level open.
        Put(zone.xMax - 1, zone.yMax - 1, kept);
        EXPECT_FALSE(Poll(*level));
        Put(zone.xMax - 1, zone.yMax - 1, M::Sand);
        EXPECT_TRUE(Poll(*level));
        Put(zone.xMax, zone.yMax - 1, kept);  // just outside
        EXPECT_TRUE(Poll(*level));
        // Clears this level away before the next pass starts another one on the same fixture.
        level->Dispose();
        Engine::Destroy(&level->gameObject());
        Frame();
    }
}

TEST_F(LaterLevels, CampHintTapsThreeTimesUntilMoreThanTwoCellsAreDrawn) {
    auto* level = Start<Level11>(11);
    ASSERT_NE(level, nullptr);
    Frame();
    // The three guides are collected while the hint runs and the pointers reused after it, when
    // the guides are inactive.
    auto guides = level->gameObject().GetComponentsInChildren<Tutorials::HandPointingGuide>(true);
    ASSERT_EQ(guides.size(), 3u);
    // Two cells are not more than two, so the taps go on; the single sand cell below makes it
    // three and ends them.
    world->onSpawnElement.Invoke(MatId(M::Nuke), 2);
    Run(0.5f);
    for (auto* g : guides) EXPECT_TRUE(g->gameObject().activeSelf());
    world->onSpawnElement.Invoke(MatId(M::Sand), 1);  // any material counts
    EXPECT_EQ(level->SpawnCount(), 3);
    Run(0.3f);
    for (auto* g : guides) EXPECT_FALSE(g->gameObject().activeSelf());
    EXPECT_TRUE(store->Load<bool>("Tessark.Puzzles.Level11_tut", false));
}

TEST_F(LaterLevels, CampLevelStopsCountingOnceDisposed) {
    auto* level = Start<Level11>(11);
    ASSERT_NE(level, nullptr);
    world->onSpawnElement.Invoke(MatId(M::Nuke), 5);
    level->Dispose();
    world->onSpawnElement.Invoke(MatId(M::Nuke), 5);
    // Were the level still listening after Dispose, this would read 10. The object is not
    // destroyed, so its counter can still be read.
    EXPECT_EQ(level->SpawnCount(), 5);
}

// ---- Level 12: the salt pan -----------------------------------------------------------

TEST_F(LaterLevels, SaltPanHintPicksEachSpoutAndTapsWhereItBelongs) {
    auto* level = Start<Level12>(12);
    ASSERT_NE(level, nullptr);
    // The goal is read from the widget and not written out, so the test survives a change of the
    // amount.
    EXPECT_EQ(level->_saltRequireArea->_amountText->text, "0/" + std::to_string(level->_saltRequireArea->_requireAmount));
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    // A spout's palette item is looked up by 1000 plus the id of the element it emits; plain
    // elements use their id as it is.
    palette->Item(1000 + MatId(M::Fire))->SimulateClick();
    Run(0.1f);
    auto* guide = Guide<Tutorials::HandPointingGuide>(*level);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    // One fire cell in the area's corner counts as a placed spout and hides the guide.
    Put(level->_fireCheckArea.xMin, level->_fireCheckArea.yMin, M::Fire);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(1000 + MatId(M::SaltWater))->SimulateClick();
    Run(0.1f);
    // The same guide object is used for both steps, so it has to come back after the second pick.
    EXPECT_TRUE(guide->gameObject().activeSelf());
    // The other end of the area's rows: yMax is excluded, so yMax - 1 is the last row inside.
    Put(level->_waterCheckArea.xMin, level->_waterCheckArea.yMax - 1, M::SaltWater);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

// ---- Level 13: the fire pits ----------------------------------------------------------

TEST_F(LaterLevels, FirePitLevelTurnsEverySpoutToFireAndCannotBeWonAtItsFirstPoll) {
    auto* level = Start<Level13>(13);
    ASSERT_NE(level, nullptr);
    const int spouts = Spouts();
    // With no spouts at all, the comparison below would hold as 0 == 0.
    ASSERT_GT(spouts, 0);
    EXPECT_EQ(SpoutsEmitting(M::Fire), spouts);
    EXPECT_EQ(Count(level->_checkFireZone, M::Fire), 0);  // the still world has not burned yet
    // No fire burns in the zone, so only the count of polls holds the win back: refused at one,
    // granted at two.
    EXPECT_FALSE(Poll(*level));
    EXPECT_TRUE(Poll(*level));
    EXPECT_EQ(level->TimeCount(), 2);
}

TEST_F(LaterLevels, FirePitHintTapsUntilSandReachesThePits) {
    auto* level = Start<Level13>(13);
    ASSERT_NE(level, nullptr);
    Frame();
    auto* guide = Guide<Tutorials::HandPointingGuide>(*level);
    ASSERT_NE(guide, nullptr);
    // The guide must still be there after a second without sand, so its end below is due to the
    // sand and not to time.
    Run(1.0f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    // A single sand cell on the zone's edge is enough.
    Put(level->_checkFireZone.xMin, level->_checkFireZone.yMax - 1, M::Sand);
    Run(0.6f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

// ---- Level 14: three glasses ----------------------------------------------------------

TEST_F(LaterLevels, GlassesLevelNeedsAllThreeAndHasNoHint) {
    auto* level = Start<Level14>(14);
    ASSERT_NE(level, nullptr);
    // Sand and oil are filled correctly, so the refused win can only come from the third glass.
    FillWidget(*this, level->_sandRequireCheck, M::Sand);
    FillWidget(*this, level->_oilRequireCheck, M::Oil);
    FillWidget(*this, level->_waterRequireCheck, M::Sand);  // the wrong material
    Frame();
    EXPECT_FALSE(Poll(*level));
    EXPECT_EQ(level->gameObject().GetComponentsInChildren<Tutorials::HandGuide>(true).size(), 0u);
    EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level14_tut"));
}

// ---- Level 15: dirt, then saplings ----------------------------------------------------

TEST_F(LaterLevels, DirtBedLevelCountsSaplingsDrawnEarlyButNeedsTheDirtAndFivePolls) {
    auto* level = Start<Level15>(15);
    ASSERT_NE(level, nullptr);
    GameObject& counter = level->_elementCountArea->gameObject();
    GameObject& dirt = level->_dirtRequireCheck->gameObject();
    // The level starts with the dirt widget shown and the sapling counter hidden, and swaps them
    // once the dirt is in.
    EXPECT_FALSE(counter.activeSelf());
    EXPECT_TRUE(dirt.activeSelf());

    world->onSpawnElement.Invoke(MatId(M::Sapling), 1500);
    world->onSpawnElement.Invoke(MatId(M::Dirt), 900);  // only saplings count
    world->onSpawnElement.Invoke(MatId(M::Sapling), 500);
    // 1500 + 500 saplings; the 900 dirt cells in between are left out.
    EXPECT_EQ(level->TotalSapling(), 2000);
    EXPECT_EQ(level->_elementCountArea->_amountText->text, "2000/2000");
    // The world runs here, so the missing dirt is what keeps the timer at 0 and not the pause.
    world->SetPaused(false);
    // Eight polls are more than the five a win takes.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(level->CheckWinCondition(Buffer()));  // no dirt yet
    EXPECT_EQ(level->Timer(), 0);

    // Stopped while the bed is filled, so that the cells do not move before the widget counts
    // them.
    world->SetPaused(true);
    FillWidget(*this, level->_dirtRequireCheck, M::Dirt);
    Frame();  // the widget counts
    Frame();  // the level swaps the widgets
    EXPECT_FALSE(dirt.activeSelf());
    EXPECT_TRUE(counter.activeSelf());
    // The frozen dirt widget stays satisfied when the dirt goes.
    Replace(level->_dirtRequireCheck->_area, M::Dirt, M::Empty);
    Frame();
    // Otherwise saplings that use up the dirt could undo the first half of the goal.
    EXPECT_TRUE(level->_dirtRequireCheck->HasEnoughElement());

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Poll(*level));  // paused: not counted
    world->SetPaused(false);
    // The paused polls added nothing: four running ones are still refused and the fifth wins.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Poll(*level));
    EXPECT_TRUE(Poll(*level));
    EXPECT_EQ(level->Timer(), 5);
}

TEST_F(LaterLevels, DirtBedHintStrokesForDirtThenForSaplings) {
    auto* level = Start<Level15>(15);
    ASSERT_NE(level, nullptr);
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(MatId(M::Dirt))->SimulateClick();
    Run(0.1f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    ASSERT_NE(guide, nullptr);
    Run(1.0f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    // Filling the widget's area is what ends the dirt strokes; the guide is then free for the
    // saplings.
    FillWidget(*this, level->_dirtRequireCheck, M::Dirt);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(MatId(M::Sapling))->SimulateClick();
    Run(0.1f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    // With the 0.1 seconds after the pick this makes 3.6, still short of four; the next run brings
    // it to 4.2.
    Run(3.5f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    Run(0.6f);  // four seconds in all
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

TEST_F(LaterLevels, DirtBedLevelStopsCountingOnceDisposed) {
    auto* level = Start<Level15>(15);
    ASSERT_NE(level, nullptr);
    world->onSpawnElement.Invoke(MatId(M::Sapling), 7);
    level->Dispose();
    world->onSpawnElement.Invoke(MatId(M::Sapling), 7);
    EXPECT_EQ(level->TotalSapling(), 7);
}

// ---- Levels 16 and 17: only the eraser ------------------------------------------------

TEST_F(LaterLevels, EraserLevelsStartWithTheEraserAndNoElement) {
    for (int index : {16, 17}) {
        SCOPED_TRACE(index);
        int erased = 0;
        // The button's own listeners are swapped for a counter, so a press by the level shows up
        // as erased == 1. The counter belongs to this pass, and the next pass removes its listener
        // before starting a level.
        palette->erase.button()->onClick.RemoveAllListeners();
        palette->erase.button()->onClick.AddListener([&] { ++erased; });
        // Offers pile up on the shared palette, so the list is emptied to expect exactly one per
        // pass.
        palette->offered.clear();
        LevelController* level = Start(index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(erased, 1);
        EXPECT_FALSE(palette->erase.locked);
        ASSERT_EQ(palette->offered.size(), 1u);
        EXPECT_TRUE(palette->offered[0].empty());
        EXPECT_TRUE(palette->selected.empty());
        EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level" + std::to_string(index) + "_tut"));
        level->Dispose();
        Engine::Destroy(&level->gameObject());
        Frame();
    }
}

TEST_F(LaterLevels, BasinsLevelNeedsBothBasins) {
    auto* level = Start<Level16>(16);
    ASSERT_NE(level, nullptr);
    FillWidget(*this, level->_waterRequireCheck1, M::Water);
    Frame();
    // One full basin is not enough.
    EXPECT_FALSE(Poll(*level));
    FillWidget(*this, level->_waterRequireCheck2, M::Water);
    Frame();
    EXPECT_TRUE(Poll(*level));
}

TEST_F(LaterLevels, SteamLevelTurnsEverySpoutToSteam) {
    auto* level = Start<Level17>(17);
    ASSERT_NE(level, nullptr);
    // The same comparison as for the fire pits: all spout cells against those set to steam.
    const int spouts = Spouts();
    ASSERT_GT(spouts, 0);
    EXPECT_EQ(SpoutsEmitting(M::Steam), spouts);
    // Running, the vents fill their cave with steam.
    world->SetPaused(false);
    Run(1.0f, 1.f / 60);
    EXPECT_GT(Count(WholeWorld(), M::Steam), 0);
    // Steam somewhere in the world does not win; the level has a required area of its own.
    EXPECT_FALSE(Poll(*level));
}

// ---- Levels 18 and 19: hints shown once whatever the force value -----------------------

TEST_F(LaterLevels, RootAndRainHintsShowOnceEvenWhenForced) {
    for (int index : {18, 19}) {
        SCOPED_TRACE(index);
        const std::string key = "Tessark.Puzzles.Level" + std::to_string(index) + "_tut";
        const M pick = index == 18 ? M::Root : M::RainCloud;
        Engine::UI::ScrollRect* scroll = palette->CurrentScrollView();

        // First play: the hint guides to the item, holding the palette's page still.
        LevelController* level = Start(index);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(store->Load<bool>(key, false));
        palette->openBtn()->SimulateClick();
        Run(0.1f);
        // While the hint waits for the pick, the scroll view is disabled so that the item cannot
        // be scrolled away.
        EXPECT_FALSE(scroll->enabled());
        palette->Item(MatId(pick))->SimulateClick();
        Run(0.1f);
        EXPECT_TRUE(scroll->enabled());
        level->Dispose();
        Engine::Destroy(&level->gameObject());
        Frame();

        // A second play with the flag set and the hint forced starts no hint.
        level = Make(index);
        ASSERT_NE(level, nullptr);
        level->_forceShowTutorial = true;
        ASSERT_TRUE(level->CreateMap(*world));
        palette->openBtn()->SimulateClick();
        Run(0.1f);
        // A running hint would have disabled the scroll view at this point, as in the first play.
        EXPECT_TRUE(scroll->enabled());
        level->Dispose();
        Engine::Destroy(&level->gameObject());
        Frame();
    }
}

TEST_F(LaterLevels, RainHintStrokesOverTheSkyUntilThePlayerDrags) {
    auto* level = Start<Level19>(19);
    ASSERT_NE(level, nullptr);
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(MatId(M::RainCloud))->SimulateClick();
    Run(0.1f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    auto* zone = Guide<Tutorials::RectangleDrawZoneView>(*level);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(zone, nullptr);
    Run(1.0f);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    EXPECT_TRUE(zone->gameObject().activeSelf());
    // The press needs an element to draw with before it can start a drag.
    world->SetElementCreate(MatId(M::RainCloud));
    Engine::Input::PointerDown({135, 240});
    loop->Step(1.f / 60);  // the press is seen in this frame
    ASSERT_TRUE(world->IsDragging());
    // The guide and the zone vanish in the very step in which the drag begins, with no further
    // run.
    EXPECT_FALSE(guide->gameObject().activeSelf());
    EXPECT_FALSE(zone->gameObject().activeSelf());
}

// ---- All twenty ---------------------------------------------------------------------------

TEST_F(LaterLevels, AllTwentyLevelsLoadAndBuildTheirWorlds) {
    for (int index = 0; index < 20; ++index) {
        SCOPED_TRACE(index);
        // Emptied first, so the cells counted below come from this level and not from the one
        // before.
        world->ClearAll();
        LevelController* level = Make(index);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->LevelIndex(), index);
        EXPECT_EQ(level->ClassName(), "Level" + std::to_string(index));
        ASSERT_TRUE(level->CreateMap(*world));
        int cells = 0;
        for (const auto& p : Buffer())
            if (p.hasValue) ++cells;
        EXPECT_GT(cells, 0);
        level->Dispose();
        Engine::Destroy(&level->gameObject());
        Frame();
    }
}

}  // namespace
