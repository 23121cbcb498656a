// The shipped layouts of the last levels played on the running simulation: the moves a
// player would make, written straight into the world, solve them, and doing nothing (or
// the wrong thing) does not.
#include "LevelFixture.h"
#include "puzzles/Levels/Level10.h"
#include "puzzles/Levels/Level11.h"
#include "puzzles/Levels/Level12.h"
#include "puzzles/Levels/Level13.h"
#include "puzzles/Levels/Level14.h"
#include "puzzles/Levels/Level16.h"
#include "puzzles/Levels/Level17.h"
#include "puzzles/Levels/Level18.h"
#include "puzzles/Levels/Level19.h"
#include "world/Brushes/ShapeFactory.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

struct LaterLevelPlay : LevelFixture {
    Brushes::ShapeFactory shapes;
    void SetUp() override {
        LevelFixture::SetUp();
        shapes.LoadPictures(TESSARK_CONTENT_DIR);
        shapes.Construct();
        world->Construct({nullptr, nullptr, &worldHud, nullptr, nullptr, nullptr, &shapes});
    }
    void Spout(PixelRect r, M emitted) {
        Fill(r, M::Spout);
        for (int y = r.yMin; y < r.yMax; ++y)
            for (int x = r.xMin; x < r.xMax; ++x) Cell(x, y).spoutElement = static_cast<int16_t>(emitted);
    }
    // Runs the world, polling once a second as the game flow does: 1 won, -1 lost, 0 open.
    int Play(LevelController& level, int seconds) {
        world->SetPaused(false);
        for (int t = 0; t < seconds; ++t) {
            Run(1, 1.f / 60);
            if (level.CheckLoseCondition()) return -1;
            if (level.CheckWinCondition(Buffer())) return 1;
        }
        return 0;
    }
};

TEST_F(LaterLevelPlay, NukeLevelWonBehindAWoodenRoofAndLostWithout) {
    auto* level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    Fill(level->_guideDrawZone, M::Wood);
    EXPECT_EQ(Play(*level, 10), 1) << "rust " << Count(level->_checkHasRustZone, M::Rust);
    level->Dispose();
    Engine::Destroy(&level->gameObject());
    Frame();

    level = Start<Level10>(10);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 10), -1) << "rust " << Count(level->_checkHasRustZone, M::Rust);
}

TEST_F(LaterLevelPlay, CampLevelClearedByNukes) {
    auto* level = Start<Level11>(11);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 3), 0);
    for (int x : {64, 80, 96, 112, 128}) world->SpawnNuke({x, 100});
    EXPECT_EQ(Play(*level, 10), 1) << "wood " << Count(level->_checkEmptyZone, M::Wood) << " plant "
                                   << Count(level->_checkEmptyZone, M::Plant) << " iron "
                                   << Count(level->_checkEmptyZone, M::Iron);
}

TEST_F(LaterLevelPlay, SaltPanFilledByBoilingSaltWater) {
    auto* level = Start<Level12>(12);
    ASSERT_NE(level, nullptr);
    Spout({92, 118, 100, 120}, M::SaltWater);
    EXPECT_EQ(Play(*level, 10), 0) << "cold salt water leaves no salt";
    Spout({80, 40, 112, 42}, M::Fire);
    EXPECT_EQ(Play(*level, 60), 1) << level->_saltRequireArea->TotalElement();
}

TEST_F(LaterLevelPlay, FirePitsSmotheredWithSand) {
    auto* level = Start<Level13>(13);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 3), 0);
    for (int x0 : {36, 84, 132}) Fill({x0 + 2, 44, x0 + 22, 54}, M::Sand);
    EXPECT_EQ(Play(*level, 10), 1) << Count(level->_checkFireZone, M::Fire);
}

TEST_F(LaterLevelPlay, GlassesHoldWhatIsPouredIntoThem) {
    auto* level = Start<Level14>(14);
    ASSERT_NE(level, nullptr);
    const std::pair<ElementRequireArea*, M> glasses[] = {
        {level->_sandRequireCheck, M::Sand}, {level->_oilRequireCheck, M::Oil}, {level->_waterRequireCheck, M::Water}};
    for (const auto& [widget, material] : glasses) {
        PixelRect r = widget->_area;
        r.yMax = r.yMin + (r.yMax - r.yMin) * 3 / 4;  // poured three quarters full
        Fill(r, material);
    }
    EXPECT_EQ(Play(*level, 10), 1) << level->_sandRequireCheck->TotalElement() << " "
                                   << level->_oilRequireCheck->TotalElement() << " "
                                   << level->_waterRequireCheck->TotalElement();
    // Ten seconds on, nothing has leaked.
    Run(10, 1.f / 60);
    for (const auto& [widget, material] : glasses) EXPECT_TRUE(widget->HasEnoughElement()) << widget->TotalElement();
}

TEST_F(LaterLevelPlay, BasinsFilledOnceTheReservoirFloorIsErased) {
    auto* level = Start<Level16>(16);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 3), 0);
    Replace({66, 146, 126, 150}, M::Rock, M::Empty);
    EXPECT_EQ(Play(*level, 30), 1) << level->_waterRequireCheck1->TotalElement() << " "
                                   << level->_waterRequireCheck2->TotalElement();
}

TEST_F(LaterLevelPlay, SteamDomeFilledThroughADugChimney) {
    auto* level = Start<Level17>(17);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 5), 0) << level->_steamRequireCheck->TotalElement();
    Replace({88, 40, 104, 50}, M::Rock, M::Empty);
    EXPECT_EQ(Play(*level, 20), 1) << level->_steamRequireCheck->TotalElement();
}

TEST_F(LaterLevelPlay, RootsSetInTheHollowHold) {
    auto* level = Start<Level18>(18);
    ASSERT_NE(level, nullptr);
    Fill({80, 30, 112, 56}, M::Root);
    EXPECT_EQ(Play(*level, 10), 1) << level->_rootRequireArea->TotalElement();
}

TEST_F(LaterLevelPlay, PondFilledByRainClouds) {
    auto* level = Start<Level19>(19);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Play(*level, 3), 0);
    Fill({60, 180, 132, 190}, M::RainCloud);
    EXPECT_EQ(Play(*level, 60), 1) << level->_waterRequireArea->TotalElement();
}

}  // namespace
