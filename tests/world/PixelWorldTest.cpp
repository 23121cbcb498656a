#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "sim/TestTables.h"
#include "world/DrawSetting/DrawCircleLimitZone.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using Engine::Input;
using Engine::Screen;
using Simulator::int2;
using Simulator::Pixel;
using Simulator::PixelMaterialId;
using M = Simulator::PixelMaterialId;
using Simulator::Id;

namespace {


// Holds the loop, the services handed to the world and what its callbacks reported. The world
// receives addresses of these members, so a test can change a HUD value between frames and the
// next frame sees it.
struct WorldFixture : ::testing::Test {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    FixedWorldHud hud;
    SilentWorldAudio audio;
    NoWorldHaptics haptics;
    NoWorldAds ads;
    RecordingWorldAnalytics analytics;
    HiddenWorldPalette palette;
    Brushes::ShapeFactory shapes;
    PixelWorld* world = nullptr;
    std::vector<std::pair<int, int>> spawns;
    int newElementNotices = 0;

    void SetUp() override {
        Input::Reset();
        // Input, screen and random state are global and are reset for a test. At 270 x 480 the
        // aspect is 0.5625, and ceil(192 / 0.5625) gives 342 rows when the HUD takes none.
        Screen::Set(270, 480);
        Screen::SetSafeArea({});
        Engine::Random::InitState(5);
        loop.scenes().Register("World", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop.scenes().LoadScene("World");
    }
    void TearDown() override { Input::Reset(); }

    PixelWorld& Make(std::vector<Simulator::PixelMaterialSO> assets = Simulator::Testing::InertAssets()) {
        Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
        // The object stays inactive while the component is added and supplied, so its start-up
        // code does not run before materials, services and callbacks are in place. Activating it
        // and stepping one frame builds the world.
        o.SetActive(false);
        world = &o.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = std::move(assets);
        world->Construct({&audio, &haptics, &hud, &ads, &analytics, &palette, &shapes});
        world->onSpawnElement += [this](int id, int count) { spawns.emplace_back(id, count); };
        world->onPlayNewElement += [this] { ++newElementNotices; };
        o.SetActive(true);
        Frame();
        return *world;
    }
    // Input set by a test is seen by the step, and only then does the input state move on. A press
    // therefore counts as new in one frame and as held in the following ones.
    void Frame() {
        loop.Step(1.f / 60);
        Input::BeginFrame();
    }
    // The screen point at the middle of a cell.
    Engine::Vector2 ScreenOf(int x, int y) const {
        // Adding a half aims at the middle of the cell, so rounding cannot slip to a neighbour:
        // cell 50 on a 270 wide screen gives 50.5 * 270 / 192 = 71.0. The whole screen height is
        // used, so this fits only a HUD without insets.
        return {(x + 0.5f) * Screen::width() / 192.f, (y + 0.5f) * Screen::height() / PixelWorld::height};
    }
    int CountMaterial(M id) const {
        int n = 0;
        for (const Pixel& p : world->GetSimulator().PixelBuffer()) n += (p.hasValue && p.materialId == Id(id)) ? 1 : 0;
        return n;
    }
    // Number of cells whose distance from the centre is at most r, the expected size of a full
    // brush disc: 5 for r = 1, 13 for r = 2 and 113 for r = 6.
    static int DiscSize(int r) {
        int n = 0;
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) n += std::sqrt(float(dx * dx + dy * dy)) <= float(r) ? 1 : 0;
        return n;
    }
    // Writes the cell directly and not through a brush, so neither the spawn list nor the drawing
    // state changes. The fixed seed makes the created pixel repeatable.
    void Put(int x, int y, M id) {
        Simulator::SimRandom rnd(9);
        world->UpdatePixel(world->Factory().CreatePixel(x, y, id, rnd));
    }
};

// The index counts steps of 45 degrees, wrapped to 0..7, and exact halves go to the even step.
// 67.5 / 45 = 1.5 becomes 2, while 112.5 / 45 = 2.5 also becomes 2. 337.5 gives 7.5, rounds to 8
// and wraps to 0; -90 gives -2 and wraps to 6.
TEST(TiltTableTest, DegreesRoundHalfToEvenStep) {
    struct Case {
        float degrees;
        int index;
    };
    for (Case c : {Case{0, 0}, Case{22.5f, 0}, Case{22.6f, 1}, Case{45, 1}, Case{67.5f, 2}, Case{90, 2},
                   Case{112.5f, 2}, Case{157.5f, 4}, Case{180, 4}, Case{202.5f, 4}, Case{-90, 6},
                   Case{292.5f, 6}, Case{337.5f, 0}, Case{-22.5f, 0}, Case{359.9f, 0}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(PixelWorld::AngleIndexFromDegrees(c.degrees), c.index);
    }
}

// Index 0 is gravity pointing down. A device lying flat, with its reading along z only, has no
// direction in the screen plane and falls back to 0, as does any reading here with the gyro off.
// The diagonals fall between two axes: right and down gives 7, left and up gives 3.
TEST(TiltTableTest, ReadingsTurnGravity) {
    struct Case {
        Engine::Vector3 a;
        bool gyro;
        int index;
    };
    for (Case c : {Case{{0, -1, 0}, true, 0}, Case{{1, 0, 0}, true, 6}, Case{{-1, 0, 0}, true, 2},
                   Case{{0, 1, 0}, true, 4}, Case{{0, 0, -1}, true, 0}, Case{{1, 0, 0}, false, 0},
                   Case{{0.7071f, -0.7071f, 0}, true, 7}, Case{{-0.7071f, 0.7071f, 0}, true, 3}}) {
        SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "," << c.a.z << " gyro " << c.gyro);
        EXPECT_EQ(PixelWorld::CalculateAngleIndex(c.a, c.gyro), c.index);
    }
}

TEST_F(WorldFixture, TiltReadingTurnsTheSimulatorGravity) {
    Make();
    Input::SetAcceleration({-1, 0, 0});
    Frame();
    EXPECT_EQ(world->GetSimulator().AngleIndex(), 2);
    // The acceleration still points left; switching the option off alone must bring gravity back
    // to down in the next frame.
    world->IsGyroGravity = false;
    Frame();
    EXPECT_EQ(world->GetSimulator().AngleIndex(), 0);
}

TEST_F(WorldFixture, PortraitScreenGivesRowsMinusToolbarAndBannerAtScaleOne) {
    Screen::Set(270, 600);  // aspect 0.45: ceil(192 / 0.45) = 427 rows
    hud.bottomCells = 20;
    hud.topCells = 10;
    Make();
    // The insets of 20 and 10 cells are taken off the 427 rows, so the world is smaller and its
    // cells keep their shape.
    EXPECT_EQ(PixelWorld::height, 427 - 30);
    EXPECT_EQ(world->GetSimulator().Height(), PixelWorld::height);
    EXPECT_EQ(world->WorldSpriteScaleY(), 1.0f);
    EXPECT_EQ(world->ColorTexture()->height(), PixelWorld::height);
}

TEST_F(WorldFixture, TabletScreenKeeps342RowsAndSqueezesTheSprite) {
    Screen::Set(600, 800);  // aspect 0.75
    hud.bottomCells = 20;
    hud.topCells = 10;
    Make();
    EXPECT_EQ(PixelWorld::height, 342 - 30);
    EXPECT_LT(world->WorldSpriteScaleY(), 1.0f);
    // On this wide screen only 192 / 0.75 = 256 rows would fit, but 342 are kept. After the insets
    // 312 rows share the space of 226, so the sprite is scaled to 226 / 312, about 0.72.
    EXPECT_FLOAT_EQ(world->WorldSpriteScaleY(), (std::floor(192 / 0.75f) - 30) / (342 - 30));
}

TEST_F(WorldFixture, ToolbarTallerThanTheScreenStillBuildsAWorld) {
    hud.bottomCells = 400;
    Engine::Log::Capture capture;
    Make();
    // 342 rows minus 400 is negative, so the height is held at a minimum of 1; the buffers and the
    // texture need at least one row.
    EXPECT_EQ(PixelWorld::height, 1);
    EXPECT_TRUE(world->IsBuilt());
}

TEST_F(WorldFixture, PointerMappingSurvivesEmptyOrInvertedPlayArea) {
    hud.bottomCells = 400;  // the toolbar top lies above the safe area
    Make();
    Input::SetPointerPosition({100, 100});
    const int2 p = world->MousePosToPixelWorld();
    // The result has to lie outside the world instead of being pulled to the nearest cell, or a
    // press on such a layout would draw.
    EXPECT_FALSE(PixelWorld::InBounds(p.x, p.y));
    // Values this large do not fit an int, and converting them directly is undefined in C++. The
    // mapping has to limit them first and still return a cell outside the world.
    Input::SetPointerPosition({1e30f, -1e30f});
    const int2 far = world->MousePosToPixelWorld();
    EXPECT_FALSE(PixelWorld::InBounds(far.x, far.y));
}

TEST_F(WorldFixture, PointerAndCellMappingsAgree) {
    Make();
    for (int2 c : {int2{0, 0}, int2{191, 341}, int2{50, 100}}) {
        Input::SetPointerPosition(ScreenOf(c.x, c.y));
        EXPECT_EQ(world->MousePosToPixelWorld(), c);
        const int2 screen = world->PixelWorldToScreenPoint(c);
        // The mapping to the screen gives whole pixels at the cell's lower left corner, which may
        // fall just short of the cell. For column 50 the edge is 70.3 and the result 70, which
        // would map back to 49; one pixel further, 71 maps to 50.
        EXPECT_EQ(world->ScreenPointToPixelWorld({screen.x + 1.f, screen.y + 1.f}), c);
    }
}

TEST_F(WorldFixture, PausedWorldStillUploadsItsTexture) {
    Make();
    world->SetPaused(true);
    EXPECT_TRUE(hud.pauseView);
    const int frames = world->GetSimulator().FrameCount();
    // The version grows when the texture is applied, so comparing it before and after a frame
    // tells whether an upload happened.
    const uint64_t version = world->ColorTexture()->version();
    Put(10, 10, M::Rock);
    Frame();
    EXPECT_EQ(world->GetSimulator().FrameCount(), frames);
    EXPECT_GT(world->ColorTexture()->version(), version);
    const auto texel = world->ColorTexture()->GetPixel(10, 10);
    const Pixel cell = world->GetPixel(10, 10);
    EXPECT_EQ(texel.a, 255);
    EXPECT_EQ(texel.r, cell.r);
    world->SetPaused(false);
    EXPECT_FALSE(hud.pauseView);
    Frame();
    EXPECT_GT(world->GetSimulator().FrameCount(), frames);
}

TEST_F(WorldFixture, CreativeFreezeAndUniversalPauseStopTheStepButNotTheUpload) {
    Make();
    const int frames = world->GetSimulator().FrameCount();
    Input::KeyDown(Engine::KeyCode::Space);
    Frame();
    // Releasing the key here makes the later KeyDown a new press, which is needed to toggle
    // creative mode back off.
    Input::KeyUp(Engine::KeyCode::Space);
    EXPECT_TRUE(world->IsCreativeMode());
    uint64_t version = world->ColorTexture()->version();
    // A still world's picture is not applied again; what is written into it shows.
    Frame();
    EXPECT_EQ(world->ColorTexture()->version(), version);
    Put(30, 30, M::Rock);
    Frame();
    EXPECT_GT(world->ColorTexture()->version(), version);
    EXPECT_EQ(world->ColorTexture()->GetPixel(30, 30).a, 255);
    version = world->ColorTexture()->version();
    // Set before creative mode is left, so one of the two stops is in force throughout and the
    // frame count at the end must equal the one taken at the start.
    world->IsUniversalPause = true;
    Input::KeyDown(Engine::KeyCode::Space);
    Frame();
    EXPECT_FALSE(world->IsCreativeMode());
    EXPECT_EQ(world->ColorTexture()->version(), version);
    Put(31, 30, M::Rock);
    Frame();
    EXPECT_EQ(world->GetSimulator().FrameCount(), frames);
    EXPECT_GT(world->ColorTexture()->version(), version);
    EXPECT_EQ(world->ColorTexture()->GetPixel(31, 30).a, 255);
}

// Busy goes further than a pause: the press is not handled and the texture is not applied, so the
// world can be replaced over several frames without a frame touching it.
TEST_F(WorldFixture, BusyWorldSkipsTheWholeFrame) {
    Make();
    world->SetBusy(true);
    const uint64_t version = world->ColorTexture()->version();
    Input::PointerDown(ScreenOf(20, 20));
    Frame();
    EXPECT_EQ(world->ColorTexture()->version(), version);
    EXPECT_TRUE(world->GetPixel(20, 20).IsEmpty());
}

TEST_F(WorldFixture, CreateLevelWithShortArraysLeavesTheRestEmpty) {
    Make();
    world->SetPaused(true);
    Put(100, 100, M::Rock);
    Data::LevelData level;
    // Entry n fills cell (n, 0) here. Seven ids and four temperatures are given; entry 1 has id 0
    // and stays empty although a temperature of 400 is listed for it.
    level.elementIdArray = {Id(M::Rock), 0, Id(M::Sand), Id(M::Water), Id(M::Sand), Id(M::Rock), Id(M::Rock)};
    level.elementTemperatureArray = {300, 400, 500, 600};
    world->CreateLevel(level);
    EXPECT_EQ(world->GetPixel(0, 0).materialId, Id(M::Rock));
    EXPECT_EQ(world->GetPixel(0, 0).temperature, 300);
    EXPECT_TRUE(world->GetPixel(1, 0).IsEmpty());
    EXPECT_EQ(world->GetPixel(3, 0).temperature, 600);
    EXPECT_EQ(world->GetPixel(4, 0).materialId, Id(M::Sand));
    EXPECT_EQ(world->GetPixel(4, 0).temperature, 0);  // past the temperature array
    EXPECT_EQ(world->GetPixel(6, 0).materialId, Id(M::Rock));
    EXPECT_TRUE(world->GetPixel(7, 0).IsEmpty());
    EXPECT_TRUE(world->GetPixel(100, 100).IsEmpty());  // overwritten, not kept
    EXPECT_EQ(CountMaterial(M::Rock) + CountMaterial(M::Sand) + CountMaterial(M::Water), 6);
    // Baking writes the same layout that CreateLevel reads, so entry 2 comes back as sand at 500.
    const Data::LevelData baked = world->BakeCreativeData();
    EXPECT_EQ(baked.elementIdArray[2], Id(M::Sand));
    EXPECT_EQ(baked.elementTemperatureArray[2], 500);
    // A level with no entries at all is valid and empties the whole world.
    world->CreateLevel(Data::LevelData{});
    EXPECT_EQ(CountMaterial(M::Rock), 0);
}

TEST_F(WorldFixture, TapWritesOneDiscAndReportsOnceThenNewElementOnRelease) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 2;
    world->SetElementCreate(Id(M::Sand));
    Input::PointerDown(ScreenOf(50, 50));
    Frame();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0], std::make_pair(Id(M::Sand), DiscSize(2)));
    EXPECT_EQ(CountMaterial(M::Sand), DiscSize(2));
    EXPECT_TRUE(world->IsDrawing);
    // For a line brush the notice waits for the release; a weapon stamp raises it at the press.
    EXPECT_EQ(newElementNotices, 0);
    EXPECT_EQ(audio.brushStarts, 1);
    EXPECT_EQ(audio.lastBrushMaterial, Id(M::Sand));

    // Holding still draws the same disc again: nothing is left to write.
    Frame();
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[1].second, 0);

    Input::PointerUp(ScreenOf(50, 50));
    Frame();
    EXPECT_EQ(newElementNotices, 1);
    EXPECT_FALSE(world->IsDrawing);
    EXPECT_FALSE(world->IsDragging());
    EXPECT_EQ(audio.brushStops, 1);

    // The notice is raised once per selection.
    Input::PointerDown(ScreenOf(120, 50));
    Frame();
    Input::PointerUp(ScreenOf(120, 50));
    Frame();
    EXPECT_EQ(newElementNotices, 1);
}

