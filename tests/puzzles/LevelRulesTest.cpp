// What each of the first ten levels sets up and how its hint ends: palettes, tools,
// spouts, the still meadow of level 9 and the polls of the stove level.
#include "LevelFixture.h"
#include "puzzles/Levels/Level0.h"
#include "puzzles/Levels/Level1.h"
#include "puzzles/Levels/Level2.h"
#include "puzzles/Levels/Level3.h"
#include "puzzles/Levels/Level4.h"
#include "puzzles/Levels/Level5.h"
#include "puzzles/Levels/Level6.h"
#include "puzzles/Levels/Level7.h"
#include "puzzles/Levels/Level8.h"
#include "puzzles/Levels/Level9.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

// Palette lists, cells and spawn events carry materials as plain ints, so the enum is converted
// once here and the tables compare like with like.
int MatId(M m) { return static_cast<int>(m); }

// The true argument makes the search include inactive children, so a hint that is already hidden
// is still found. The result is null when the level has no such guide, so callers assert on it
// before use.
template <class T>
T* Guide(const LevelController& level) {
    return level.gameObject().GetComponentInChildren<T>(true);
}

// One row of the palette table: the ids the level offers in a single call, and the ids it then
// selects. Both are compared as vectors, so their order counts too.
struct PaletteCase {
    int index;
    std::vector<int> offered;
    std::vector<int> selected;
};

// Two rows differ from the simple pattern of one element offered and selected. Level 6 offers two
// and selects none, because it starts on the eraser; level 7 offers two and selects the second.
const PaletteCase kPalettes[] = {
    {0, {MatId(M::Tinder)}, {MatId(M::Tinder)}},       {1, {MatId(M::Fire)}, {MatId(M::Fire)}},
    {2, {MatId(M::Plant)}, {MatId(M::Plant)}},         {3, {MatId(M::Water)}, {MatId(M::Water)}},
    {4, {MatId(M::Fire)}, {MatId(M::Fire)}},           {5, {MatId(M::Fire)}, {MatId(M::Fire)}},
    {6, {MatId(M::Blackhole), MatId(M::Sand)}, {}},    {7, {MatId(M::Blackhole), MatId(M::Water)}, {MatId(M::Water)}},
    {8, {MatId(M::Rock)}, {MatId(M::Rock)}},           {9, {MatId(M::Sapling)}, {MatId(M::Sapling)}},
};

struct LevelPalette : LevelFixture, ::testing::WithParamInterface<PaletteCase> {};

TEST_P(LevelPalette, OffersItsElementsAndSelectsOne) {
    const PaletteCase& c = GetParam();
    ASSERT_NE(Start(c.index), nullptr);
    // Exactly one restriction call is expected during the start. The assert also guards the index
    // 0 read on the next line.
    ASSERT_EQ(palette->offered.size(), 1u);
    EXPECT_EQ(palette->offered[0], c.offered);
    EXPECT_EQ(palette->selected, c.selected);
}

INSTANTIATE_TEST_SUITE_P(FirstTen, LevelPalette, ::testing::ValuesIn(kPalettes),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             // Failures then read as Level6 rather than a bare row number. The
                             // suffix must stay unique and alphanumeric, which holds while each
                             // index appears once in the table.
                             return "Level" + std::to_string(info.param.index);
                         });

using LevelRules = LevelFixture;

