/*
 * Tests the automaton at two levels. The grid tests fill a CellularMatrix, advance it with
 * StepFrame and compare pictures, chunk flags or element positions; they are repeatable because
 * the seed and the order of spawns are fixed. The component tests run a frame loop with a small
 * scene, feed it pointer input, and read the result from the matrix, the texture and the camera.
 */
#include "automaton/CellularAutomaton.h"

#include <gtest/gtest.h>

#include "AutomatonTestUtil.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"

using namespace AutomatonTest;
using Tessark::CellularAutomaton;
using Tessark::CellularMatrix;
using Tessark::Elements::Element;
using Tessark::Elements::ElementType;
using Tessark::Engine::Jobs::JobSystem;

namespace {

// Sand and water poured over a few ledges, so that both fall, slide, flow and leave.
void Fill(CellularMatrix& m) {
    // The second ledge is bumpy: columns divisible by 7 sit one cell higher, so x = 112 is at row
    // 61 and x = 113 at row 60.
    for (int x = 20; x < 70; ++x) PlaceSolid(m, x, 40);
    for (int x = 110; x < 180; ++x) PlaceSolid(m, x, 60 + (x % 7 == 0 ? 1 : 0));
    // Blocks of 9 by 11 cells alternate between sand, water and nothing. In row 90, y / 11 is 8,
    // so x = 0 gives 8 % 3 = 2 (empty), x = 9 gives 0 (sand) and x = 18 gives 1 (water).
    for (int y = 90; y < 150; ++y)
        for (int x = 0; x < m.Width(); ++x)
            if ((x / 9 + y / 11) % 3 == 0) m.SpawnElementByMatrix(x, y, ElementType::SAND);
            else if ((x / 9 + y / 11) % 3 == 1) m.SpawnElementByMatrix(x, y, ElementType::WATER);
}

bool ChunkActive(const CellularMatrix& m, int x, int y) { return m.GetChunkAtCoordinates(x, y)->GetShouldStep(); }

}  // namespace

// Both grids have the same seed, fill and requested group count, so the job system is the only
// difference. A null job system makes StepFrame ask for sequential stepping.
TEST(CellularAutomatonTest, ParallelPassesGiveTheSameGridAsSequential) {
    JobSystem workers(4);
    CellularMatrix parallel(192, 160, 1, 2024), sequential(192, 160, 1, 2024);
    Fill(parallel);
    Fill(sequential);
    ASSERT_EQ(Picture(parallel), Picture(sequential));
    for (int frame = 0; frame < 240; ++frame) {
        StepFrame(parallel, 24, &workers);
        StepFrame(sequential, 24, nullptr);
        // With one or two groups no two share a parity, so nothing could run at the same time and
        // equal pictures would prove little.
        ASSERT_GT(parallel.GroupCount(), 2) << "the passes really run groups side by side";
        if (frame % 20 == 19) {
            ASSERT_EQ(Picture(parallel), Picture(sequential)) << "frame " << frame;
        }
    }
    EXPECT_EQ(Picture(parallel), Picture(sequential));
    // Two empty grids would also compare equal, so some sand must still be there at the end.
    EXPECT_GT(Count(parallel, ElementType::SAND), 0);
}

TEST(CellularAutomatonTest, TheSameSeedRepeatsARunAndAnotherSeedDiffers) {
    CellularMatrix a(96, 120, 1, 5), b(96, 120, 1, 5), c(96, 120, 1, 6);
    for (auto* m : {&a, &b, &c}) {
        for (int y = 60; y < 110; ++y)
            for (int x = 10; x < 86; ++x) m->SpawnElementByMatrix(x, y, (x + y) % 2 ? ElementType::SAND : ElementType::WATER);
        SolidRow(*m, 10);
    }
    // The three grids take turns within a frame, so equal pictures for a and b also show that one
    // grid's random draws do not disturb another's.
    for (int frame = 0; frame < 120; ++frame)
        for (auto* m : {&a, &b, &c}) StepFrame(*m, 24, nullptr);
    EXPECT_EQ(Picture(a), Picture(b));
    EXPECT_NE(Picture(a), Picture(c));
}