// The pointer jumps 20 cells between two frames, and the brush has to fill the gap. With radius 0
// a single row is drawn, and both ends count: x = 10 to 30 is 21 cells. No element was chosen, so
// the world's initial one, sand, is used.
TEST_F(WorldFixture, DragDrawsTheDiscAlongTheLine) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 0;
    Input::PointerDown(ScreenOf(10, 40));
    Frame();
    Input::SetPointerPosition(ScreenOf(30, 40));
    Frame();
    EXPECT_EQ(CountMaterial(M::Sand), 21);
    for (int x = 10; x <= 30; ++x) EXPECT_EQ(world->GetPixel(x, 40).materialId, Id(M::Sand)) << x;
}

TEST_F(WorldFixture, LowIntensityThinsTheDisc) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 6;
    hud.brushIntensity = 0.1f;
    Input::PointerDown(ScreenOf(60, 60));
    Frame();
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_GT(spawns[0].second, 0);
    // The full disc has 113 cells and intensity 0.1 keeps only some of them at random. The bounds
    // are wide on purpose: at least one cell and fewer than 56.
    EXPECT_LT(spawns[0].second, DiscSize(6) / 2);
}

TEST_F(WorldFixture, PressOverTheInterfaceDrawsNothing) {
    Make();
    world->SetPaused(true);
    hud.pointerOverUI = true;
    Input::PointerDown(ScreenOf(60, 60));
    Frame();
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(CountMaterial(M::Sand), 0);
}

