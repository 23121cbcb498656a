/*
 * Checks the joints between the element palette and its surroundings: the toolbar widgets, the
 * world, the flow and HUD adapters, and the icon strip. The fixture builds a real panel from a
 * small JSON catalogue, passes it the toolbar parts that the builder made, and constructs it with
 * empty user data. Tests then act on one side, by a click, a setter or an adapter call, and read
 * the result on the other. Tests that depend on elapsed time or on start-up work advance it by
 * stepping the fixture's frame loop, so no real waiting is involved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "world/Palette/ElementOptionPanelBuilder.h"
#include "world/Palette/ElementOptionPanelFlowLink.h"
#include "world/Palette/PaletteLinks.h"
#include "world/Palette/ViewIconPopulator.h"
#include "world/PixelWorld.h"

using namespace Tessark;
using namespace Tessark::UI;
using Simulator::PixelMaterialId;
namespace fs = std::filesystem;

namespace {

// The catalogue is kept to three items on two pages, so valid indices are 0 to 2 and an attempt to
// select index 35 must fail. SpoutOil covers the case where the created material (Spout) differs
// from the one it spawns (Oil).
constexpr const char* kContent = R"({
 "items": [
  {"name": "Sand", "elementCreateId": "Sand"},
  {"name": "Water", "elementCreateId": "Water"},
  {"name": "SpoutOil", "elementCreateId": "Spout", "spoutSpawnId": "Oil"}
 ],
 "pages": [{"category": "Ground", "items": ["Sand"]}, {"category": "Liquids", "items": ["Water", "SpoutOil"]}]
})";

// The folder name ends in the running test's name, so two tests of this fixture do not share saved
// data. The raw pointers refer to objects owned by the scene inside loop.
struct LinksFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / (std::string("tessark_palette_links_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* toolbar = nullptr;
    Models::UserData user;
    PaletteHudParts parts;
    ElementOptionPanel* panel = nullptr;

    // The folder is emptied and set as the override before the default save store is reset, so a
    // store opened afterwards starts from this test's empty folder. BuildHudParts must run before
    // Build, which takes the finished parts.
    void SetUp() override {
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::Screen::Set(1080, 1920);
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Gameplay");
        canvas = &scene->CreateGameObject("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        toolbar = &canvas->CreateChild("BottomGroup");
        parts = ElementOptionPanelBuilder::BuildHudParts(*toolbar);
        panel = &ElementOptionPanelBuilder::Build(*canvas, Data::PaletteContent::Parse(nlohmann::json::parse(kContent), "test"),
                                                  parts);
        RemoteConfigStaticValueHandler remote;
        panel->Construct(user, remote);
    }
    // The store is reset while the override still points at the test folder, and the folder is
    // deleted last, so nothing is written into it after removal.
    void TearDown() override {
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }
};

TEST_F(LinksFixture, TheToolbarPartsOpenThePanelAndShowTheSelection) {
    ASSERT_TRUE(parts.openBtn->SimulateClick());
    EXPECT_TRUE(panel->IsDisplay());
    ASSERT_TRUE(panel->FindItemView("Water")->mainBtn->SimulateClick());
    EXPECT_FALSE(panel->IsDisplay());
    EXPECT_EQ(parts.createElementNameText->text, "Water");
    panel->SetEraseElement();
    EXPECT_TRUE(parts.eraseBtnActiveFrame->activeSelf());
    EXPECT_EQ(parts.createElementIconImage->sprite, parts.eraseIconSprite);
    panel->SwitchGyroToggleView(false);
    EXPECT_EQ(parts.gyroGravityIconImage->sprite, parts.gyroGravityOffSprite);
    // Locking has two effects, both checked: the button refuses the click, shown by SimulateClick
    // returning false, and the lock image appears.
    panel->clearAllBtn->SetLock(true);
    EXPECT_FALSE(panel->clearAllBtn->button->SimulateClick());
    EXPECT_TRUE(panel->clearAllBtn->_lockImage->gameObject().activeSelf());
}

TEST_F(LinksFixture, TheWorldPaintsWhatThePaletteSelects) {
    auto& holder = scene->CreateGameObject("World");
    holder.SetActive(false);  // the world is not built here; only its selection is read
    auto& world = holder.AddComponent<PixelWorld>();
    ConnectPaletteToWorld(*panel, world);
    panel->SetCreateMaterial(PixelMaterialId::Spout, PixelMaterialId::Oil);
    EXPECT_EQ(world.CreateId(), static_cast<int>(PixelMaterialId::Spout));
    panel->SetCreateMaterial(PixelMaterialId::Water);
    EXPECT_EQ(world.CreateId(), static_cast<int>(PixelMaterialId::Water));

    // Only the world is injected, with no ads or HUD. Showing the panel must then pause the world,
    // and hiding it must release the pause.
    panel->Inject(nullptr, nullptr, &world);
    panel->Display(true);
    EXPECT_TRUE(world.IsUniversalPause);
    panel->Display(false);
    EXPECT_FALSE(world.IsUniversalPause);
}

TEST_F(LinksFixture, TheFlowLinkReachesModeCountsAndStopwatch) {
    ElementOptionPanelFlowLink flow(*panel);
    flow.SetMode(GameMode::Destruction);
    EXPECT_EQ(panel->Mode(), GameMode::Destruction);
    EXPECT_EQ(flow.gyroGravityBtn(), parts.gyroGravityBtn->button);
    flow.SetSelectElementCount(3);
    EXPECT_EQ(panel->SelectElementCount, 3);
    flow.StartSandModeStopWatch();
    // Thirty steps of 0.1 s make about 3 s of play. The second batch of thirty runs after the stop
    // and must add nothing, so the expected total is 3 and not 6.
    for (int i = 0; i < 30; ++i) loop.Step(0.1f);
    flow.StopSandModeStopWatch();
    for (int i = 0; i < 30; ++i) loop.Step(0.1f);
    EXPECT_EQ(panel->SandModeTimePlay(), 3);
    flow.SetDefaultCreateMaterial();  // three items: nothing at 35, logged
    EXPECT_EQ(flow.GetCurrentSelectElementName(), "Sand");
}

TEST_F(LinksFixture, TheHudLinkReadsTheWorldHud) {
    FixedWorldHud hud;
    hud.brushSize = 6;
    hud.brushIntensity = 0.3f;
    WorldHudPaletteLink link(hud);
    EXPECT_EQ(link.BrushSize(), 6);
    EXPECT_FLOAT_EQ(link.BrushIntensity(), 0.3f);
}

TEST_F(LinksFixture, AnIconStripShowsOneIconPerItem) {
    auto& strip = canvas->CreateChild("Strip");
    // The strip stays inactive until the template, holder and list are assigned, so the populator
    // is not activated with empty fields.
    strip.SetActive(false);
    auto& iconTemplate = strip.CreateChild("IconTemplate");
    iconTemplate.AddComponent<Engine::UI::Image>();
    iconTemplate.AddComponent<ViewIcon>();
    iconTemplate.SetActive(false);
    auto& holder = strip.CreateChild("Holder");
    auto& populator = strip.AddComponent<ViewIconPopulator>();
    populator._iconTemplate = &iconTemplate;
    populator.m_contentHolder = &holder;
    auto sprite = std::make_shared<Engine::Sprite>();
    auto item = std::make_shared<Data::ElementShopItemSO>();
    item->name = "Sand";
    item->icon = sprite;
    // One item is made by hand with a known sprite, the other is the catalogue's Water at index 1,
    // which gives two expected icons.
    populator.m_dataList = {item, panel->Items()[1]};
    strip.SetActive(true);
    loop.Step(1.f / 60);
    ASSERT_EQ(populator.Icons().size(), 2u);
    EXPECT_EQ(holder.childCount(), 2u);
    EXPECT_EQ(populator.Icons()[0]->iconImage->sprite, sprite);
    // The template itself is inactive, so an active child shows that the populator switches its
    // copies on. The next check makes sure the icon refers to the copy's own image and not to the
    // template's.
    EXPECT_TRUE(holder.GetChild(0).activeSelf());
    EXPECT_NE(populator.Icons()[0]->iconImage, iconTemplate.GetComponent<Engine::UI::Image>());
}

}  // namespace
