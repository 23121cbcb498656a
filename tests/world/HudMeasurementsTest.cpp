#include "HudTestSupport.h"
#include "sim/TestTables.h"
#include "world/PixelWorld.h"

using namespace HudTest;
using Tessark::UI::GameUI;

namespace {

// On the 1024 x 2048 test screen with no density a phone banner is 1024 / 320 * 50 = 160
// pixels high, and the camera shows 128 pixels per world unit, 100 cells per unit.
struct HudMeasurementsTest : HudFixture {
    GameUI* hud = nullptr;
    Engine::GameObject* toolbar = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        hud = &canvasObject->CreateChild("Hud").AddComponent<GameUI>();
        hud->canvas = canvasObject->GetComponent<Engine::UI::Canvas>();
        toolbar = &canvasObject->CreateChild("BottomGroup");
        RectTransform().anchorMin = {0, 0};
        RectTransform().anchorMax = {1, 0};
        RectTransform().pivot = {0.5f, 0};
        hud->_bottomGroupRect = toolbar;
    }
    Engine::RectTransform& RectTransform() { return toolbar->rectTransform(); }
    void ToolbarHeight(float pixels) { RectTransform().sizeDelta = {0, pixels}; }
};

TEST_F(HudMeasurementsTest, ToolbarHeightInCellsAndPixels) {
    struct Case {
        float pixels;
        int cells;
        float topPixels;
    };
    // 256 px: y = -6 units, 8 - 6 = 2 units; 240 px: 1.875 units floored; 0 px: nothing.
    for (Case c : {Case{256, 200, 256}, Case{240, 187, 240}, Case{0, 0, 0}, Case{1024, 800, 1024}, Case{100.5f, 78, 101}}) {
        ToolbarHeight(c.pixels);
        EXPECT_EQ(hud->GetBottomGroupHeight(), c.cells) << c.pixels;
        EXPECT_FLOAT_EQ(hud->GetBottomGroupHeightSP(), c.topPixels) << c.pixels;
    }
}

TEST_F(HudMeasurementsTest, ToolbarUsesTheCanvasCameraNotTheMainOne) {
    auto& hudCamera = scene->CreateGameObject("HudCamera").AddComponent<Engine::Camera>();
    hudCamera.orthographicSize = 4;
    hud->canvas->worldCamera = &hudCamera;
    ToolbarHeight(256);
    EXPECT_EQ(hud->GetBottomGroupHeight(), 100);
    // Without a canvas camera the main camera measures.
    hud->canvas->worldCamera = nullptr;
    EXPECT_EQ(hud->GetBottomGroupHeight(), 200);
}

TEST_F(HudMeasurementsTest, BannerAndUnsafeTopInCells) {
    // Full safe area: the banner alone, 160 px = 1.25 units.
    EXPECT_EQ(hud->GetBannerTopHeight(), 125);
    EXPECT_FLOAT_EQ(hud->GetSafeHeightSP(), 2048 - 160);
    // A notch of 128 px adds one unit.
    Engine::Screen::SetSafeArea({0, 0, 1024, 1920});
    EXPECT_EQ(hud->GetBannerTopHeight(), 225);
    EXPECT_FLOAT_EQ(hud->GetSafeHeightSP(), 1920 - 160);
    // Partial cells round up.
    Engine::Screen::SetSafeArea({0, 0, 1024, 2047});
    EXPECT_EQ(hud->GetBannerTopHeight(), 126);
}

TEST_F(HudMeasurementsTest, SafeHeightMayBeNegativeOnAVeryShortSafeArea) {
    Engine::Screen::SetSafeArea({0, 0, 1024, 100});
    EXPECT_FLOAT_EQ(hud->GetSafeHeightSP(), -60);
}

TEST_F(HudMeasurementsTest, SafeHeightCountsWholePixels) {
    // A 1000 px wide screen has a 156.25 px banner, taken as 156.
    Engine::Screen::Set(1000, 2048);
    EXPECT_FLOAT_EQ(hud->GetSafeHeightSP(), 2048 - 156);
}

TEST_F(HudMeasurementsTest, MissingCameraOrToolbarMeasuresNothingAndSaysSo) {
    Engine::Log::Capture log;
    hud->_bottomGroupRect = nullptr;
    EXPECT_EQ(hud->GetBottomGroupHeight(), 0);
    EXPECT_FLOAT_EQ(hud->GetBottomGroupHeightSP(), 0);
    EXPECT_TRUE(log.Contains("toolbar height"));
}

TEST_F(HudMeasurementsTest, TheWorldFitsBetweenToolbarAndBanner) {
    ToolbarHeight(256);
    Engine::GameObject& o = scene->CreateGameObject("PixelWorld");
    o.SetActive(false);
    auto& world = o.AddComponent<PixelWorld>();
    world._pixelMaterialSOList = Simulator::Testing::InertAssets();
    world._mainCam = camera;
    world.Construct({nullptr, nullptr, hud, nullptr, nullptr, nullptr, nullptr});
    o.SetActive(true);
    Frame();
    // The world sets the camera to show 192 cells across, 384 down at aspect 0.5, so the
    // 256 px toolbar is 48 cells and the 160 px banner 30 (give or take the float rounding
    // the measurements floor and ceil).
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.92f);
    const int bottom = hud->GetBottomGroupHeight(), top = hud->GetBannerTopHeight();
    EXPECT_NEAR(bottom, 48, 1);
    EXPECT_NEAR(top, 30, 1);
    EXPECT_EQ(PixelWorld::height, 384 - bottom - top);
    // A touch at the toolbar's top edge is row 0; one at the banner's bottom edge is the top row.
    Engine::Input::SetPointerPosition({512, 256});
    EXPECT_EQ(world.MousePosToPixelWorld().y, 0);
    Engine::Input::SetPointerPosition({512, 2048 - 160});
    EXPECT_EQ(world.MousePosToPixelWorld().y, PixelWorld::height);
}

}  // namespace