TEST_F(WorldFixture, ReplacerOverwritesOtherMaterialsButSparesItsOwn) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 1;
    for (int x = 39; x <= 41; ++x) {
        Put(x, 41, M::Rock);
        Put(x, 40, M::Sand);
    }
    Pixel marked = world->GetPixel(40, 40);
    // The colour works as a mark. Writing sand over sand would leave the material as it is, but
    // the new pixel would lose this colour.
    marked.SetColor(1, 2, 3, 255);
    world->UpdatePixel(marked);
    // The F key turns the replacing brush on; the press in the same frame already uses it.
    Input::KeyDown(Engine::KeyCode::F);
    Input::PointerDown(ScreenOf(40, 40));
    Frame();
    // The disc of radius 1: (40,40) and its four neighbours. Only (40,41) held stone.
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].second, 2);  // (40,41) held rock, (40,39) was empty; the sand cells stay
    EXPECT_EQ(world->GetPixel(40, 41).materialId, Id(M::Sand));
    EXPECT_EQ(world->GetPixel(40, 40).GetColor(), (Simulator::Color32{1, 2, 3, 255}));
    EXPECT_EQ(world->GetPixel(39, 41).materialId, Id(M::Rock));
}

// The rock is overwritten without the F key being pressed. The second press meets blackhole cells,
// and as a replacer spares its own material, it reports 0 cells.
TEST_F(WorldFixture, BlackholeIsAlwaysAReplacer) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 0;
    Put(70, 70, M::Rock);
    world->SetElementCreate(Id(M::Blackhole));
    Input::PointerDown(ScreenOf(70, 70));
    Frame();
    EXPECT_EQ(world->GetPixel(70, 70).materialId, Id(M::Blackhole));
    Input::PointerUp(ScreenOf(70, 70));
    Frame();
    Input::PointerDown(ScreenOf(70, 70));
    Frame();
    EXPECT_EQ(spawns.back().second, 0);
}