// The grid has two by two chunks of 32 cells. A chunk's current flag reflects what was reported
// during the frame before, so a change shows up one StepFrame later.
TEST(CellularAutomatonTest, ChunksWakeWhereSomethingMovesAndSleepWhenItStops) {
    CellularMatrix m(64, 64, 1, 3);
    // A cup at the bottom of the left column of chunks holds one grain.
    PlaceSolid(m, 9, 1);
    PlaceSolid(m, 11, 1);
    PlaceSolid(m, 10, 0);
    PlaceSolid(m, 9, 0);
    PlaceSolid(m, 11, 0);
    Element* grain = m.SpawnElementByMatrix(10, 20, ElementType::SAND);

    StepFrame(m, 2, nullptr);  // every chunk starts awake
    EXPECT_TRUE(ChunkActive(m, 40, 40));
    StepFrame(m, 2, nullptr);
    EXPECT_TRUE(ChunkActive(m, 10, 10)) << "the falling grain keeps its chunk awake";
    EXPECT_FALSE(ChunkActive(m, 40, 40));
    EXPECT_FALSE(ChunkActive(m, 40, 10));

    for (int frame = 0; frame < 30; ++frame) StepFrame(m, 2, nullptr);
    EXPECT_EQ(m.GetElement(10, 1), grain) << "lands in the cup";
    for (int cx : {10, 40})
        for (int cy : {10, 40}) EXPECT_FALSE(ChunkActive(m, cx, cy)) << "all quiet: every chunk sleeps";

    // A grain put into a sleeping chunk without a report stays where it is.
    auto* sleeper = m.SpawnElementByMatrix(40, 50, ElementType::SAND);
    // Spawning marks the chunk for the next frame; clearing the mark puts the grain there
    // unnoticed.
    m.GetChunkAtCoordinates(40, 50)->SetShouldStepNextFrame(false);
    StepFrame(m, 2, nullptr);
    EXPECT_EQ(m.GetElement(40, 50), sleeper);
    // Painting next to it wakes the chunk for the next frame.
    m.SpawnElementByMatrix(45, 50, ElementType::SAND);
    // Cells (40, 50) and (45, 50) lie in the same chunk, so the report for the new grain also sets
    // the old one moving.
    StepFrame(m, 2, nullptr);
    EXPECT_NE(m.GetElement(40, 50), sleeper);
}

TEST(CellularAutomatonTest, AMoveAtAChunkEdgeWakesTheChunkAcrossIt) {
    CellularMatrix m(64, 64, 1, 3);
    m.SpawnElementByMatrix(31, 50, ElementType::SAND);
    StepFrame(m, 2, nullptr);
    // The first frame has every chunk awake anyway; only the second shows which chunks the move in
    // the first frame reported to.
    StepFrame(m, 2, nullptr);
    EXPECT_TRUE(ChunkActive(m, 31, 40));
    EXPECT_TRUE(ChunkActive(m, 32, 40)) << "the right neighbour of column 31";
}

TEST(CellularAutomatonTest, WithChunksOffEveryElementStepsEveryFrame) {
    CellularMatrix m(64, 64, 1, 3);
    // This frame runs before the spawn to switch chunks off, so that placing the grain reports
    // nothing.
    StepFrame(m, 2, nullptr, false);
    Element* grain = m.SpawnElementByMatrix(40, 60, ElementType::SAND);
    auto* chunk = m.GetChunkAtCoordinates(40, 60);
    // Both flags are forced off. If stepping still looked at them the grain would hang in the air,
    // and if anything still reported they would turn on again.
    chunk->SetShouldStep(false);
    chunk->SetShouldStepNextFrame(false);
    int y = grain->GetMatrixY();
    for (int frame = 0; frame < 3; ++frame) {
        StepFrame(m, 2, nullptr, false);
        EXPECT_LT(grain->GetMatrixY(), y);
        y = grain->GetMatrixY();
    }
    EXPECT_FALSE(chunk->GetShouldStep()) << "flags never change";
    EXPECT_FALSE(chunk->GetShouldStepNextFrame());
}

class CellularAutomatonComponentTest : public ::testing::Test {
protected:
    // Input and screen size are shared by the whole process, so each test starts from a known
    // state. The scene callback has run by the time SetUp returns, which lets a test use the
    // automaton before its first frame.
    void SetUp() override {
        Tessark::Engine::Input::Reset();
        Tessark::Engine::Screen::Set(540, 960);
        loop.scenes().Register("Automaton", [this](Tessark::Engine::Scene& s) {
            auto& cameraObject = s.CreateGameObject("Camera");
            camera = &cameraObject.AddComponent<Tessark::Engine::Camera>();
            auto& world = s.CreateGameObject("Automaton");
            renderer = &world.AddComponent<Tessark::Engine::SpriteRenderer>();
            automaton = &world.AddComponent<CellularAutomaton>();
            automaton->SetRenderer(renderer);
            automaton->SetCamera(camera);
            automaton->SetSeed(42);
            automaton->SetJobSystem(&workers);
            automaton->SetElementType(ElementType::SAND);
        });
        loop.scenes().LoadScene("Automaton");
    }
    // A test may end with the pointer still held, as the water test does; without this reset the
    // press would carry over into the next test.
    void TearDown() override { Tessark::Engine::Input::Reset(); }

