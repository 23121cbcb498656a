// Every one of the first ten levels, built from its shipped template and world: its win
// test fails on the fresh world and succeeds on a world solved by hand.
#include <functional>

#include "LevelFixture.h"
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

struct Case {
    int index;
    // Turns the fresh world into a solved one.
    std::function<void(LevelFixture&, LevelController&)> solve;
    // Seconds the world runs before the fresh polls (spouts need steps to burn).
    float runFresh = 0;
};

PixelRect WinRect(const Level1& l) { return {l.minXCheck, l.minYCheck, l.maxXCheck, l.maxYCheck}; }

const Case kCases[] = {
    {0, [](LevelFixture& f, LevelController&) { EXPECT_GT(f.Replace({88, 0, 152, 400}, M::Wood, M::Ash), 0); }},
    {1, [](LevelFixture& f, LevelController& l) {
         EXPECT_GT(f.Replace(WinRect(dynamic_cast<Level1&>(l)), M::Wood, M::Charcoal), 0);
     }},
    {2, [](LevelFixture& f, LevelController& l) {
         EXPECT_GT(f.Replace(dynamic_cast<Level2&>(l)._campfireArea, M::Wood, M::Empty), 0);
     }},
    {3, [](LevelFixture& f, LevelController& l) {
         ElementRequireArea* w = dynamic_cast<Level3&>(l)._waterRequireArea;
         f.Fill(w->_area, M::Water);
         f.Frame();
     }},
    {4, [](LevelFixture& f, LevelController& l) {
         ElementRequireArea* w = dynamic_cast<Level4&>(l)._elementRequireArea;
         PixelRect r = w->_area;
         r.yMin = r.yMax - 20;  // a layer of fire under the lid
         f.Fill(r, M::Fire);
         f.Frame();
     }},
    {5, [](LevelFixture& f, LevelController& l) {
         auto& level = dynamic_cast<Level5&>(l);
         EXPECT_GT(f.Replace(level._clearRect, M::Spout, M::Empty), 0);
         f.Replace(level._fireCheckRect, M::Fire, M::Empty);
     },
     1.0f},
    {6, [](LevelFixture& f, LevelController& l) {
         EXPECT_GT(f.Replace(dynamic_cast<Level6&>(l)._checkWaterRect, M::Water, M::Empty), 0);
     }},
    {7, [](LevelFixture& f, LevelController& l) {
         EXPECT_GT(f.Replace(dynamic_cast<Level7&>(l)._checkNoWaterZone, M::Water, M::Empty), 0);
     }},
    {8, [](LevelFixture& f, LevelController& l) {
         auto& level = dynamic_cast<Level8&>(l);
         f.Fill(level._checkOilRequire1->_area, M::Rock);
         f.Fill(level._checkOilRequire2->_area, M::Rock);
         f.Frame();
     }},
    {9, [](LevelFixture& f, LevelController&) {
         f.world->onSpawnElement.Invoke(static_cast<int>(M::Sapling), 3000);
         f.world->SetPaused(false);
     }},
};

struct LevelWin : LevelFixture, ::testing::WithParamInterface<Case> {};

TEST_P(LevelWin, FreshWorldIsNotWonAndTheSolvedOneIs) {
    const Case& c = GetParam();
    LevelController* level = Start(c.index);
    ASSERT_NE(level, nullptr);
    Frame();
    if (c.runFresh > 0) {
        world->SetPaused(false);
        Run(c.runFresh, 1.f / 60);
        world->SetPaused(true);
    }
    for (int poll = 0; poll < 5; ++poll) EXPECT_FALSE(Poll(*level)) << "level " << c.index << " poll " << poll;
    c.solve(*this, *level);
    bool won = false;
    for (int poll = 0; poll < 4 && !won; ++poll) won = Poll(*level);
    EXPECT_TRUE(won) << "level " << c.index;
}

INSTANTIATE_TEST_SUITE_P(FirstTen, LevelWin, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.index);
                         });

// With the spouts burning, the stove level is not won even from its third poll on.
TEST_F(LevelFixture, StoveWithBurningSpoutsStaysUnwon) {
    auto* level = Start<Level5>(5);
    ASSERT_NE(level, nullptr);
    world->SetPaused(false);
    Run(1.0f, 1.f / 60);
    EXPECT_GT(Count(level->_fireCheckRect, M::Fire), 0);
    for (int poll = 0; poll < 4; ++poll) EXPECT_FALSE(Poll(*level));
    EXPECT_EQ(level->Timer(), 4);
}

// Level 0 looks only at the columns 88 to 151: wood on either side does not keep it open.
TEST_F(LevelFixture, FirstLevelIgnoresWoodOutsideItsColumns) {
    LevelController* level = Start(0);
    ASSERT_NE(level, nullptr);
    Replace({88, 0, 152, PixelWorld::height}, M::Wood, M::Empty);
    Fill({0, 200, 88, 202}, M::Wood);
    Fill({152, 200, 192, 202}, M::Wood);
    EXPECT_TRUE(Poll(*level));
    Put(88, 201, M::Wood);
    EXPECT_FALSE(Poll(*level));
    Replace({88, 0, 152, PixelWorld::height}, M::Wood, M::Empty);
    Put(151, 0, M::Wood);
    EXPECT_FALSE(Poll(*level));
}

}  // namespace