TEST_F(WorldFixture, HumanBecomesBodyAndHead) {
    Make();
    world->SetPaused(true);
    Simulator::SimRandom rnd(3);
    // Room below: body below, head (with the human colour) at the cell.
    EXPECT_EQ(world->CreatePixelLine({20, 20}, {20, 20}, Id(M::Human), rnd, false), 1);
    EXPECT_EQ(world->GetPixel(20, 19).materialId, Id(M::Body));
    EXPECT_EQ(world->GetPixel(20, 20).materialId, Id(M::Head));
    EXPECT_EQ(world->GetPixel(20, 20).requireSimulation, 1);
    // On the floor: no room below, so head above and body at the cell.
    EXPECT_EQ(world->CreatePixelLine({30, 0}, {30, 0}, Id(M::Human), rnd, false), 1);
    EXPECT_EQ(world->GetPixel(30, 0).materialId, Id(M::Body));
    EXPECT_EQ(world->GetPixel(30, 1).materialId, Id(M::Head));
    // Boxed in: the cell stays empty but counts.
    Put(40, 9, M::Rock);
    Put(40, 11, M::Rock);
    EXPECT_EQ(world->CreatePixelLine({40, 10}, {40, 10}, Id(M::Human), rnd, false), 1);
    EXPECT_TRUE(world->GetPixel(40, 10).IsEmpty());
}

