/*
 * Checks the shipped palette files and the panel built from them. The first tests load the content
 * and compare it with the material files, the word table and the icons. The next feed broken or
 * missing input to Parse and Load, where a fault has to be logged, counted and left out instead of
 * stopping the load. The last build the panel on a frame loop and check selection and scrolling to
 * the pixel. The resource root is shared by the process, so the test that points it elsewhere sets
 * it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Resources.h"
#include "shared/Localize/LocalizeManager.h"
#include "shared/Localize/LocalizeCSVUtil.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/ElementOptionPanelBuilder.h"
#include "world/Palette/PaletteContent.h"

using namespace Tessark;
using namespace Tessark::UI;
using Simulator::PixelMaterialId;
namespace fs = std::filesystem;

namespace {

struct ShippedPalette : ::testing::Test {
    void SetUp() override { Engine::Resources::SetRoot(TESSARK_CONTENT_DIR); }
};

bool HasMaterialFile(PixelMaterialId id) {
    // The material's name is the file name, so Sand is looked for as materials/Sand.json under the
    // content folder.
    return fs::exists(fs::path(TESSARK_CONTENT_DIR) / "materials" / (std::string(Simulator::ToString(id)) + ".json"));
}

TEST_F(ShippedPalette, LoadsWithoutFaultsAndEveryItemNamesARealMaterial) {
    Engine::Log::Capture capture;
    auto content = Data::PaletteContent::Load();
    EXPECT_EQ(content.errorCount, 0);
    for (const auto& m : capture.Messages()) ADD_FAILURE() << m;
    ASSERT_FALSE(content.items.empty());
    std::set<std::string> names;
    for (const auto& item : content.items) {
        EXPECT_TRUE(names.insert(item->name).second) << "repeated " << item->name;
        EXPECT_NE(item->elementCreateId, PixelMaterialId::Empty) << item->name;
        EXPECT_TRUE(HasMaterialFile(item->elementCreateId)) << item->name;
        // Spouts share one material and differ in what they emit, so the emitted material is
        // checked for a file too.
        if (item->IsSpout()) {
            EXPECT_NE(item->spoutSpawnId, PixelMaterialId::Empty) << item->name;
            EXPECT_TRUE(HasMaterialFile(item->spoutSpawnId)) << item->name;
        }
        EXPECT_EQ(item->languageKey, "element_" + item->name);
        EXPECT_GE(item->price, 0);
    }
}

TEST_F(ShippedPalette, EveryItemIsOnOnePageAndTheDefaultIsSand) {
    auto content = Data::PaletteContent::Load();
    // One set serves the pages together, so a repeat within a page fails just as one across pages
    // does.
    std::set<std::string> listed;
    std::set<Category> categories;
    std::vector<Data::ElementItemPtr> order;
    for (const auto& page : content.pages) {
        EXPECT_TRUE(categories.insert(page.category).second) << "two pages of " << CategoryName(page.category);
        EXPECT_FALSE(page.items.empty()) << CategoryName(page.category);
        for (const auto& item : page.items) {
            EXPECT_TRUE(listed.insert(item->name).second) << item->name << " is on two pages";
            order.push_back(item);
        }
    }
    EXPECT_EQ(listed.size(), content.items.size()) << "an item on no page is never shown";
    // The default index counts through the pages' items in page order, not through content.items,
    // and this guard keeps the lookup below in range.
    ASSERT_GT(order.size(), static_cast<size_t>(ElementOptionPanel::DefaultElementIndex));
    EXPECT_EQ(order[ElementOptionPanel::DefaultElementIndex]->elementCreateId, PixelMaterialId::Sand);
    for (const auto& item : content.defaultBaseLine) EXPECT_TRUE(listed.contains(item->name)) << item->name;
}

TEST_F(ShippedPalette, TheFirstItemsOfTheAllPageHaveWordsInEveryLanguage) {
    auto csv = Engine::Resources::LoadText(Localize::LocalizeManager::DefaultWordFile);
    ASSERT_TRUE(csv.has_value()) << csv.error();
    auto table = Localize::LocalizeCSVUtil::Parse(*csv);
    ASSERT_TRUE(table.has_value()) << table.error();
    auto content = Data::PaletteContent::Load();
    ASSERT_FALSE(content.defaultBaseLine.empty());
    for (const auto& item : content.defaultBaseLine) {
        auto entry = table->find(item->languageKey);
        ASSERT_NE(entry, table->end()) << item->languageKey;
        // This counts the entries and does not look at whether a word is blank.
        EXPECT_EQ(entry->second.LanguageList.size(), static_cast<size_t>(Localize::LanguageCount)) << item->languageKey;
    }
}

TEST_F(ShippedPalette, EveryPaintableMaterialHasAnItem) {
    auto content = Data::PaletteContent::Load();
    std::set<PixelMaterialId> painted;
    for (const auto& item : content.items) painted.insert(item->elementCreateId);
    // Not paintable: nothing, the world's edge, the spout itself (offered per emitted
    // material), debugging and picture cells, and the inner parts of people and fireworks.
    const std::set<PixelMaterialId> inner{PixelMaterialId::Empty, PixelMaterialId::Border, PixelMaterialId::Debug,
                                          PixelMaterialId::Prop,  PixelMaterialId::Image,  PixelMaterialId::FwEmber,
                                          PixelMaterialId::Head,  PixelMaterialId::Body};
    // The loop walks the enum by number from 0, so a newly added material fails here until it gets
    // a palette item or a place in the set above.
    for (int id = 0; id < Simulator::PixelMaterialIdCount; ++id) {
        const auto m = static_cast<PixelMaterialId>(id);
        if (inner.contains(m)) continue;
        EXPECT_TRUE(painted.contains(m)) << Simulator::ToString(m) << " has no palette item";
    }
}

// Every item shows a picture of its own: a drawn one or one made from its material.
TEST_F(ShippedPalette, EveryItemHasItsOwnIcon) {
    Engine::Log::Capture capture;
    auto content = Data::PaletteContent::Load();
    for (const auto& m : capture.Messages()) ADD_FAILURE() << m;
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const auto& item : content.items) {
        ASSERT_TRUE(item->icon) << item->name;
        const auto& texture = item->icon->texture;
        ASSERT_TRUE(texture) << item->name;
        EXPECT_GE(texture->width(), 48) << item->name << " has no real picture";
        std::vector<uint8_t> bytes;
        for (const auto& c : texture->GetRawTextureData()) bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
        // When the picture is already known, emplace keeps the earlier entry, so it->second names
        // the item that had it first.
        auto [it, fresh] = seen.emplace(std::move(bytes), item->name);
        // Spouts of one material may share; two materials may not.
        EXPECT_TRUE(fresh) << item->name << " shows the same icon as " << it->second;
    }
}

TEST(PaletteContentFaults, BadEntriesAreLoggedAndLeftOut) {
    Engine::Log::Capture capture;
    auto content = Data::PaletteContent::Parse(nlohmann::json::parse(R"({
        "items": [
            {"name": "Sand", "elementCreateId": "Sand"},
            {"name": "Ghost", "elementCreateId": "NoSuchMaterial"},
            {"name": "Sand", "elementCreateId": "Water"},
            {"name": "BadSpout", "elementCreateId": "Spout"},
            {"name": "Dear", "elementCreateId": "Gold", "price": -5},
            {"elementCreateId": "Water"},
            7
        ],
        "pages": [
            {"category": "Ground", "items": ["Sand", "Ghost"]},
            {"category": "All", "items": ["Sand"]},
            {"category": "Sweets", "items": ["Sand"]},
            {"category": "Other", "items": "Sand"}
        ],
        "defaultBaseLine": ["Ghost", "Sand"]
    })"),
                                               "test");
    // The first Sand is kept; the second is dropped although it names another material, and the
    // check below tells which of them stayed.
    ASSERT_EQ(content.items.size(), 1u);
    EXPECT_EQ(content.items[0]->elementCreateId, PixelMaterialId::Sand);
    ASSERT_EQ(content.pages.size(), 2u);
    EXPECT_EQ(content.pages[0].items.size(), 1u);
    EXPECT_TRUE(content.pages[1].items.empty());
    EXPECT_EQ(content.defaultBaseLine.size(), 1u);
    // The count adds up as six bad items, the unknown Ghost on the Ground page, one fault for each
    // of the other three pages and Ghost again in the base line: 6 + 1 + 3 + 1 = 11.
    EXPECT_EQ(content.errorCount, 11);
    EXPECT_TRUE(capture.Contains("NoSuchMaterial"));
    EXPECT_TRUE(capture.Contains("Duplicate: Sand"));
    EXPECT_TRUE(capture.Contains("BadSpout: unknown spoutSpawnId"));
    EXPECT_TRUE(capture.Contains("Dear: price"));
    EXPECT_TRUE(capture.Contains("unknown category \"Sweets\""));
}

TEST(PaletteContentFaults, MissingOrBrokenFilesGiveAnEmptyPalette) {
    // The test's name is part of the folder, so tests running side by side do not share it;
    // leftovers of an earlier run are removed first.
    const fs::path dir = fs::temp_directory_path() / (std::string("tessark_palette_content_faults_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "palette");
    {
        // The stream is a temporary, so it is closed and the text written out by the end of the
        // statement, before Load reads it.
        std::ofstream(dir / "palette" / "Broken.json") << "{ \"items\": [ ";
        std::ofstream(dir / "palette" / "List.json") << "[1, 2]";
    }
    Engine::Resources::SetRoot(dir);
    Engine::Log::Capture capture;
    // Three ways to fail: no such file, JSON that breaks off, and valid JSON that is a list
    // instead of an object. The paths leave out the extension.
    for (const char* path : {"palette/Missing", "palette/Broken", "palette/List"}) {
        auto content = Data::PaletteContent::Load(path);
        EXPECT_TRUE(content.items.empty()) << path;
        EXPECT_TRUE(content.pages.empty()) << path;
        EXPECT_GT(content.errorCount, 0) << path;
    }
    EXPECT_TRUE(capture.Contains("palette/Broken: not valid JSON"));
    EXPECT_TRUE(capture.Contains("palette/Missing"));
    EXPECT_TRUE(capture.Contains("not an object"));
    fs::remove_all(dir);
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
}

TEST(PaletteContentFaults, AnEmptyPaletteStillBuildsAndAnswers) {
    Engine::FrameLoop loop;
    loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
    Engine::Scene* scene = loop.scenes().LoadScene("Gameplay");
    auto& canvas = scene->CreateGameObject("Canvas");
    canvas.AddComponent<Engine::UI::Canvas>();
    Models::UserData user;
    RemoteConfigStaticValueHandler remote;
    auto& panel = ElementOptionPanelBuilder::Build(canvas, Data::PaletteContent{});
    panel.Construct(user, remote);
    Engine::Log::Capture capture;
    // With no items the default index points at nothing: the call is logged, and the selection
    // stays at Empty.
    panel.SetDefaultCreateMaterial();
    panel.Display(true);
    panel.ScrollToElement(PixelMaterialId::Sand);
    panel.ShowOnlyElements(std::set<int>{1});
    panel.Filter("sand");
    panel.Filter("");
    EXPECT_EQ(panel.GetCurrentSelectElementName(), "Empty");
    EXPECT_EQ(panel.GetElementView(PixelMaterialId::Sand), nullptr);
    EXPECT_TRUE(capture.Contains("cannot select item 35"));
    // One frame shows that the empty panel also survives running.
    loop.Step(1.f / 60);
}

// The shipped palette, built the way the gameplay scene builds it.
struct ShippedPanel : ShippedPalette {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    Models::UserData user;
    ElementOptionPanel* panel = nullptr;

    void SetUp() override {
        ShippedPalette::SetUp();
        Engine::Screen::Set(1080, 1920);
        // The override comes before the stores are reset and cleared, so that they work in a
        // temporary folder of this test and not on real saved data.
        Engine::DataFolder::SetOverride(fs::temp_directory_path() / (std::string("tessark_palette_shipped_data_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
        Engine::SaveFileStore::ResetDefault();
        Engine::PrefsStore::Default().DeleteAll();
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Gameplay");
        auto& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        canvas.AddComponent<Engine::UI::CanvasScaler>();
        panel = &ElementOptionPanelBuilder::Build(canvas, Data::PaletteContent::Load());
        RemoteConfigStaticValueHandler remote;
        panel->Construct(user, remote);
        panel->Display(true);
        Engine::UI::RunLayout();
    }
    // The stores are cleared and let go while the override still stands; only then is the folder
    // removed.
    void TearDown() override {
        Engine::PrefsStore::Default().DeleteAll();
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(fs::temp_directory_path() / (std::string("tessark_palette_shipped_data_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    // Grows as the content moves up, that is, as the page is scrolled down.
    float ContentY() const { return panel->CurrentScrollView()->content->rectTransform().anchoredPosition.y; }
};

TEST_F(ShippedPanel, TheDefaultElementPaintsSand) {
    std::vector<PixelMaterialId> painted;
    panel->onMaterialDataSelect.Subscribe([&](const Data::ElementShopItemSO& item) { painted.push_back(item.elementCreateId); });
    panel->SetDefaultCreateMaterial();
    // Compared as a whole list, so the event must fire exactly once.
    EXPECT_EQ(painted, std::vector<PixelMaterialId>{PixelMaterialId::Sand});
    EXPECT_EQ(panel->GetCurrentSelectElementName(), "Sand");
    EXPECT_FALSE(panel->FindItemView("Sand")->_lockGroupObject->activeSelf()) << "the default element is free";
}

TEST_F(ShippedPanel, ScrollingBringsAnElementIntoViewFromBelowAndAbove) {
    panel->SetActivePageIndex(1, false);  // Destruction: 35 buttons in nine rows of four
    Engine::UI::RunLayout();
    ASSERT_EQ(panel->GetElementPage(1)->Category, Category::Destruction);
    const auto* last = panel->GetElementPage(1)->Views.back();
    // A view's id is an index into Items(), not a material id.
    const auto lastId = panel->Items()[static_cast<size_t>(last->id)]->elementCreateId;
    // Row 8 centre: -(24 + 8 * 256) - 120; the viewport is 1920 - 160 - 200 = 1560 high.
    panel->ScrollToElement(lastId);
    // The centre lies 2192 down and the button reaches 120 further, to 2312; with that edge at the
    // bottom of the 1560 high viewport the content stands at 752.
    EXPECT_FLOAT_EQ(ContentY(), 2192 + 120 - 1560);
    const auto firstId = panel->Items()[static_cast<size_t>(panel->GetElementPage(1)->Views.front()->id)]->elementCreateId;
    panel->ScrollToElement(firstId);
    // Scrolling back up puts the button's top edge at the top of the viewport: its centre at 24 +
    // 120 = 144, less 120, gives 24.
    EXPECT_FLOAT_EQ(ContentY(), 24);
    panel->ScrollToElement(firstId);
    EXPECT_FLOAT_EQ(ContentY(), 24) << "in view: no move";

    bool done = false;
    // run must outlive the task, because a coroutine lambda reads its captures through the closure
    // object.
    auto run = [&]() -> Engine::Task<void> {
        co_await panel->DoScrollToElement(lastId, 0.25f);
        done = true;
    };
    run().Forget();
    for (int i = 0; i < 20; ++i) loop.Step(1.f / 60);
    // After 20 frames, 0.33 seconds, the content has arrived but the task still waits; it has
    // finished by frame 35, at 0.58 seconds. Code that awaits it therefore resumes some time after
    // the arrival.
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(ContentY(), 752);
    for (int i = 0; i < 15; ++i) loop.Step(1.f / 60);
    EXPECT_TRUE(done);
}

TEST_F(ShippedPanel, ALongCategoryBarCentresTheChosenTab) {
    auto& content = panel->_categoryButtonHolder->rectTransform();
    const float w = Engine::UI::CanvasRect(panel->_categoryButtonScrollRect->gameObject()).width;
    const float c = Engine::UI::CanvasRect(*panel->_categoryButtonHolder).width;
    ASSERT_GT(c, w);
    panel->SetActivePageIndex(5, false);
    // The offset puts the tab's position at half the viewport width: with a width of 1000 and a
    // tab at 700 it would be 500 - 700 = -200.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, w / 2 - panel->GetCategoryButton(5)->RectTransform().anchoredPosition.x);
    panel->SetActivePageIndex(static_cast<int>(panel->_categoryButtons.size()) - 1, false);
    // The last tab cannot be centred, so the bar stops with its right end at the viewport's edge;
    // 1500 of content in a width of 1000 would stop at -500.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -(c - w));
}

}  // namespace
