// The first ten levels played as a player plays them (LevelPlay.h): the moves of each row,
// made with the level's own palette on the running world, win it by the deadline; doing
// nothing for a minute wins none of them.
#include "LevelPlay.h"
#include "puzzles/Levels/Level5.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

using O = Outcome;

const std::vector<PlayCase> kCases = {
    // 0: a trail of tinder from the torch to the cabin.
    {0, "TinderTrail", {Brush(2), Stroke({{29, 61}, {107, 61}})}, O::Won, 60, {1, 2}, {M::Wood, M::Fire}},
    {0, "TinderShortOfTheTorch", {Brush(2), Stroke({{50, 61}, {107, 61}})}, O::Open, 40, {1}, {M::Wood, M::Fire}},
    Idle(0),
    // 1: fire set to the wooden house.
    {1, "FireInTheHouse", {Brush(4), Tap({96, 66}, 1)}, O::Won, 60, {1, 2}, {M::Wood, M::Fire}},
    Idle(1),
    // 2: a plant bridge from the fire spouts to the campfire.
    {2, "PlantBridge", {Brush(2), Stroke({{38, 116}, {156, 70}})}, O::Won, 60, {1, 2}, {M::Wood, M::Plant, M::Fire}},
    {2, "PlantBridgeAfterAWhile", {Wait(20), Brush(2), Stroke({{38, 116}, {156, 70}})}, O::Won, 80, {1},
     {M::Wood, M::Plant, M::Fire}},
    Idle(2),
    // 3: water poured into the glass.
    {3, "PourWater", {Brush(6), Tap({96, 150}, 4)}, O::Won, 40, {1, 2}, {M::Water}},
    Idle(3),
    // 4: fire set on the wooden hatch of the methane box.
    {4, "LightTheHatch", {Brush(3), Tap({96, 125}, 4)}, O::Won, 40, {1, 2}, {M::Fire, M::Methane, M::Wood}},
    {4, "FireOnTheRockLid", {Brush(3), Tap({75, 125}, 4)}, O::Open, 20, {1}, {M::Fire, M::Methane, M::Wood}},
    Idle(4),
    // 5: the stove's burner erased.
    {5, "EraseTheBurner", {EraserButton(), Brush(4), Stroke({{70, 61}, {122, 61}})}, O::Won, 30, {1, 2}, {M::Fire, M::Spout}},
    Idle(5),
    // 6: a black hole along the basin floor.
    {6, "BlackHoleFloor", {Pick(M::Blackhole), Brush(3), Stroke({{48, 52}, {145, 52}})}, O::Won, 40, {1, 2}, {M::Water}},
    Idle(6),
    // 7: a black hole in the cellar under the leak.
    {7, "BlackHoleCellar", {Pick(M::Blackhole), Brush(3), Stroke({{102, 22}, {170, 22}})}, O::Won, 60, {1, 2}, {M::Water}},
    Idle(7),
    // 8: both pits filled with rock.
    {8, "FillThePits",
     {Brush(6), Stroke({{34, 54}, {66, 54}, {66, 62}, {34, 62}, {34, 70}, {66, 70}, {66, 76}, {34, 76}}),
      Stroke({{124, 44}, {156, 44}, {156, 52}, {124, 52}, {124, 60}, {156, 60}, {156, 68}, {124, 68}, {124, 76}, {156, 76}})},
     O::Won, 30, {1, 2}, {M::Rock}},
    Idle(8),
    // 9: saplings drawn while the world stands still, then the world let run.
    {9, "PlantThenPlay",
     {Brush(6), Stroke({{10, 68}, {182, 68}}), Stroke({{182, 82}, {10, 82}}), PauseButton()}, O::Won, 40, {1, 2}, {M::Sapling}},
    {9, "PlantWithoutPlay", {Brush(6), Stroke({{10, 68}, {182, 68}}), Stroke({{182, 82}, {10, 82}})}, O::Open, 20, {1}, {M::Sapling}},
    Idle(9),
};

struct FirstLevels : LevelPlay {};

TEST_P(FirstLevels, PlayedAsThePlayerPlays) { PlayRow(); }

INSTANTIATE_TEST_SUITE_P(Play, FirstLevels, ::testing::ValuesIn(Runs(kCases)), RunName);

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
