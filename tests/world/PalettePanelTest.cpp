/*
 * Exercises the palette panel as a player and a level would: tapping items, switching pages,
 * searching, unlocking, restricting the offer and changing language. A test calls Build itself,
 * because SetUp prepares only stores, screen and scene; Build wires the panel to fakes for ads,
 * the unlock popup and the HUD, and collects raised selections in a list. Analytics arrive through
 * a global instance that the fixture sets and clears. Taps go through the real buttons, so a tap
 * runs the panel's own path from lock check to ad, selection, logging and closing. Sandbox is the
 * mode a built panel starts in, and tests that need another one switch to it explicitly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "sdk/Core/FirebaseService.h"
#include "shared/Localize/LocalizeManager.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/Palette/ElementOptionPanelBuilder.h"
#include "world/Palette/PaletteContent.h"

using namespace Tessark;
using namespace Tessark::UI;
using CorvaneSDK::Ads::Core::EventParameters;
using CorvaneSDK::Ads::Core::FirebaseService;
using Simulator::PixelMaterialId;
namespace fs = std::filesystem;

namespace {

// Stores events in the order they were logged, so tests can count names or inspect the latest
// parameters. The two paid-ad callbacks are accepted and dropped.
class RecordingAnalytics final : public FirebaseService {
public:
    std::vector<std::pair<std::string, EventParameters>> events;
    void Init() override {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
    // Parameters of the last event of that name, as text; a missing event or parameter
    // reads as "<none>".
    struct Parameters {
        std::map<std::string, std::string> values;
        std::string at(const std::string& key) const {
            auto it = values.find(key);
            return it == values.end() ? "<none>" : it->second;
        }
        // True both for an event that was never logged and for one logged without parameters; use
        // Names to tell the two apart.
        bool empty() const { return values.empty(); }
        void clear() { values.clear(); }
        std::string& operator[](const std::string& key) { return values[key]; }
    };
    Parameters Last(const std::string& name) const {
        Parameters out;
        for (auto& [n, ps] : events)
            if (n == name) {
                out.clear();
                for (auto& p : ps) out[p.eventName] = p.ValueText();
            }
        return out;
    }

protected:
    void* GetRemoteConfigRecord(const std::type_info&) override { return nullptr; }
};

// Stands in for the ad service with two independent switches: showAd is only the returned answer,
// while holdContinue decides whether the continuation runs at once or waits in held. A test can
// thus hold an ad "open" and close it later by calling the stored function.
class ScriptedAds final : public IWorldAds {
public:
    bool showAd = false;
    bool holdContinue = false;
    std::vector<std::string> placements;
    std::vector<std::function<void()>> held;
    int resets = 0;
    bool ShowInterstitial(std::string_view placement, std::function<void()> onContinue) override {
        // The view is copied into a string here, so the record stays valid after the caller's text
        // is gone.
        placements.emplace_back(placement);
        // Without holding, the continuation finishes before this method returns, so a sandbox tap
        // has already selected its item when the click call comes back.
        if (holdContinue) held.push_back(std::move(onContinue));
        else if (onContinue) onContinue();
        return showAd;
    }
    void ResetAdBreakTimer() override { ++resets; }
};

// Records which items were offered for sale and sells nothing. Tests play a finished purchase by
// raising onFinishBuyingItem themselves.
class FakeUnlockPopup final : public IElementSellingPopup {
public:
    std::vector<std::string> opened;
    void InitView(const Data::ElementItemPtr& item) override { opened.push_back(item->name); }
};

// Fixed values that must reappear as text in the item-select event: 4 as "size" and 0.6 as
// "intensive".
class FakeHud final : public IPaletteHud {
public:
    int BrushSize() const override { return 4; }
    float BrushIntensity() const override { return 0.6f; }
};

// Eight items whose page order gives ids 0 (Bomb) to 7 (SpoutOil); many tests rely on these
// numbers. Nuke and SpoutOil carry a price and so start locked. Both spouts share the create id
// Spout and differ only in what they spawn. The baseline list puts Water before Sand, the reverse
// of their id order, so the All page's order can be told from the plain one.
constexpr const char* kContent = R"({
 "items": [
  {"name": "Bomb", "elementCreateId": "Bomb", "languageKey": "element_Bomb"},
  {"name": "Nuke", "elementCreateId": "Nuke", "languageKey": "element_Nuke", "price": 300},
  {"name": "Sand", "elementCreateId": "Sand", "languageKey": "element_Sand"},
  {"name": "Dirt", "elementCreateId": "Dirt", "languageKey": "element_Dirt"},
  {"name": "Water", "elementCreateId": "Water", "languageKey": "element_Water"},
  {"name": "Oil", "elementCreateId": "Oil", "languageKey": "element_Oil"},
  {"name": "SpoutWater", "elementCreateId": "Spout", "spoutSpawnId": "Water", "languageKey": "element_SpoutWater"},
  {"name": "SpoutOil", "elementCreateId": "Spout", "spoutSpawnId": "Oil", "languageKey": "element_SpoutOil", "price": 100}
 ],
 "pages": [
  {"category": "Destruction", "items": ["Bomb", "Nuke"]},
  {"category": "Ground", "items": ["Sand", "Dirt"]},
  {"category": "Liquids", "items": ["Water", "Oil", "SpoutWater", "SpoutOil"]}
 ],
 "defaultBaseLine": ["Water", "Sand"]
})";

// Owns the stores and fakes that the panel points at, while the panel and its widgets belong to
// the scene in loop. The pointers to panel and HUD parts stay null until Build has run, and words
// stays null until StartWords.
struct PaletteFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Engine::SaveFileStore> store;
    std::unique_ptr<Engine::PrefsStore> prefs;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    RecordingAnalytics analytics;
    ScriptedAds ads;
    FakeUnlockPopup popup;
    FakeHud hud;
    Models::UserData user;
    Localize::LocalizeManager* words = nullptr;
    ElementOptionPanel* panel = nullptr;
    Engine::UI::Button* openBtn = nullptr;
    Engine::UI::Image* hudIcon = nullptr;
    Engine::UI::Text* hudName = nullptr;
    Engine::GameObject* eraseFrame = nullptr;
    std::shared_ptr<Engine::Sprite> eraseSprite = std::make_shared<Engine::Sprite>();
    std::vector<std::string> selected;

    // The folder name joins suite and test name, so tests keep separate data. The explicit save
    // and prefs files sit beside the "data" folder of the default stores, which keeps the panel's
    // counters apart from the first-run switches.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("tessark_palette_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = std::make_unique<Engine::SaveFileStore>(dir / "SaveFile.json");
        prefs = std::make_unique<Engine::PrefsStore>(dir / "Prefs.json");
        // The default stores (first-run switches, once-only events) live in this test's folder.
        Engine::DataFolder::SetOverride(dir / "data");
        Engine::SaveFileStore::ResetDefault();
        Engine::Screen::Set(1080, 1920);
        FirebaseService::Instance = &analytics;
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Gameplay");
    }
    // The global analytics pointer is cleared first, since it refers to a member of this fixture
    // and would dangle once the fixture is destroyed.
    void TearDown() override {
        FirebaseService::Instance = nullptr;
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        // The stores write themselves back when they close; close them before the folder goes.
        prefs.reset();
        store.reset();
        fs::remove_all(dir);
    }

    // The object is inactive while the manager is added and filled, so it wakes at the final
    // SetActive with its store and table in place. Called before Build, the words are there when
    // the panel is constructed; called after, the panel has to pick them up later.
    void StartWords(Localize::WordTable table) {
        auto& o = scene->CreateGameObject("Words");
        o.SetActive(false);
        words = &o.AddComponent<Localize::LocalizeManager>();
        words->wordFilePath.clear();
        words->store = store.get();
        words->SetWordTable(std::move(table));
        o.SetActive(true);
    }

    // The order matters: the switches are written before the panel exists, the fakes are attached
    // and the selection listener subscribed before Construct, and layout runs last so that sizes
    // are known to the tests. Call it once per test, after StartWords if the words should be there
    // from the start.
    void Build(bool categoriesOn = true, const char* content = kContent) {
        // The category switch goes into the default prefs store, not into the fixture's prefs,
        // which receives the selection and click counters that tests read back.
        Engine::PrefsStore::Default().SetInt("rm_category_new_on", categoriesOn ? 1 : 0);
        Engine::PrefsStore::Default().SetInt("rm_tutorial_new_on", 1);
        auto& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        canvas.AddComponent<Engine::UI::CanvasScaler>();
        auto& hudRoot = canvas.CreateChild("Hud");
        PaletteHudParts parts;
        parts.openBtn = openBtn = &hudRoot.CreateChild("Open").AddComponent<Engine::UI::Button>();
        parts.createElementIconImage = hudIcon = &hudRoot.CreateChild("Icon").AddComponent<Engine::UI::Image>();
        parts.createElementNameText = hudName = &hudRoot.CreateChild("Name").AddComponent<Engine::UI::Text>();
        parts.eraseBtnActiveFrame = eraseFrame = &hudRoot.CreateChild("EraseFrame");
        parts.eraseIconSprite = eraseSprite;
        auto data = Data::PaletteContent::Parse(nlohmann::json::parse(content), "test");
        panel = &ElementOptionPanelBuilder::Build(canvas, data, parts);
        panel->_prefs = prefs.get();
        panel->_elementSellingPopupUI = &popup;
        panel->Inject(&ads, &hud, nullptr);
        panel->onMaterialDataSelect.Subscribe([this](const Data::ElementShopItemSO& item) { selected.push_back(item.name); });
        RemoteConfigStaticValueHandler remote;
        panel->Construct(user, remote);
        Engine::UI::RunLayout();
    }

    // The result is dereferenced unchecked, so the name must be one of the catalogue's item names.
    // It is the item name such as "SpoutWater", not the label "Spout Water".
    ElementItemView& View(std::string_view name) { return *panel->FindItemView(name); }
    bool Locked(std::string_view name) { return View(name)._lockGroupObject->activeSelf(); }
    bool Shown(std::string_view name) { return View(name).gameObject().activeSelf(); }
    // Names of the buttons under a page's holder, in sibling order.
    std::vector<std::string> Children(ElementOptionPage& page) {
        std::vector<std::string> out;
        for (size_t i = 0; i < page.ContentHolder->childCount(); ++i) out.push_back(page.ContentHolder->GetChild(i).name());
        return out;
    }
    // A tap needs the panel on screen.
    void Tap(std::string_view name) {
        // A sandbox selection closes the panel, so repeated taps need it reopened; if it is
        // already open, no second Display call is made. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        if (!panel->IsDisplay()) panel->Display(true);
        ASSERT_TRUE(View(name).mainBtn->SimulateClick());
    }
    // Moves the remembered time of the last item-select log far into the past, so that the minimum
    // gap between two logs cannot swallow the event a test wants to read.
    void AllowNextSelectLog() { analytics._lastLogButtonSelect = -1000; }
};

TEST_F(PaletteFixture, ButtonsAreNumberedPageAfterPageAndAllShowsTheBaselineFirst) {
    Build();
    std::vector<std::string> order;
    for (auto& item : panel->Items()) order.push_back(item->name);
    EXPECT_EQ(order, (std::vector<std::string>{"Bomb", "Nuke", "Sand", "Dirt", "Water", "Oil", "SpoutWater", "SpoutOil"}));
    for (size_t i = 0; i < panel->ItemViews().size(); ++i) EXPECT_EQ(panel->ItemViews()[i]->id, static_cast<int>(i));
    ASSERT_EQ(panel->ActivePageIndex(), 0);
    EXPECT_EQ(panel->GetElementPage(0), panel->_pageAll);
    // The two baseline items lead, then the rest follow in id order without being repeated: Water
    // (4) and Sand (2), then 0, 1, 3, 5, 6, 7.
    EXPECT_EQ(Children(*panel->_pageAll),
              (std::vector<std::string>{"Water", "Sand", "Bomb", "Nuke", "Dirt", "Oil", "SpoutWater", "SpoutOil"}));
    EXPECT_EQ(View("SpoutWater").nameText->text, "Spout Water");
    EXPECT_EQ(View("Sand").nameText->text, "Sand");
    EXPECT_TRUE(Locked("Nuke"));
    EXPECT_TRUE(Locked("SpoutOil"));
    EXPECT_FALSE(Locked("Sand"));
    EXPECT_FALSE(panel->_holder->activeSelf());
}

TEST_F(PaletteFixture, SwitchingPagesMovesButtonsHomeAndMarksTabAndDot) {
    Build();
    // Index 0 is the All page, so the content's pages start at 1: Destruction is 1, Ground 2 and
    // Liquids 3.
    panel->SetActivePageIndex(2, false);
    EXPECT_EQ(Children(*panel->GetElementPage(2)), (std::vector<std::string>{"Sand", "Dirt"}));
    // There is a single button per item, moved between holders and not copied. Leaving the All
    // page therefore empties it, and the buttons return to their own pages.
    EXPECT_TRUE(Children(*panel->_pageAll).empty());
    EXPECT_FALSE(panel->_pageAll->gameObject().activeSelf());
    EXPECT_TRUE(panel->GetElementPage(2)->gameObject().activeSelf());
    auto* tab = panel->GetCategoryButton(2);
    EXPECT_EQ(tab->_frameImage->sprite, tab->_activeFrameSprite);
    EXPECT_EQ(panel->GetCategoryButton(0)->_frameImage->sprite, panel->GetCategoryButton(0)->_inactiveFrameSprite);
    EXPECT_EQ(panel->_categoryPageIndicators[2]->gameObject().rectTransform().sizeDelta.x, 33);
    EXPECT_EQ(panel->_categoryPageIndicators[0]->gameObject().rectTransform().sizeDelta.x, 20);
    EXPECT_EQ(panel->CurrentScrollView(), panel->GetElementPage(2)->ScrollRect);

    panel->Display(true);
    ASSERT_TRUE(panel->GetCategoryButton(3)->mainBtn->SimulateClick());
    EXPECT_EQ(panel->ActivePageIndex(), 3);
    EXPECT_EQ(analytics.Last("funtion_category").at("name"), "Liquids");
}

// The lock check comes before everything else: a locked tap asks for no ad, raises no selection
// and is not counted.
TEST_F(PaletteFixture, TappingALockedItemOpensTheUnlockPopupOnly) {
    Build();
    Tap("Nuke");
    EXPECT_EQ(popup.opened, std::vector<std::string>{"Nuke"});
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(panel->SelectElementCount, 0);
}

TEST_F(PaletteFixture, SandboxTapAsksForAnAdThenSelectsAndCloses) {
    Build();
    panel->Display(true);
    // An ad that reports itself as shown must reset the break timer, and holding its continuation
    // exposes what happens before the ad closes and what only after.
    ads.showAd = true;
    ads.holdContinue = true;
    AllowNextSelectLog();
    Tap("Dirt");
    EXPECT_EQ(ads.placements, std::vector<std::string>{"inter_selectElement"});
    EXPECT_EQ(ads.resets, 1);
    EXPECT_TRUE(selected.empty()) << "selection waits for the ad to close";
    EXPECT_TRUE(panel->IsDisplay());
    // Counting and logging happen at the tap, not when the ad closes, which is why they are
    // already visible while the selection is still pending.
    EXPECT_EQ(panel->SelectElementCount, 1);
    auto pick = analytics.Last("btn_item_select");
    EXPECT_EQ(pick.at("name"), "Dirt");
    EXPECT_EQ(pick.at("location"), "sandbox");
    EXPECT_EQ(pick.at("item_type"), "free");
    EXPECT_EQ(pick.at("size"), "4");
    EXPECT_EQ(pick.at("intensive"), "0.6");
    EXPECT_EQ(pick.at("gravity"), "off");
    EXPECT_EQ(analytics.Last("FTUE_element_select_1_new").at("name"), "Dirt");
    // The key holds the number of the next event, with 1 as the default. After the first event,
    // "..._1_new", it reads 2.
    EXPECT_EQ(prefs->GetInt(ElementOptionPanel::ElementSelectCountKey, 1), 2);

    // Running the stored continuation plays the closing of the ad; only now are the item selected,
    // the panel closed and the HUD name changed.
    ads.held.at(0)();
    EXPECT_EQ(selected, std::vector<std::string>{"Dirt"});
    EXPECT_FALSE(panel->IsDisplay());
    EXPECT_EQ(hudName->text, "Dirt");
    EXPECT_TRUE(View("Dirt")._selectObject->activeSelf());
}

TEST_F(PaletteFixture, AnAdClosingAfterThePanelIsGoneChangesNothing) {
    Build();
    ads.holdContinue = true;
    Tap("Sand");
    ASSERT_EQ(ads.held.size(), 1u);
    // The frame step lets the destruction take effect before the late callbacks arrive. Both the
    // held ad continuation and the popup's purchase event must then do nothing, although they were
    // set up while the panel was alive.
    Engine::Destroy(&panel->gameObject());
    loop.Step(1.f / 60);
    ads.held[0]();
    popup.onFinishBuyingItem.Invoke(nullptr);
    EXPECT_TRUE(selected.empty());
}

TEST_F(PaletteFixture, PuzzleTapSelectsAtOnceWithoutAdOrCount) {
    Build();
    panel->SwitchGameMode(GameMode::Puzzle);
    AllowNextSelectLog();
    Tap("SpoutWater");
    EXPECT_TRUE(ads.placements.empty());
    EXPECT_EQ(selected, std::vector<std::string>{"SpoutWater"});
    EXPECT_EQ(panel->SelectElementCount, 0);
    auto pick = analytics.Last("btn_item_select");
    EXPECT_EQ(pick.at("location"), "puzzle");
    // A tapped spout is logged as "spout_" plus the spawned material, here "spout_Water", not
    // under its item name.
    EXPECT_EQ(pick.at("name"), "spout_Water");
    // The counter still reads its default of 1, since only sandbox taps advance the first-use
    // sequence.
    EXPECT_EQ(prefs->GetInt(ElementOptionPanel::ElementSelectCountKey, 1), 1);
    EXPECT_FALSE(panel->CanFireClickElementEvent);
}

TEST_F(PaletteFixture, FirstUseCountersStopAfterFive) {
    Build();
    // The stored number climbs from 1 to 6 over the first five taps and then stays there, so taps
    // six and seven log no first-use event. SelectElementCount has no such limit and reaches 7.
    for (int i = 0; i < 7; ++i) Tap("Sand");
    auto names = analytics.Names();
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(std::count(names.begin(), names.end(), "FTUE_element_select_" + std::to_string(n) + "_new"), 1)
            << n << " in " << testing::PrintToString(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "FTUE_element_select_6_new"), 0);
    EXPECT_EQ(prefs->GetInt(ElementOptionPanel::ElementSelectCountKey, 1), 6);
    EXPECT_EQ(panel->SelectElementCount, 7);
}

TEST_F(PaletteFixture, OpeningAfterASandboxSelectionLogsTheClickEventOnce) {
    Build();
    // The first opening must stay silent because no sandbox selection has set
    // CanFireClickElementEvent yet. The tap on Sand sets it and closes the panel, and the second
    // opening logs the event, clears the flag and moves the counter from 1 to 2.
    openBtn->SimulateClick();
    EXPECT_TRUE(panel->IsDisplay());
    EXPECT_TRUE(analytics.Last("FTUE_element_click_1_new").empty()) << "nothing selected yet";
    EXPECT_EQ(prefs->GetInt(ElementOptionPanel::ElementClickCountKey, 1), 1);
    Tap("Sand");
    EXPECT_TRUE(panel->CanFireClickElementEvent);
    openBtn->SimulateClick();
    auto names = analytics.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FTUE_element_click_1_new"), 1);
    EXPECT_FALSE(panel->CanFireClickElementEvent);
    EXPECT_EQ(prefs->GetInt(ElementOptionPanel::ElementClickCountKey, 1), 2);
}

TEST_F(PaletteFixture, CloseAsksForAnAdInSandboxOnly) {
    Build();
    panel->Display(true);
    ads.showAd = true;
    panel->_closeBtn->SimulateClick();
    EXPECT_EQ(ads.placements, std::vector<std::string>{"inter_closeElementPanel"});
    EXPECT_EQ(ads.resets, 1);
    EXPECT_FALSE(panel->IsDisplay());

    // In this mode closing must be immediate; the placement list stays at the single entry from
    // the sandbox close above.
    panel->SwitchGameMode(GameMode::Destruction);
    panel->Display(true);
    panel->_closeBtn->SimulateClick();
    EXPECT_EQ(ads.placements.size(), 1u);
    EXPECT_FALSE(panel->IsDisplay());
}

TEST_F(PaletteFixture, SpoutSelectionPicksTheLastSpoutAndRaisesOncePerSpout) {
    Build();
    // Without a spawn material, both spouts match. Each raises its own selection in id order, and
    // the later one, id 7, remains current and highlighted. Giving the spawn material narrows the
    // match to one button.
    panel->SetCreateMaterial(PixelMaterialId::Spout);
    EXPECT_EQ(selected, (std::vector<std::string>{"SpoutWater", "SpoutOil"}));
    EXPECT_EQ(panel->CurrentSelectElement(), 7);
    EXPECT_FALSE(View("SpoutWater")._selectObject->activeSelf());
    EXPECT_TRUE(View("SpoutOil")._selectObject->activeSelf());
    selected.clear();
    panel->SetCreateMaterial(PixelMaterialId::Spout, PixelMaterialId::Water);
    EXPECT_EQ(selected, std::vector<std::string>{"SpoutWater"});
}

TEST_F(PaletteFixture, EraserChangesTheHudButNotTheReportedElement) {
    Build();
    EXPECT_EQ(panel->GetCurrentSelectElementName(), "Bomb") << "before any selection, item 0";
    panel->SetCreateMaterial(PixelMaterialId::Water);
    // Erasing is an overlay on the selection: it changes the HUD and removes the button's
    // highlight, but the current element is kept and still reported. Selecting an element again
    // ends the erasing.
    panel->SetEraseElement();
    EXPECT_EQ(hudName->text, "Erase");
    EXPECT_EQ(hudIcon->sprite, eraseSprite);
    EXPECT_TRUE(eraseFrame->activeSelf());
    EXPECT_FALSE(View("Water")._selectObject->activeSelf());
    EXPECT_EQ(panel->GetCurrentSelectElementName(), "Water");
    panel->SetCreateMaterial(PixelMaterialId::Sand);
    EXPECT_FALSE(eraseFrame->activeSelf());
    EXPECT_EQ(hudIcon->color.a, 0) << "an item without an icon hides the HUD icon";
}

TEST_F(PaletteFixture, SearchShowsMatchesAndEndingItShowsEveryButton) {
    Build();
    panel->SetActivePageIndex(3, false);
    panel->_searchInput->SetText("OI");
    EXPECT_TRUE(panel->IsFiltering());
    EXPECT_TRUE(panel->_filterPage->gameObject().activeSelf());
    EXPECT_FALSE(panel->GetElementPage(3)->gameObject().activeSelf());
    // All eight buttons move to the filter page, and those that do not match are merely switched
    // off. Counting children therefore does not count matches; the buttons' active flags do.
    EXPECT_EQ(panel->_filterPage->ContentHolder->childCount(), 8u);
    EXPECT_TRUE(Shown("Oil"));
    EXPECT_TRUE(Shown("SpoutOil"));
    EXPECT_FALSE(Shown("Water"));
    EXPECT_FALSE(Shown("Sand"));

    panel->_searchInput->SetText("");
    EXPECT_FALSE(panel->IsFiltering());
    EXPECT_FALSE(panel->_filterPage->gameObject().activeSelf());
    EXPECT_TRUE(panel->GetElementPage(3)->gameObject().activeSelf());
    // Non-matching buttons were switched off during the search, so ending it must switch them on
    // again as well as send them home in their original order.
    for (auto* view : panel->ItemViews()) EXPECT_TRUE(view->gameObject().activeSelf()) << view->gameObject().name();
    EXPECT_EQ(Children(*panel->GetElementPage(3)), (std::vector<std::string>{"Water", "Oil", "SpoutWater", "SpoutOil"}));
}

// A level's restriction holds through a search: what it hides is never found, and ending
// the search shows the offered buttons only.
TEST_F(PaletteFixture, SearchStaysWithinTheLevelsRestriction) {
    Build();
    panel->SetActivePageIndex(3, false);
    panel->ShowOnlyElements(std::vector<PixelMaterialId>{PixelMaterialId::Water, PixelMaterialId::Sand});
    struct Case {
        const char* search;
        std::vector<std::string> shown;
    };
    // Both sides of the condition are covered: "OI" and "nuke" match only items that are not
    // offered, "wat" would also match Spout Water, whose create id is Spout, and "a" finds both
    // offered items. Results are listed by id, so Sand (2) comes before Water (4).
    for (const Case& c : {Case{"OI", {}}, Case{"nuke", {}}, Case{"wat", {"Water"}}, Case{"a", {"Sand", "Water"}}}) {
        panel->_searchInput->SetText(c.search);
        std::vector<std::string> shown;
        for (auto* view : panel->ItemViews())
            if (view->gameObject().activeSelf()) shown.push_back(view->gameObject().name());
        EXPECT_EQ(shown, c.shown) << c.search;
    }
    panel->_searchInput->SetText("");
    EXPECT_FALSE(panel->IsFiltering());
    std::vector<std::string> shown;
    for (auto* view : panel->ItemViews())
        if (view->gameObject().activeSelf()) shown.push_back(view->gameObject().name());
    // Sand and Water live on different pages, but activeSelf reads a button's own flag, so Sand
    // counts as shown even though its page is not the open one.
    EXPECT_EQ(shown, (std::vector<std::string>{"Sand", "Water"}));

    // Lifting the restriction lets the search find everything again.
    panel->ShowAllElements();
    panel->_searchInput->SetText("nuke");
    EXPECT_TRUE(Shown("Nuke"));
}

TEST_F(PaletteFixture, AClickOnAnItemTheRestrictionHidesIsRefused) {
    Build();
    panel->SwitchGameMode(GameMode::Puzzle);
    panel->ShowOnlyElements(std::vector<PixelMaterialId>{PixelMaterialId::Water});
    Engine::Log::Capture capture;
    // The handler is called directly because a hidden button cannot be tapped. Puzzle mode keeps
    // ads out of the way, so an empty selection list can only mean the click was refused.
    panel->OnItemViewClick(View("Sand").id);
    panel->OnItemViewClick(View("Nuke").id);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(popup.opened.empty()) << "a hidden locked item opens no unlock popup either";
    EXPECT_TRUE(capture.Contains("not offered"));
    panel->OnItemViewClick(View("Water").id);
    EXPECT_EQ(selected, std::vector<std::string>{"Water"});
    // The first item of the list is offered like any other.
    panel->ShowOnlyElements(std::vector<PixelMaterialId>{PixelMaterialId::Bomb});
    // Bomb has id 0, which must not be mistaken for "no item". The list keeps growing across the
    // clicks, hence Water followed by Bomb.
    panel->OnItemViewClick(View("Bomb").id);
    EXPECT_EQ(selected, (std::vector<std::string>{"Water", "Bomb"}));
}

// A level that restricts the palette while a search is shown keeps both: only offered
// matches show.
TEST_F(PaletteFixture, ARestrictionSetDuringASearchShowsOnlyOfferedMatches) {
    Build();
    panel->_searchInput->SetText("oi");
    EXPECT_TRUE(Shown("Oil"));
    // Water is offered but does not match "oi". SpoutOil matches but is not offered: it spawns
    // Oil, yet its create id is Spout, and the restriction compares create ids. Only Oil passes
    // both tests.
    panel->ShowOnlyElements(std::vector<PixelMaterialId>{PixelMaterialId::Water, PixelMaterialId::Oil});
    std::vector<std::string> shown;
    for (auto* view : panel->ItemViews())
        if (view->gameObject().activeSelf()) shown.push_back(view->gameObject().name());
    EXPECT_EQ(shown, std::vector<std::string>{"Oil"});
}

TEST_F(PaletteFixture, SwitchingPageEndsASearchAndClearsTheField) {
    Build();
    panel->_searchInput->SetText("sa");
    // Changing the page must also empty the field; otherwise its text would announce a search that
    // no longer applies.
    panel->SetActivePageIndex(1, false);
    EXPECT_FALSE(panel->IsFiltering());
    EXPECT_EQ(panel->_searchInput->text(), "");
    EXPECT_EQ(Children(*panel->GetElementPage(1)), (std::vector<std::string>{"Bomb", "Nuke"}));

    panel->_searchInput->SetText("dirt");
    panel->Display(true);
    // The clear button ends the search as an emptied field does and returns to the page that was
    // open before it, here page 1.
    ASSERT_TRUE(panel->_clearSearchBtn->SimulateClick());
    EXPECT_FALSE(panel->IsFiltering());
    EXPECT_TRUE(panel->GetElementPage(1)->gameObject().activeSelf());
}

TEST_F(PaletteFixture, WithCategoriesOffOnlyTheAllPageShowsUntilAskedOtherwise) {
    Build(false);
    EXPECT_FALSE(panel->_categoryGroup->activeSelf());
    EXPECT_EQ(panel->ActivePageIndex(), 0);
    // With categories off, pages keep their full height, a sizeDelta.y of 0. Showing the bar
    // changes that to -200 and shifts the page by 100.
    EXPECT_EQ(panel->GetElementPage(2)->gameObject().rectTransform().sizeDelta.y, 0);
    panel->ShowAllOnly();
    EXPECT_FALSE(panel->_categoryGroup->activeSelf());
    panel->ShowCategory();
    EXPECT_TRUE(panel->_categoryGroup->activeSelf());
    EXPECT_EQ(panel->GetElementPage(2)->gameObject().rectTransform().sizeDelta.y, -200);
    EXPECT_EQ(panel->GetElementPage(2)->gameObject().rectTransform().anchoredPosition.y, 100);
    panel->SetActivePageIndex(2, false);
    // ShowCategory overrides the stored switch only for the moment. UpdateElementsView applies the
    // switch again, which hides the bar and falls back from page 2 to the All page.
    panel->UpdateElementsView();
    EXPECT_FALSE(panel->_categoryGroup->activeSelf());
    EXPECT_EQ(panel->ActivePageIndex(), 0);
}

TEST_F(PaletteFixture, ShowAllOnlyHidesTheBarAndUpdateBringsItBack) {
    Build(true);
    panel->SetActivePageIndex(3, false);
    panel->ShowCategory();
    EXPECT_EQ(panel->ActivePageIndex(), 3) << "categories on: nothing to show";
    panel->ShowAllOnly();
    EXPECT_EQ(panel->ActivePageIndex(), 0);
    EXPECT_FALSE(panel->_categoryGroup->activeSelf());
    // The reverse of the categories-off case: the switch is on, so applying it again undoes
    // ShowAllOnly and brings the bar back.
    panel->UpdateElementsView();
    EXPECT_TRUE(panel->_categoryGroup->activeSelf());
}

TEST_F(PaletteFixture, RestrictionBySpoutAndElementSets) {
    Build();
    // An entry names a create id and a spawn id, with Empty for items that spawn nothing. That
    // lets a level offer SpoutOil while SpoutWater stays hidden.
    const ElementOptionPanel::ElementData offered[] = {{nullptr, PixelMaterialId::Spout, PixelMaterialId::Oil},
                                                       {nullptr, PixelMaterialId::Sand, PixelMaterialId::Empty}};
    panel->ShowOnlyElements(std::span<const ElementOptionPanel::ElementData>(offered));
    std::vector<std::string> shown;
    for (auto* view : panel->ItemViews())
        if (view->gameObject().activeSelf()) shown.push_back(view->gameObject().name());
    EXPECT_EQ(shown, (std::vector<std::string>{"Sand", "SpoutOil"}));

    // A set of plain create ids cannot tell spouts apart, so both appear. The call replaces the
    // earlier restriction and does not add to it, which is why Sand disappears.
    panel->ShowOnlyElements(std::set<int>{static_cast<int>(PixelMaterialId::Spout)});
    EXPECT_TRUE(Shown("SpoutWater"));
    EXPECT_TRUE(Shown("SpoutOil"));
    EXPECT_FALSE(Shown("Sand"));
    panel->ShowAllElements();
    for (auto* view : panel->ItemViews()) EXPECT_TRUE(view->gameObject().activeSelf());
}

TEST_F(PaletteFixture, PopupUnlockSelectsClosesAndLogsAsSandboxMoney) {
    Build();
    panel->SwitchGameMode(GameMode::Puzzle);
    panel->Display(true);
    AllowNextSelectLog();
    // The fake popup grants nothing, so the ownership is added here before the purchase event is
    // raised for item 7, SpoutOil.
    user.AddOwnedElementItem("SpoutOil");
    popup.onFinishBuyingItem.Invoke(panel->Items()[7]);
    EXPECT_FALSE(Locked("SpoutOil"));
    EXPECT_EQ(selected, std::vector<std::string>{"SpoutOil"});
    EXPECT_FALSE(panel->IsDisplay());
    // A purchase counts and logs as a sandbox selection even though the panel is in puzzle mode,
    // unlike an ordinary puzzle tap, which leaves this count at 0.
    EXPECT_EQ(panel->SelectElementCount, 1);
    auto pick = analytics.Last("btn_item_select");
    EXPECT_EQ(pick.at("name"), "SpoutOil");
    EXPECT_EQ(pick.at("location"), "sandbox");
    EXPECT_EQ(pick.at("item_type"), "money");
    // The two events name the same spout differently: the item-select event of a purchase carries
    // the item name "SpoutOil", the first-use event the form "spout_Oil".
    EXPECT_EQ(analytics.Last("FTUE_element_select_1_new").at("name"), "spout_Oil");
}

TEST_F(PaletteFixture, UnlockElementByNameOwnsItAndLiftsTheLock) {
    Build();
    panel->UnlockElement("Nuke");
    EXPECT_FALSE(Locked("Nuke"));
    EXPECT_TRUE(user.HasOwnedElementItem("Nuke"));
    // An unknown name must change nothing; SpoutOil serves as the witness that no other lock was
    // lifted.
    panel->UnlockElement("NoSuchItem");
    EXPECT_TRUE(Locked("SpoutOil"));
    Tap("Nuke");
    EXPECT_TRUE(popup.opened.empty());
    EXPECT_EQ(selected, std::vector<std::string>{"Nuke"});
}

TEST_F(PaletteFixture, LookupsFindTheFirstMatchingButton) {
    Build();
    // A lookup by create id returns the first spout, id 6, whereas selecting by the same id ends
    // on the last one, id 7. Use GetSpoutElementView when the spawned material matters.
    EXPECT_EQ(panel->GetElementView(PixelMaterialId::Spout), &View("SpoutWater"));
    EXPECT_EQ(panel->GetSpoutElementView(PixelMaterialId::Oil), &View("SpoutOil"));
    EXPECT_EQ(panel->GetElementView(PixelMaterialId::Acid), nullptr);
    EXPECT_EQ(panel->GetElementRectTransform(PixelMaterialId::Acid), nullptr);
    // The answer follows where the button currently sits: on the All page while that is open, and
    // on its own page once another one has been chosen.
    EXPECT_EQ(panel->GetPageOfElement(View("Dirt")), panel->_pageAll);
    panel->SetActivePageIndex(1, false);
    EXPECT_EQ(panel->GetPageOfElement(View("Dirt")), panel->GetElementPage(2));
    EXPECT_EQ(panel->GetPageOfElement(View("SpoutOil")), panel->GetElementPage(3));
    panel->ScrollToElement(PixelMaterialId::Acid);  // no such button: nothing happens
}

TEST_F(PaletteFixture, TranslationRenamesButtonsAndTheHud) {
    using Localize::Language;
    Localize::WordTable table;
    // Table keys are the languageKey values from the content. Only Sand and Water have entries, so
    // the other items show what happens when a word is missing.
    table["element_Sand"].LanguageList = {{Language::English, "Sand"}, {Language::German, "Sand (de)"}};
    table["element_Water"].LanguageList = {{Language::English, "Water"}, {Language::German, "Wasser"}};
    StartWords(std::move(table));
    Build();
    // Selecting before the language change checks that the HUD name is refreshed along with the
    // buttons, without a new selection.
    panel->SetCreateMaterial(PixelMaterialId::Water);
    EXPECT_EQ(hudName->text, "Water");
    words->ChangeLanguage(Language::German);
    EXPECT_EQ(View("Water").nameText->text, "Wasser");
    EXPECT_EQ(View("Sand").nameText->text, "Sand (de)");
    EXPECT_EQ(View("SpoutWater").nameText->text, "Spout Water") << "no word: the material name stays";
    EXPECT_EQ(hudName->text, "Wasser");
    panel->SetCreateMaterial(PixelMaterialId::Oil);
    EXPECT_EQ(hudName->text, "Oil") << "no word: the button's name, not the previous element's";
    // The search runs on the translated label. SpoutWater keeps its fallback "Spout Water", which
    // does not contain "wass".
    panel->_searchInput->SetText("wass");
    EXPECT_TRUE(Shown("Water"));
    EXPECT_FALSE(Shown("SpoutWater"));
}

TEST_F(PaletteFixture, AWordManagerWakingLaterIsHeardFromTheFirstFrame) {
    Build();
    panel->SetCreateMaterial(PixelMaterialId::Sand);
    Localize::WordTable table;
    table["element_Sand"].LanguageList = {{Localize::Language::English, "Fine sand"}};
    table["category_ground"].LanguageList = {{Localize::Language::English, "Earth"}};
    // The manager wakes after the panel was constructed, so the panel has to find it on the next
    // frame. The already selected Sand shows that the HUD name is corrected too.
    StartWords(std::move(table));
    loop.Step(1.f / 60);
    EXPECT_EQ(View("Sand").nameText->text, "Fine sand");
    EXPECT_EQ(hudName->text, "Fine sand");
    panel->Display(true);  // the tab labels start with the shown panel
    loop.Step(1.f / 60);
    EXPECT_EQ(panel->GetCategoryButton(2)->gameObject().Find("Label")->GetComponent<Engine::UI::Text>()->text, "Earth");
}

TEST_F(PaletteFixture, SearchIgnoresCaseInEveryInterfaceScript) {
    using Localize::Language;
    Localize::WordTable table;
    // The words are uppercase and the searches mostly lowercase, so case folding must cover
    // Cyrillic, accented Latin and Vietnamese letters and not only ASCII. "İŞ" adds the dotted
    // capital I, which has to match a plain "i". The texts are filed under English, so no language
    // change is needed.
    table["element_Water"].LanguageList = {{Language::English, "ВОДА"}};
    table["element_Sand"].LanguageList = {{Language::English, "ŻWIR Ü"}};
    table["element_Oil"].LanguageList = {{Language::English, "DẦU Ơ"}};
    table["element_Dirt"].LanguageList = {{Language::English, "İŞ"}};
    StartWords(std::move(table));
    Build();
    struct Case {
        const char* search;
        const char* found;
    };
    for (const Case& c : {Case{"вод", "Water"}, Case{"żwir ü", "Sand"}, Case{"dầu ơ", "Oil"}, Case{"iş", "Dirt"},
                          Case{"ВоДа", "Water"}}) {
        panel->_searchInput->SetText(c.search);
        std::vector<std::string> shown;
        for (auto* view : panel->ItemViews())
            if (view->gameObject().activeSelf()) shown.push_back(view->gameObject().name());
        EXPECT_EQ(shown, std::vector<std::string>{c.found}) << c.search;
    }
}

TEST_F(PaletteFixture, BadSelectionsAreLoggedAndIgnored) {
    Build();
    Engine::Log::Capture capture;
    // The default selection asks for index 35, but this catalogue ends at 7. Together with -1 and
    // page 42 it covers indices past the end and below zero; none may select anything, so item 0
    // is still reported at the end.
    panel->SetDefaultCreateMaterial();
    panel->OnItemViewClick(-1);
    panel->SetActivePageIndex(42, true);
    EXPECT_TRUE(selected.empty());
    EXPECT_TRUE(capture.Contains("cannot select item 35"));
    EXPECT_TRUE(capture.Contains("no page 42"));
    EXPECT_EQ(panel->GetCurrentSelectElementName(), "Bomb");
}

TEST_F(PaletteFixture, RepeatedItemsOnPagesAreReported) {
    // The capture must exist before Build, because the duplicate is reported while the content is
    // being read and the panel built.
    Engine::Log::Capture capture;
    Build(true, R"({"items": [{"name": "Sand", "elementCreateId": "Sand"}],
                    "pages": [{"category": "Ground", "items": ["Sand"]}, {"category": "Other", "items": ["Sand"]}]})");
    EXPECT_TRUE(capture.Contains("Duplicate: Sand"));
    // A repeated item is reported but kept, giving two entries that share one name with ids 0 and
    // 1.
    EXPECT_EQ(panel->Items().size(), 2u);
    EXPECT_EQ(panel->FindItemView("Sand")->id, 0) << "the name lookup keeps the first";
}

TEST_F(PaletteFixture, CategoryTabIsCentredAndClampedInANarrowBar) {
    Build();
    auto& bar = panel->_categoryButtonScrollRect->gameObject().rectTransform();
    // Collapsing both horizontal anchors to 0 makes sizeDelta.x the bar's actual width, so it is
    // exactly 500 units and narrower than its 940 units of tabs.
    bar.anchorMin.x = bar.anchorMax.x = 0;
    bar.pivot.x = 0;
    bar.sizeDelta.x = 500;
    panel->Display(true);
    Engine::UI::RunLayout();
    auto& content = panel->_categoryButtonHolder->rectTransform();
    // Tabs are 220 wide, 12 apart after a padding of 12: four tabs make 940 units.
    panel->DoMoveToPage(1, false);
    // Tab 1 starts at 12 + 232 = 244 and has its centre at 354. Bringing that to the bar's middle
    // at 250 needs an offset of -104, which lies within the allowed range.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 250 - (12 + 232 + 110));
    panel->DoMoveToPage(3, false);
    // Centring tab 3, whose middle is at 818, would need -568, but the content may move no further
    // than 500 - 940 = -440, where its right edge meets the bar's.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -440);
    panel->DoMoveToPage(0, true);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -440) << "animated: the tween moves it";
    for (int i = 0; i < 60; ++i) loop.Step(1.f / 60);
    // Tab 0 would be centred at 250 - 122 = 128, which would leave a gap on the left, so the
    // target is clamped to 0. One second of frames is enough for the tween to get there.
    EXPECT_NEAR(content.anchoredPosition.x, 0, 1e-3);

    bool done = false;
    // The coroutine reaches done and the panel through the lambda's captures, so the lambda is a
    // named local that outlives the run; a temporary one would be gone at the first suspension.
    auto run = [&]() -> Engine::Task<void> {
        co_await panel->DoMoveToPageAsync(2, true);
        done = true;
    };
    run().Forget();
    // After 40 frames, about 0.67 s, the awaited move must still be running; after 50, about 0.83
    // s, it must have finished. This brackets the tween's length, so changing the duration means
    // adjusting these counts.
    for (int i = 0; i < 40; ++i) loop.Step(1.f / 60);
    EXPECT_FALSE(done);
    for (int i = 0; i < 10; ++i) loop.Step(1.f / 60);
    EXPECT_TRUE(done);
}

TEST_F(PaletteFixture, DisplayShowsTheHolder) {
    Build();
    // The holder's active flag and IsDisplay must agree, since other tests use either one to tell
    // whether the panel is open.
    panel->Display(true);
    EXPECT_TRUE(panel->_holder->activeSelf());
    EXPECT_TRUE(panel->IsDisplay());
    panel->Display(false);
    EXPECT_FALSE(panel->_holder->activeSelf());
}

}  // namespace