TEST_F(WorldFixture, HeadTakesTheHumanColour) {
    auto assets = Simulator::Testing::InertAssets();
    // Each of the three materials gets a pure colour of its own, so a pixel shows which one it was
    // coloured by. The head must be red, the human's colour, in both placements, while the body
    // keeps its own blue.
    Simulator::Testing::Asset(assets, M::Human).colors = {{1, 0, 0, 1}};
    Simulator::Testing::Asset(assets, M::Head).colors = {{0, 1, 0, 1}};
    Simulator::Testing::Asset(assets, M::Body).colors = {{0, 0, 1, 1}};
    Make(assets);
    world->SetPaused(true);
    Simulator::SimRandom rnd(3);
    world->CreatePixelLine({20, 20}, {20, 20}, Id(M::Human), rnd, false);
    world->CreatePixelLine({30, 0}, {30, 0}, Id(M::Human), rnd, false);
    for (int2 head : {int2{20, 20}, int2{30, 1}}) {
        const Pixel p = world->GetPixel(head.x, head.y);
        EXPECT_GT(p.r, 200) << head.x;
        EXPECT_LT(p.g, 50) << head.x;
    }
    EXPECT_GT(world->GetPixel(20, 19).b, 200);
    EXPECT_GT(world->GetPixel(30, 0).b, 200);
}

TEST_F(WorldFixture, LineOutsideTheWorldWritesOnlyInsideCells) {
    Make();
    world->SetPaused(true);
    Simulator::SimRandom rnd(3);
    // Cells -5 to -1 are skipped and 0 to 4 are written, which gives 5. The next line, ending far
    // beyond the right edge, writes nothing at all, and neither does an id that no material has.
    EXPECT_EQ(world->CreatePixelLine({-5, 0}, {4, 0}, Id(M::Sand), rnd, false), 5);
    EXPECT_EQ(world->CreatePixelLine({0, 5}, {1000, 5}, Id(M::Sand), rnd, false), 0);
    EXPECT_EQ(world->CreatePixelLine({0, 5}, {5, 5}, 9999, rnd, false), 0);
}