    // Declared before the loop and therefore destroyed after it: the automaton in the loop's scene
    // keeps a pointer to this job system.
    JobSystem workers{0};
    Tessark::Engine::FrameLoop loop;
    Tessark::Engine::Camera* camera = nullptr;
    Tessark::Engine::SpriteRenderer* renderer = nullptr;
    CellularAutomaton* automaton = nullptr;
};

TEST_F(CellularAutomatonComponentTest, FirstFrameSizesTheGridTextureAndCameraFromTheScreen) {
    loop.Step(1.f / 60);
    // The 540 by 960 screen is divided by three, giving 180 by 320 cells. Half the height, 160
    // cells, over 1.6 makes 100 cells to a world unit.
    EXPECT_EQ(automaton->ScreenHeight(), 320);
    EXPECT_EQ(automaton->ScreenWidth(), 180);
    ASSERT_NE(automaton->Matrix(), nullptr);
    EXPECT_EQ(automaton->Matrix()->Width(), 180);
    EXPECT_EQ(automaton->Matrix()->Height(), 320);
    ASSERT_NE(automaton->Texture(), nullptr);
    EXPECT_EQ(automaton->Texture()->width(), 180);
    EXPECT_EQ(automaton->Texture()->height(), 320);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.6f);
    EXPECT_EQ(renderer->sprite, automaton->GetSprite());
}

TEST_F(CellularAutomatonComponentTest, HoldingThePointerPaintsATwelveCellSquareAndDrawsIt) {
    loop.Step(1.f / 60);
    // Screen (270, 480) is cell (90, 160).
    Tessark::Engine::Input::PointerDown({270, 480});
    loop.Step(1.f / 60);
    // Released before the next frame, or that frame would paint again and the count would no
    // longer stay at 144.
    Tessark::Engine::Input::PointerUp({270, 480});
    const CellularMatrix& m = *automaton->Matrix();
    EXPECT_EQ(Count(m, ElementType::SAND), 144);
    // The square runs from six cells below the pointer's cell to five above: 84 to 95 across and
    // 154 to 165 up. It is still whole because new elements wait a frame before moving.
    for (int y = 154; y < 166; ++y)
        for (int x = 84; x < 96; ++x) ASSERT_EQ(m.GetElement(x, y)->elementType, ElementType::SAND) << x << "," << y;

    const auto& texture = *automaton->Texture();
    int sandTexels = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 180; ++x) {
            auto c = texture.GetPixel(x, y);
            bool sand = m.GetElement(x, y)->elementType == ElementType::SAND;
            // Every texel is checked, so a stale or misplaced one fails too. Texel and cell share
            // coordinates, with no flip between them.
            ASSERT_EQ(c, sand ? (Tessark::Engine::Color32{255, 235, 4, 255}) : (Tessark::Engine::Color32{0, 0, 0, 0}));
            sandTexels += sand;
        }
    EXPECT_EQ(sandTexels, 144);

    loop.Step(1.f / 60);
    EXPECT_EQ(Count(m, ElementType::SAND), 144);
    for (int x = 84; x < 96; ++x) {
        // Rows 154 to 165 become 150 to 161, so row 150 is filled and row 165 is left empty.
        EXPECT_EQ(m.GetElement(x, 150)->elementType, ElementType::SAND) << "the square falls four cells";
        EXPECT_TRUE(IsEmpty(m, x, 165));
    }
}

TEST_F(CellularAutomatonComponentTest, PaintedWaterIsDrawnInItsColour) {
    automaton->SetElementType(ElementType::WATER);
    loop.Step(1.f / 60);
    Tessark::Engine::Input::PointerDown({270, 480});
    loop.Step(1.f / 60);
    EXPECT_EQ(automaton->Texture()->GetPixel(90, 160), (Tessark::Engine::Color32{0, 255, 255, 255}));
}