// The hint is given half a second to appear, then one cell of tinder ends it. The end is also
// stored under the level's key; loading with a default of false makes a key that was never written
// fail the test.
TEST_F(LevelRules, TorchLevelHintStrokesUntilTinderIsDrawn) {
    LevelController* level = Start(0);
    ASSERT_NE(level, nullptr);
    Run(0.5f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    Put(60, 150, M::Tinder);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
    EXPECT_TRUE(store->Load<bool>("Tessark.Puzzles.Level0_tut", false));
}

// The hand reacts to tinder alone. Removing all the wood changes the house completely but must not
// hide it, while a single tinder cell does within 0.3 s.
TEST_F(LevelRules, HouseLevelHintTapsOnUntilTinderAppears) {
    auto* level = Start<Level1>(1);
    ASSERT_NE(level, nullptr);
    Run(1);
    auto* guide = Guide<Tutorials::HandPointingGuide>(*level);
    ASSERT_NE(guide, nullptr);
    Replace(WholeWorld(), M::Wood, M::Empty);  // even a burnt house keeps the hand
    Run(1);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    Put(5, 200, M::Tinder);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

TEST_F(LevelRules, CampfireLevelTurnsItsSpoutsToFire) {
    auto* level = Start<Level2>(2);
    ASSERT_NE(level, nullptr);
    // Areas are half-open: xMax and yMax lie just outside. The loops below stop before them, and
    // the last row inside is yMax - 1.
    const PixelRect a = level->_fireSpoutArea;
    int spouts = 0;
    for (int y = a.yMin; y < a.yMax; ++y)
        for (int x = a.xMin; x < a.xMax; ++x)
            if (Cell(x, y).materialId == MatId(M::Spout)) {
                // Counting keeps the loop honest: with no spout in the area none of the inner
                // checks would run, and the test would pass without proving anything.
                ++spouts;
                EXPECT_EQ(Cell(x, y).spoutElement, MatId(M::Fire));
                EXPECT_EQ(Cell(x, y).GetColor().r, world->Factory().Material(MatId(M::Fire)).colors.front().r);
            }
    EXPECT_GT(spouts, 0);
    Run(0.5f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    ASSERT_NE(guide, nullptr);
    // The top left cell of the area, still inside it, shows that fire anywhere up to the border is
    // noticed.
    Put(level->_campfireArea.xMin, level->_campfireArea.yMax - 1, M::Fire);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

TEST_F(LevelRules, GlassLevelHintCirclesUntilWaterIsCounted) {
    auto* level = Start<Level3>(3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->_waterRequireArea->_amountText->text, "0/700");
    Run(0.5f);
    auto* hand = Guide<Tutorials::HandDragCircle>(*level);
    auto* zone = Guide<Tutorials::CircleDrawZoneView>(*level);
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->gameObject().activeSelf());
    // One water cell placed inside the counted area raises the total from 0 to 1. That is far from
    // the 700 needed, yet enough to end the hint: both the hand and the circle must go together.
    const PixelRect a = level->_waterRequireArea->_area;
    Put(a.xMin + 3, a.yMin, M::Water);
    Run(0.3f);
    EXPECT_EQ(level->_waterRequireArea->TotalElement(), 1);
    EXPECT_FALSE(hand->gameObject().activeSelf());
    EXPECT_FALSE(zone->gameObject().activeSelf());
}

// Fire is put exactly on the point the hand taps, so the hint ends by the state of that spot and
// needs no real touch input.
TEST_F(LevelRules, FireBoxLevelHintTapsUntilFireIsInTheBox) {
    auto* level = Start<Level4>(4);
    ASSERT_NE(level, nullptr);
    Run(0.5f);
    auto* guide = Guide<Tutorials::HandPointingGuide>(*level);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    Put(level->_hintBurnPoint.x, level->_hintBurnPoint.y, M::Fire);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

// The check rectangle holds no fire from the outset, so the winning state is already there at the
// first poll. Even so two polls must answer no, and only the third wins.
TEST_F(LevelRules, StoveLevelCannotBeWonBeforeItsThirdPoll) {
    auto* level = Start<Level5>(5);
    ASSERT_NE(level, nullptr);
    // The spouts are emptied first so that they cannot feed the rectangle while the polls are
    // counted.
    Replace(WholeWorld(), M::Spout, M::Empty);
    ASSERT_EQ(Count(level->_fireCheckRect, M::Fire), 0);
    EXPECT_FALSE(Poll(*level));
    EXPECT_FALSE(Poll(*level));
    EXPECT_TRUE(Poll(*level));
}

TEST_F(LevelRules, StoveLevelUnlocksTheEraser) {
    ASSERT_NE(Start(5), nullptr);
    EXPECT_FALSE(palette->erase.locked);
    EXPECT_TRUE(palette->clearAll.locked);
}

TEST_F(LevelRules, BasinLevelStartsWithTheEraserAndNoElement) {
    int erased = 0;
    // The listener has to be in place before the level starts, because the click on the eraser
    // comes from the start itself.
    palette->erase.button()->onClick.AddListener([&] { ++erased; });
    auto* level = Start<Level6>(6);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(erased, 1);
    EXPECT_FALSE(palette->erase.locked);
    EXPECT_TRUE(palette->selected.empty());
    // This level stores its flag under the bare key, without the namespace prefix that level 0
    // uses. Changing the key would make flags already saved unreadable.
    EXPECT_TRUE(store->Load<bool>("Level6_tut", false));
    EXPECT_FALSE(store->KeyExists("Tessark.Puzzles.Level6_tut"));
}

TEST_F(LevelRules, BasinHintEndsWhenThePlayerDrags) {
    auto* level = Start<Level6>(6);
    ASSERT_NE(level, nullptr);
    // The hint follows the player's steps: the palette is opened, then the black hole is picked,
    // and each step gets 0.1 s before the drawing zone is expected to show.
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    palette->Item(MatId(M::Blackhole))->SimulateClick();
    Run(0.1f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    auto* zone = Guide<Tutorials::RectangleDrawZoneView>(*level);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->gameObject().activeSelf());
    world->SetElementCreate(MatId(M::Blackhole));
    Engine::Input::PointerDown({135, 240});
    loop->Step(1.f / 60);  // the press is seen in this frame
    ASSERT_TRUE(world->IsDragging());
    // One frame with a drag is enough. The hint must not wait for material to be drawn.
    EXPECT_FALSE(guide->gameObject().activeSelf());
    EXPECT_FALSE(zone->gameObject().activeSelf());
}

TEST_F(LevelRules, CellarLevelKeepsTheEraserLocked) {
    ASSERT_NE(Start(7), nullptr);
    EXPECT_TRUE(palette->erase.locked);
    EXPECT_GE(palette->erase.lockCalls, 2);
}

// Each widget has its own area and target. Filling only the first must not win while the second,
// at 900, is still short.
TEST_F(LevelRules, PitLevelSetsUpBothWidgets) {
    auto* level = Start<Level8>(8);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->_checkOilRequire1->_amountText->text, "0/700");
    EXPECT_EQ(level->_checkOilRequire2->_amountText->text, "0/900");
    Fill(level->_checkOilRequire1->_area, M::Rock);
    Frame();
    EXPECT_FALSE(Poll(*level));
}

// Drawing is counted from spawn events, not by scanning cells, so it works while the world is
// paused. Winning then takes unpaused polls: here the fourth one after the target is reached.
TEST_F(LevelRules, MeadowLevelCountsWhatIsDrawnWhileTheWorldStandsStill) {
    auto* level = Start<Level9>(9);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(world->IsPaused());
    // The player has to be able to resume the world, so the pause button stays usable although the
    // level starts paused.
    EXPECT_FALSE(hud->pause.locked);
    EXPECT_EQ(level->_elementCountArea->_amountText->text, "0/3000");
    world->onSpawnElement.Invoke(MatId(M::Sapling), 1200);
    world->onSpawnElement.Invoke(MatId(M::Sand), 1800);  // every cell counts, whatever it is
    EXPECT_EQ(level->TotalSpawnSapling(), 3000);
    EXPECT_EQ(level->_elementCountArea->_amountText->text, "3000/3000");
    // Six is more than the four polls a win takes, so this would fail if paused polls counted.
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Poll(*level));  // still paused
    world->SetPaused(false);
    EXPECT_FALSE(Poll(*level));
    EXPECT_FALSE(Poll(*level));
    world->SetPaused(true);
    EXPECT_FALSE(Poll(*level));  // does not count, does not reset
    // Trace of the timer: two running polls give 2, the paused poll leaves it at 2, the third
    // running poll still answers no, and the fourth wins.
    EXPECT_EQ(level->Timer(), 2);
    world->SetPaused(false);
    EXPECT_FALSE(Poll(*level));
    EXPECT_TRUE(Poll(*level));
}

// The object is still alive and readable after Dispose, but it no longer listens: the second batch
// of 10 leaves the total at 10, not 20.
TEST_F(LevelRules, MeadowLevelStopsCountingOnceDisposed) {
    auto* level = Start<Level9>(9);
    ASSERT_NE(level, nullptr);
    world->onSpawnElement.Invoke(MatId(M::Sapling), 10);
    level->Dispose();
    world->onSpawnElement.Invoke(MatId(M::Sapling), 10);
    EXPECT_EQ(level->TotalSpawnSapling(), 10);
}

TEST_F(LevelRules, MeadowHintGivesWayToThePauseButtonAfterFifteenSeconds) {
    auto* level = Start<Level9>(9);
    ASSERT_NE(level, nullptr);
    Run(0.5f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    ASSERT_NE(guide, nullptr);
    // 0.5 s and 14 s make 14.5 s, just short of the limit; one more second gives 15.5 s, just past
    // it.
    Run(14);
    EXPECT_TRUE(guide->gameObject().activeSelf());
    Run(1);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

TEST_F(LevelRules, MeadowHintEndsOnceEnoughIsDrawn) {
    auto* level = Start<Level9>(9);
    ASSERT_NE(level, nullptr);
    Run(0.5f);
    auto* guide = Guide<Tutorials::HandGuide>(*level);
    ASSERT_NE(guide, nullptr);
    // The whole target arrives in one event, so the hint ends by the amount drawn, long before its
    // time limit.
    world->onSpawnElement.Invoke(MatId(M::Sapling), 3000);
    Run(0.3f);
    EXPECT_FALSE(guide->gameObject().activeSelf());
}

}  // namespace