TEST_F(WorldFixture, EraserEmptiesTheDiscWithoutEvents) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 2;
    // The 20 x 20 block surrounds the disc completely, so 13 of its 400 cells are erased and none
    // of the disc falls outside.
    for (int x = 80; x < 100; ++x)
        for (int y = 80; y < 100; ++y) Put(x, y, M::Rock);
    world->OnEraseButtonClick();
    EXPECT_TRUE(world->IsClearBrush());
    EXPECT_EQ(ads.placements, (std::vector<std::string>{"inter_eraseClick"}));
    EXPECT_TRUE(palette.eraserMarked);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"btn_eraser"}));
    Input::PointerDown(ScreenOf(90, 90));
    Frame();
    EXPECT_EQ(CountMaterial(M::Rock), 400 - DiscSize(2));
    EXPECT_TRUE(spawns.empty());
    // Erasing tracks the pointer as a drag but does not count as drawing, so it reports no spawns
    // either.
    EXPECT_FALSE(world->IsDrawing);
    Input::PointerUp(ScreenOf(90, 90));
    Frame();
    EXPECT_FALSE(world->IsDragging());
    world->SetElementCreate(Id(M::Sand));
    EXPECT_FALSE(world->IsClearBrush());
}

// Puzzle mode turns the eraser on without asking for an ad and closes the palette.
TEST_F(WorldFixture, EraserInPuzzleModeNeedsNoAd) {
    Make();
    palette.mode = GameMode::Puzzle;
    world->OnEraseButtonClick();
    EXPECT_TRUE(world->IsClearBrush());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(palette.closes, 1);
}

TEST_F(WorldFixture, ClearAllAnswers) {
    Make();
    world->SetPaused(true);
    Put(5, 5, M::Rock);
    world->OnClearAllButtonClick();
    EXPECT_EQ(hud.confirmPopups, 1);
    world->OnClearAllConfirm(false);
    EXPECT_EQ(world->GetPixel(5, 5).materialId, Id(M::Rock));
    EXPECT_EQ(world->ClearAllCount, 0);

    // In puzzle mode a yes clears the world, but shows no ad and leaves ClearAllCount alone. The
    // same answer in sandbox mode below does both.
    palette.mode = GameMode::Puzzle;
    world->OnClearAllConfirm(true);
    EXPECT_TRUE(world->GetPixel(5, 5).IsEmpty());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(world->ClearAllCount, 0);

    Put(5, 5, M::Rock);
    palette.mode = GameMode::Sandbox;
    world->OnClearAllConfirm(true);
    EXPECT_TRUE(world->GetPixel(5, 5).IsEmpty());
    EXPECT_EQ(ads.placements, (std::vector<std::string>{"inter_clearAll"}));
    EXPECT_EQ(world->ClearAllCount, 1);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"btn_clearall", "btn_clearall", "btn_clearall"}));
}

TEST_F(WorldFixture, WeaponStampNearTheEdgeWritesInsideCellsAndReportsOne) {
    Simulator::RgbaImage picture{5, 5, std::vector<Simulator::Color32>(25, {10, 20, 30, 255})};
    // Pixel 12 is column 2, row 2. The stamp starts at -3, so the hole lands on (-1, -1), outside
    // the world, and the four cells inside are all filled.
    picture.pixels[12].a = 10;  // below the alpha threshold: a hole in the middle
    shapes._defaultTexture = picture;
    // The shapes are prepared from the picture here, so it has to be assigned first, and the
    // factory must be ready before the world uses it.
    shapes.Construct();
    Make();
    world->SetPaused(true);
    world->SetElementCreate(Id(M::Supernova));
    Input::PointerDown(ScreenOf(0, 0));
    Frame();
    // ceil(5 / 2) = 3 columns and rows left of and below the origin; 2 x 2 land inside.
    EXPECT_EQ(CountMaterial(M::Supernova), 4);
    // The stamp takes only its outline from the picture: the cell is red and not the picture's
    // (10, 20, 30).
    EXPECT_EQ(world->GetPixel(0, 0).GetColor(), (Simulator::Color32{255, 0, 0, world->GetPixel(0, 0).a}));
    ASSERT_EQ(spawns.size(), 1u);
    // A stamp reports one element however many cells it filled, unlike the line brush, which
    // reports its cells.
    EXPECT_EQ(spawns[0], std::make_pair(Id(M::Supernova), 1));
    EXPECT_EQ(newElementNotices, 1);  // raised at the press
    EXPECT_EQ(haptics.medium, 1);
    EXPECT_TRUE(world->IsDrawing);
    Frame();
    EXPECT_EQ(spawns.size(), 1u);  // once per press
    Input::PointerUp(ScreenOf(0, 0));
    Frame();
    EXPECT_FALSE(world->IsDrawing);
    EXPECT_EQ(newElementNotices, 1);
}

