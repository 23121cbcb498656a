// The last ten levels played as a player plays them (LevelPlay.h): the moves of each row,
// made with the level's own palette on the running world, win it by the deadline (or, for
// the nuke level, lose it); doing nothing for a minute wins none of them.
#include "LevelPlay.h"

using namespace LevelTest;

namespace {

using O = Outcome;

const std::vector<PlayCase> kCases = {
    // 10: a wooden roof drawn under the nuke while the world stands still, then play.
    {10, "WoodenRoofThenPlay",
     {Brush(4), Stroke({{72, 152}, {128, 152}, {128, 157}, {72, 157}}), PauseButton()}, O::Won, 30, {1, 2},
     {M::Nuke, M::Rust, M::Wood}},
    {10, "PlayWithoutARoof", {PauseButton()}, O::Lost, 30, {1, 2}, {M::Nuke, M::Rust}},
    Idle(10),
    // 11: three nukes over the camp, then more over what is left of the iron bell.
    {11, "Nukes",
     {Tap({76, 100}), Tap({96, 100}), Tap({116, 100}), Wait(2), TapOverLeft(M::Iron, 20), Wait(2),
      TapOverLeft(M::Iron, 20), Wait(2), TapOverLeft(M::Iron, 20)},
     O::Won, 30, {1, 2},
     {M::Wood, M::Plant, M::Iron, M::Nuke}},
    Idle(11),
    // 12: a fire spout under the pan and a salt-water spout over it.
    {12, "BoilSaltWater", {PickSpout(M::Fire), Tap({96, 41}), PickSpout(M::SaltWater), Tap({96, 120})}, O::Won, 90,
     {1, 2}, {M::Salt, M::SaltWater, M::Fire}},
    Idle(12),
    // 13: the fire pits buried under sand.
    {13, "BuryThePits",
     {Pick(M::Sand), Brush(6), Stroke({{40, 50}, {56, 50}}, 1), Stroke({{88, 50}, {104, 50}}, 1),
      Stroke({{136, 50}, {152, 50}}, 1)},
     O::Won, 30, {1, 2}, {M::Fire, M::Sand}},
    {13, "SandSpoutsOverThePits", {Tap({48, 70}), Tap({96, 70}), Tap({144, 70})}, O::Won, 40, {1, 2}, {M::Fire, M::Sand}},
    Idle(13),
    // 14: sand, oil and water poured into their glasses.
    {14, "FillTheGlasses",
     {Brush(6), Tap({42, 100}, 3), Pick(M::Oil), Tap({96, 100}, 3), Pick(M::Water), Tap({150, 100}, 3)}, O::Won, 40,
     {1, 2}, {M::Sand, M::Oil, M::Water}},
    Idle(14),
    // 15: the planter filled with dirt, then saplings planted.
    {15, "DirtThenSaplings",
     {Pick(M::Dirt), Brush(6), Stroke({{38, 40}, {154, 40}, {154, 48}, {38, 48}, {38, 56}, {154, 56}}),
      Pick(M::Sapling), Stroke({{38, 70}, {154, 70}, {154, 78}, {38, 78}})},
     O::Won, 40, {1, 2}, {M::Dirt, M::Sapling}},
    Idle(15),
    // 16: the reservoir's floor erased.
    {16, "EraseTheReservoirFloor", {Brush(3), Stroke({{67, 148}, {125, 148}})}, O::Won, 60, {1, 2}, {M::Water}},
    Idle(16),
    // 17: a chimney dug from the cave to the dome.
    {17, "DigAChimney", {Brush(3), Stroke({{96, 38}, {96, 52}})}, O::Won, 60, {1, 2}, {M::Steam}},
    Idle(17),
    // 18: roots set in the hollow.
    {18, "Roots", {Pick(M::Root), Brush(6), Stroke({{64, 30}, {128, 30}, {128, 40}, {64, 40}})}, O::Won, 20, {1, 2},
     {M::Root}},
    Idle(18),
    // 19: rain clouds over the pond.
    {19, "RainClouds", {Pick(M::RainCloud), Brush(6), Stroke({{56, 180}, {136, 180}, {136, 190}, {56, 190}})}, O::Won,
     90, {1, 2}, {M::Water, M::RainCloud}},
    Idle(19),
};

struct LaterLevels : LevelPlay {};

TEST_P(LaterLevels, PlayedAsThePlayerPlays) { PlayRow(); }

INSTANTIATE_TEST_SUITE_P(Play, LaterLevels, ::testing::ValuesIn(Runs(kCases)), RunName);

}  // namespace