TEST_F(WorldFixture, TornadoStampsOneGreyCell) {
    Make();
    world->SetPaused(true);
    world->SetElementCreate(Id(M::Tornado));
    Input::PointerDown(ScreenOf(100, 100));
    Frame();
    EXPECT_EQ(CountMaterial(M::Tornado), 1);
    const Pixel p = world->GetPixel(100, 100);
    // Only red, green and blue are compared; alpha is set to 255 on both sides because the pixel's
    // own value does not matter here.
    EXPECT_EQ((Simulator::Color32{p.r, p.g, p.b, 255}), (Simulator::Color32{128, 128, 128, 255}));
}

TEST_F(WorldFixture, SpoutStampPlacesSevenBySevenAndClearsDrawingOnLaterRelease) {
    auto assets = Simulator::Testing::InertAssets();
    Simulator::Testing::Asset(assets, M::Water).colors = {{100 / 255.f, 200 / 255.f, 1, 1}};
    Make(assets);
    world->SetPaused(true);
    Put(50, 50, M::Rock);
    world->SetElementCreate(Id(M::Spout), Id(M::Water));
    Input::PointerDown(ScreenOf(50, 50));
    Frame();
    // The stamp covers 7 x 7 = 49 cells from 47 to 53 and fills only empty ones, so the rock in
    // the centre leaves 48.
    EXPECT_EQ(CountMaterial(M::Spout), 48);
    EXPECT_EQ(world->GetPixel(50, 50).materialId, Id(M::Rock));
    const Pixel ring = world->GetPixel(47, 50), core = world->GetPixel(51, 51);
    EXPECT_EQ(ring.spoutElement, Id(M::Water));
    EXPECT_EQ(ring.GetColor(), (Simulator::Color32{100, 200, 255, 255}));
    // Inner cells carry the emitted material's colour at 80 percent: 100, 200, 255 become 80, 160,
    // 204. The outer ring keeps the full colour.
    EXPECT_EQ(core.GetColor(), (Simulator::Color32{80, 160, 204, 255}));
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(haptics.superLight, 1);
    // Held frames place nothing further but must not end the stroke; only the release clears
    // IsDrawing and raises the notice.
    Frame();
    Frame();
    EXPECT_TRUE(world->IsDrawing);
    Input::PointerUp(ScreenOf(50, 50));
    Frame();
    EXPECT_FALSE(world->IsDrawing);
    EXPECT_EQ(newElementNotices, 1);
}

TEST_F(WorldFixture, SpoutWithoutEmittedMaterialDoesNothing) {
    Make();
    // Id 0 means there is nothing to emit, so the press is ignored and no stroke begins.
    world->SetElementCreate(Id(M::Spout), 0);
    Input::PointerDown(ScreenOf(50, 50));
    Frame();
    EXPECT_EQ(CountMaterial(M::Spout), 0);
    EXPECT_FALSE(world->IsDrawing);
}

TEST_F(WorldFixture, DrawZoneLimitsTheLineBrush) {
    Make();
    world->SetPaused(true);
    hud.brushSize = 0;
    world->SetDrawLimitZone(std::make_shared<DrawSetting::DrawCircleLimitZone>(int2{100, 100}, 3));
    EXPECT_FALSE(world->DrawZoneValid(10, 10));
    Input::PointerDown(ScreenOf(10, 10));
    Frame();
    EXPECT_EQ(CountMaterial(M::Sand), 0);
    EXPECT_FALSE(world->IsDrawing);
    // Entering the zone starts the stroke where it enters.
    Input::SetPointerPosition(ScreenOf(100, 102));
    Frame();
    EXPECT_EQ(CountMaterial(M::Sand), 1);
    world->SetDrawLimitZone(nullptr);
    EXPECT_TRUE(world->DrawZoneValid(10, 10));
}

TEST_F(WorldFixture, NukeStampSpawnsItsShapeWithoutEvents) {
    Simulator::RgbaImage picture{3, 2, std::vector<Simulator::Color32>(6, {200, 100, 0, 255})};
    shapes._nukeTexture = picture;
    shapes.Construct();
    Make();
    world->SetPaused(true);
    world->SpawnNuke({100, 100});
    EXPECT_EQ(CountMaterial(M::Nuke), 6);
    // The corner lies ceil(3 / 2) = 2 columns left of the target and ceil(2 / 2) = 1 row below it.
    // The 3 x 2 picture therefore fills x = 98 to 100 and y = 99 to 100.
    EXPECT_EQ(world->GetPixel(98, 99).materialId, Id(M::Nuke));
    EXPECT_EQ(world->GetPixel(98, 99).requireSimulation, 1);
    EXPECT_TRUE(spawns.empty());
    EXPECT_FALSE(world->IsDrawing);
}

TEST_F(WorldFixture, ThermalViewSwitchesTheSimulatorAndTheButton) {
    Make();
    world->SetThermalView(true);
    EXPECT_TRUE(world->GetSimulator().ThermalView());
    EXPECT_TRUE(hud.thermalButton);
}

TEST_F(WorldFixture, NormalTemperatureKeySetsEveryCellTo20) {
    Make();
    world->SetPaused(true);
    Pixel p = world->GetPixel(3, 3);
    p.temperature = 900;
    world->UpdatePixel(p);
    // The key must work while the world is paused, since it edits the cells directly and does not
    // depend on a simulation step.
    Input::KeyDown(Engine::KeyCode::T);
    Frame();
    EXPECT_EQ(world->GetPixel(3, 3).temperature, 20);
}

TEST_F(WorldFixture, SandFallsAndPiles) {
    // The default test materials do not move, so sand is made a heavy powder and empty cells a gas
    // of density 0, which lets sand sink through them.
    auto assets = Simulator::Testing::InertAssets();
    auto& sand = Simulator::Testing::Asset(assets, M::Sand);
    sand.pixelState = Simulator::PixelState::Powder;
    sand.concreteBehaviourType = Simulator::ConcreteBehaviourType::Powder;
    sand.density = 1600;
    auto& empty = Simulator::Testing::Asset(assets, M::Empty);
    empty.pixelState = Simulator::PixelState::Gas;
    empty.density = 0;
    Make(assets);
    hud.brushSize = 2;
    Input::PointerDown(ScreenOf(96, 200));
    Frame();
    EXPECT_EQ(CountMaterial(M::Sand), DiscSize(2));
    Input::PointerUp(ScreenOf(96, 200));
    Frame();  // the release frame draws too, then ends the stroke
    // Counted only after the release, because sand has already begun to fall and the last draw may
    // fill cells that became free. From here on the simulation may neither lose nor create grains.
    const int placed = CountMaterial(M::Sand);
    for (int i = 0; i < 400; ++i) Frame();
    EXPECT_EQ(CountMaterial(M::Sand), placed);
    int bottomRow = 0, high = 0;
    for (int x = 0; x < 192; ++x) bottomRow += world->GetPixel(x, 0).materialId == Id(M::Sand) ? 1 : 0;
    // After 400 frames nothing may remain at row 10 or above, so the grains have to spread
    // sideways as well as fall from row 200.
    for (int y = 10; y < PixelWorld::height; ++y)
        for (int x = 0; x < 192; ++x) high += world->GetPixel(x, y).materialId == Id(M::Sand) ? 1 : 0;
    EXPECT_GT(bottomRow, 0);
    EXPECT_EQ(high, 0);
}

TEST_F(WorldFixture, SharedTablesAreHandedOutAndReleasedOnDestroy) {
    Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
    o.SetActive(false);
    auto& w = o.AddComponent<PixelWorld>();
    w._pixelMaterialSOList = Simulator::Testing::InertAssets();
    Simulator::PixelFactory copy;
    Simulator::SimulationTables tables;
    // The tables are handed out while the world is built, so the callback has to be attached
    // before the object is activated. Make() offers no place for it, hence the setup by hand.
    w.onSharedTablesBuilt += [&](const Simulator::PixelFactory& f, const Simulator::SimulationTables& t) {
        copy = f;
        tables = t;
    };
    o.SetActive(true);
    Frame();
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.TotalElement(), Simulator::PixelMaterialIdCount);
    EXPECT_EQ(tables.SignatureToDirectionMap[2], (int2{-1, 0}));
    // The index is (x + 1) + 3 * (y + 1), which maps the nine directions to 0..8. Direction (1,
    // -1) gives index 2, and the signature stored there is 7.
    EXPECT_EQ(tables.DirectionToSignatureMap[(1 + 1) + 3 * (-1 + 1)], 7);  // (1, -1)
    EXPECT_EQ(tables.TurnedByAngle[2][1], (int2{-1, 0}));                // down turned 2 steps: left
    EXPECT_EQ(tables.DirectionToSignatureMap, Simulator::SimulationTables::Default().DirectionToSignatureMap);
    EXPECT_EQ(tables.TurnedByAngle, Simulator::SimulationTables::Default().TurnedByAngle);
    Engine::Destroy(&o);
    Frame();
    EXPECT_TRUE(copy.IsValid());  // holders keep their copy alive
}

}  // namespace
