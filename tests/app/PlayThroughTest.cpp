// The whole program played as a player plays it: the headless session's scenes with the
// shipped content and a fresh data folder, driven by taps, strokes and typed text through
// the input path a window's events take. The scene is read only to find where a control
// is on screen; what is checked is what the player sees (pixels), what the data folder
// keeps (files, records) and the analytics events it logs.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/GameLoop.h"
#include "engine/core/FrameLoop.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "meta/Calendar/DailyRewardHandler.h"
#include "sdk/local/LocalServices.h"
#include "shared/Layout/PanelNoInternet.h"
#include "shared/Layout/ScreenUtility.h"
#include "shared/Layout/TabGroupAdapter.h"
#include "shared/Models/UserData.h"
#include "shared/Rating/InAppReview.h"
#include "shared/Rating/PanelRating.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/UI/LanguageHandler.h"
#include "world/Flow/GameplayController.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementSellingPopupUI.h"
#include "world/Destruction/DestructionModePage.h"
#include "world/Destruction/DestructionModePageItemView.h"
#include "world/Destruction/DestructionModeView.h"
#include "world/Hud/ConfirmPopup.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/MoneyViewUI.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/PixelWorld.h"
#include "world/Saves/PixelWorldSaveController.h"
#include "world/Saves/SaveItemView.h"
#include "world/Saves/SaveOptionPage.h"
#include "puzzles/GameHelper.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/Tutorials/WorldGuides.h"
#include "puzzles/LevelSelect/LevelItemView.h"
#include "puzzles/LevelSelect/LevelOptionPage.h"

using namespace Tessark;
using Engine::GameObject;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

// A window rectangle, top left origin like the script's coordinates.
struct Region {
    int x0, y0, x1, y1;
};

struct PlayThrough : ::testing::Test {
    // The window, a 9:16 phone unless a step sets another before it launches.
    int W = 270, H = 480;
    // Its own folder per process: other runs of the suite on the machine (other worktrees,
    // other builds) must not share the data folder of a step.
    fs::path dir = fs::temp_directory_path() / ("tessark_play_" + std::to_string(::getpid()) + "_" + StepName());
    // The step's name as one folder name (a parameterised step's name holds a slash).
    static std::string StepName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }
    std::unique_ptr<App::HeadlessSession> session;

    // A launch after the first (the first-run tutorial done) into a fresh data folder;
    // money, when given, is what the player has saved up.
    // prepare, when given, sets up more of the record and the save store first.
    void Launch(const std::string& scene = "game", double money = 0, int level = 0,
                const std::function<void(Models::UserData&, Engine::SaveFileStore&)>& prepare = {}) {
        fs::remove_all(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        if (money > 0 || level > 0 || prepare) {
            Models::UserData user;
            user.money = money;
            user.level = level;
            if (prepare) prepare(user, Engine::SaveFileStore::Default());
            user.Save(Engine::SaveFileStore::Default());
        }
        Engine::SaveFileStore::ResetDefault();  // written back as it closes
        Start(scene);
    }
    // Quits the running session and launches again on the same data folder.
    void Relaunch() {
        session.reset();
        Start("game");
    }
    // The player record as the data folder holds it.
    nlohmann::json StoredRecord() {
        std::ifstream in(dir / "SaveFile.json");
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("UserData")) return {};
        const auto& u = j["UserData"];
        return u.is_string() ? nlohmann::json::parse(u.get<std::string>(), nullptr, false) : u;
    }
    void Start(const std::string& scene) {
        App::PlayOptions o;
        o.headless = true;
        o.width = W;
        o.height = H;
        o.seed = 7;
        o.threads = 2;
        o.dataDir = dir.string();
        o.scene = scene;
        auto made = App::HeadlessSession::Create(o);
        ASSERT_TRUE(made.has_value()) << made.error();
        session = std::move(*made);
    }
    void TearDown() override {
        session.reset();
        CorvaneSDK::Local::Network::SetReachable(true);
        PanelNoInternet::startActivity = {};
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
        fs::remove_all(dir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Frame();
    }
    bool WaitFor(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            session->Frame();
        }
        return done();
    }
    // For work on the worker threads (a slot's save or load): frames go on until it is done
    // or a minute has passed, however fast the frames run on this build and machine.
    bool WaitForWork(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            session->Frame();
        }
        return true;
    }
    template <class T>
    T* Find() {
        return session->loop().scenes().FindObjectOfType<T>(true);
    }

    static App::ScriptEvent Event(App::ScriptEvent::Kind kind, float x = 0, float y = 0, int button = 0) {
        App::ScriptEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    // The window point at the middle of a control (script coordinates: top left origin).
    Vector2 WindowPoint(const GameObject& o) const {
        Vector2 c = Engine::UI::ScreenRect(o).center();
        return {c.x, H - c.y};
    }
    // Taps the middle of a control; it fails when the control is hidden or another one
    // lies over it there, as a player's tap would miss it.
    void Tap(const GameObject* o, const char* what) {
        ASSERT_NE(o, nullptr) << what;
        ASSERT_TRUE(o->activeInHierarchy()) << what << " is not on screen";
        Vector2 screen = Engine::UI::ScreenRect(*o).center();
        auto hits = Engine::UI::EventSystem::RaycastAll(screen);
        ASSERT_FALSE(hits.empty()) << what << ": nothing takes a tap there";
        GameObject* top = hits.front().gameObject;
        ASSERT_TRUE(top == o || top->IsChildOf(*o)) << what << " lies under " << top->name();
        Vector2 p = WindowPoint(*o);
        session->Frame({Event(App::ScriptEvent::Kind::Down, p.x, p.y)});
        session->Frame({Event(App::ScriptEvent::Kind::Up)});
    }
    void Tap(const Engine::Component* c, const char* what) { Tap(c ? &c->gameObject() : nullptr, what); }
    void Stroke(Vector2 from, Vector2 to, int button = 0, int steps = 12) {
        session->Frame({Event(App::ScriptEvent::Kind::Down, from.x, from.y, button)});
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            session->Frame({Event(App::ScriptEvent::Kind::Move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t)});
        }
        session->Frame({Event(App::ScriptEvent::Kind::Up)});
    }
    void Type(const std::string& text) {
        App::ScriptEvent e = Event(App::ScriptEvent::Kind::Text);
        e.text = text;
        session->Frame({e});
    }

    // Keeps a picture of the screen when TESSARK_PLAY_SHOTS names a folder (for a look at a failure).
    void Shot(const std::string& name) {
        const char* folder = std::getenv("TESSARK_PLAY_SHOTS");
        if (!folder) return;
        if (auto img = session->ReadPixels()) (void)Engine::WritePngFile(fs::path(folder) / (name + ".png"), *img);
    }
    // Share of the region's pixels that are not near black.
    double LitShare(Region r) {
        auto img = session->ReadPixels();
        EXPECT_TRUE(img.has_value());
        if (!img) return 0;
        int lit = 0, all = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
                lit += img->rgba[i] + img->rgba[i + 1] + img->rgba[i + 2] > 60;
                ++all;
            }
        return all ? static_cast<double>(lit) / all : 0;
    }
    // Share of the region's pixels that pass a test of their colour.
    double Share(Region r, const std::function<bool(int, int, int)>& is) {
        auto img = session->ReadPixels();
        EXPECT_TRUE(img.has_value());
        if (!img) return 0;
        int hit = 0, all = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++all) {
                const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
                hit += is(img->rgba[i], img->rgba[i + 1], img->rgba[i + 2]);
            }
        return all ? static_cast<double>(hit) / all : 0;
    }
    // The words the frame draws that are no whole word of any label on screen: a word the
    // wrapping broke across two lines leaves its pieces here.
    std::vector<std::string> BrokenWords() {
        auto words = [](const std::string& text) {
            std::vector<std::string> out;
            std::string word;
            for (char c : text + " ") {
                if (c == ' ' || c == '\n') {
                    if (!word.empty()) out.push_back(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            return out;
        };
        std::set<std::string> whole;
        for (auto* text : session->loop().scenes().FindObjectsOfType<Engine::UI::Text>(false))
            for (const auto& w : words(text->text)) whole.insert(w);
        std::vector<std::string> broken;
        for (const auto& cmd : Engine::UI::BuildDrawList(Engine::Color::Black()))
            if (cmd.kind == Engine::UI::DrawCommand::Kind::Text)
                for (const auto& line : cmd.lines)
                    for (const auto& w : words(line))
                        if (!whole.contains(w)) broken.push_back(w);
        return broken;
    }
    // What a tap at the middle of a control would reach first.
    static GameObject* TopAt(const GameObject& o) {
        auto hits = Engine::UI::EventSystem::RaycastAll(Engine::UI::ScreenRect(o).center());
        return hits.empty() ? nullptr : hits.front().gameObject;
    }
    // Mean colour of a region.
    std::array<double, 3> MeanColour(Region r) {
        auto img = session->ReadPixels();
        std::array<double, 3> sum{};
        if (!img) return sum;
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += img->rgba[(static_cast<size_t>(y) * img->width + x) * 4 + c];
        for (auto& v : sum) v /= std::max(n, 1);
        return sum;
    }
    Region RegionOf(const GameObject& o) const {
        Engine::Rect r = Engine::UI::ScreenRect(o);
        return {static_cast<int>(r.x) + 1, static_cast<int>(H - r.y - r.height) + 1, static_cast<int>(r.x + r.width) - 1,
                static_cast<int>(H - r.y) - 1};
    }

    // The analytics events the data folder holds, by name, in order.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("kind", "") == "event" && j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }

    // Boots to the home screen.
    UI::LevelOptionPage* OpenLevelPage();
    void Home() {
        ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>() && Find<UI::GameUI>(); }, 900))
            << "the gameplay scene never came";
        auto* ui = Find<UI::GameUI>();
        ASSERT_TRUE(WaitFor([&] { return ui->playSandboxBtn->gameObject().activeInHierarchy(); }, 300));
        Frames(40);
        // A later launch may open with an app-open ad over the home screen: the player waits
        // for its close button and taps it.
        GameObject& sandbox = ui->playSandboxBtn->gameObject();
        for (int f = 0; f < 900; ++f) {
            GameObject* top = TopAt(sandbox);
            if (top && (top == &sandbox || top->IsChildOf(sandbox))) return;
            GameObject* root = top;
            while (root && root->parent()) root = root->parent();
            if (GameObject* close = root ? ActiveNamed(*root, "CloseButton") : nullptr) {
                Tap(close, "the ad's close button");
                Frames(10);
                continue;
            }
            session->Frame();
        }
        FAIL() << "the home screen stays covered";
    }
    static GameObject* ActiveNamed(GameObject& o, const std::string& name) {
        if (!o.activeInHierarchy()) return nullptr;
        if (o.name() == name) return &o;
        for (size_t i = 0; i < o.childCount(); ++i)
            if (GameObject* found = ActiveNamed(o.GetChild(i), name)) return found;
        return nullptr;
    }
    UI::GameUI& Ui() { return *Find<UI::GameUI>(); }
    UI::ElementOptionPanel& Palette() { return *Find<UI::ElementOptionPanel>(); }

    // The world between the toolbar and the top banner, in window pixels.
    Region WorldMiddle() { return {W / 4, H / 3, 3 * W / 4, H / 2}; }

    // Types into the palette's search field, emptied first.
    void Search(const std::string& text) {
        if (!Palette()._searchInput->text().empty()) Tap(Palette()._clearSearchBtn, "clear search");
        Tap(Palette()._searchInput, "search field");
        Type(text);
        Frames(2);
    }
    // Picks a palette item through the search, as a player would find it.
    void Pick(const std::string& search, const std::string& itemName) {
        Tap(Palette().openBtn, "palette button");
        Frames(10);
        ASSERT_TRUE(Palette().IsDisplay());
        Search(search);
        auto* view = Palette().FindItemView(itemName);
        ASSERT_NE(view, nullptr);
        Tap(view->mainBtn, itemName.c_str());
        ASSERT_TRUE(WaitFor([&] { return !Palette().IsDisplay(); }, 600)) << "the palette stayed open";
        Frames(5);
    }    // From the home screen: the sandbox, its palette, the item found by search and tapped;
    // its unlock popup is shown.
    void OpenUnlockPopup(const char* item, const char* what) {
        Tap(Ui().playSandboxBtn, "Sandbox");
        ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
        Frames(60);
        Tap(Palette().openBtn, "palette button");
        ASSERT_TRUE(WaitFor([&] { return Palette().IsDisplay(); }, 120));
        auto* view = Palette().FindItemView(item);
        ASSERT_NE(view, nullptr);
        Search(view->nameText->text);
        Tap(view->mainBtn, what);
        ASSERT_TRUE(WaitFor([&] { return Find<UI::ElementSellingPopupUI>()->IsDisplay(); }, 60))
            << what << " opens no unlock popup";
    }
};

TEST_F(PlayThrough, SandboxPaintEraseClearSaveAndLoad) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
    Frames(60);
    const Region middle = WorldMiddle();
    EXPECT_LT(LitShare(middle), 0.02) << "a fresh sandbox is empty";

    // Paint rock (it stays where it is put) in a band across the middle.
    Pick("rock", "Rock");
    for (int row = 0; row < 6; ++row) {
        float y = middle.y0 + 8 + row * (middle.y1 - middle.y0 - 16) / 5.f;
        Stroke({middle.x0 + 4.f, y}, {middle.x1 - 4.f, y});
    }
    Frames(5);
    EXPECT_GT(LitShare(middle), 0.5) << "the strokes paint the world";

    // Erase: the toolbar's button turns the eraser on, and a stroke removes what it covers.
    Tap(Palette().eraseBtn, "Erase");
    ASSERT_TRUE(WaitFor([&] { return !Events("btn_eraser").empty() && Find<PixelWorld>()->IsClearBrush(); }, 600))
        << "the erase button does nothing";
    Shot("erase_on");
    const double before = LitShare(middle);
    for (int row = 0; row < 12; ++row) {
        float y = middle.y0 + row * (middle.y1 - middle.y0) / 11.f;
        Stroke({middle.x0 - 10.f, y}, {(middle.x0 + middle.x1) / 2.f, y});
    }
    Frames(5);
    Shot("erased");
    EXPECT_LT(LitShare(middle), before * 0.75) << "the eraser leaves the rock";
    EXPECT_GT(LitShare(middle), before * 0.25) << "the eraser takes more than it was dragged over";

    // Save it into slot 0 through the sandbox menu.
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    auto* menu = Find<UI::SimulationMenuUI>();
    Tap(menu->saveBtn, "Save");
    Frames(10);
    auto* saves = Find<UI::PixelWorldSaveController>();
    ASSERT_TRUE(saves->IsPanelShown());
    Tap(saves->_closeBtn, "the slot panel's close button");
    Frames(5);
    EXPECT_FALSE(saves->IsPanelShown());
    Tap(menu->saveBtn, "Save");
    Frames(10);
    Tap(saves->_saveOptionPage->ItemView(0)->saveBtn, "slot 0's Save");
    // "Saving..." shows over the slot panel while the save runs.
    bool sawSaving = false;
    ASSERT_TRUE(WaitForWork(
        [&] {
            GameObject* busy = Ui()._savingPanel;
            if (busy->activeInHierarchy()) {
                auto hits = Engine::UI::EventSystem::RaycastAll(Engine::UI::ScreenRect(*busy).center());
                sawSaving = sawSaving || (!hits.empty() && (hits.front().gameObject == busy ||
                                                            hits.front().gameObject->IsChildOf(*busy)));
            }
            return !saves->IsOperating() && !saves->IsPanelShown();
        }))
        << "the save never ended";
    EXPECT_TRUE(sawSaving) << "\"Saving...\" never showed over the slot panel";
    EXPECT_TRUE(fs::exists(dir / "Saves" / "SaveSlot0" / "Chunk0.txt"));
    ASSERT_EQ(Events("btn_save").size(), 1u);
    Frames(120);
    const double saved = LitShare(middle);

    // Clear everything, answering yes to the question.
    Tap(Palette().clearAllBtn, "Clear");
    Frames(10);
    ASSERT_TRUE(Ui().clearAllConfirmPopup->gameObject().activeInHierarchy()) << "the clear button asks nothing";
    Tap(Ui().clearAllConfirmPopup->_yesBtn, "Yes");
    ASSERT_TRUE(WaitFor([&] { return LitShare(middle) < 0.02; }, 600)) << "clear all left the world";
    EXPECT_FALSE(Events("btn_clearall").empty());

    // Load slot 0 back: the rock returns.
    Shot("cleared");
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    Tap(menu->loadBtn, "Load");
    Frames(10);
    ASSERT_TRUE(saves->IsPanelShown());
    // The filled slot's labels ("Delete" among them) are drawn whole.
    EXPECT_TRUE(saves->_saveOptionPage->ItemView(0)->deleteBtn->gameObject().activeInHierarchy());
    EXPECT_EQ(BrokenWords(), std::vector<std::string>{});
    Tap(saves->_saveOptionPage->ItemView(0)->loadBtn, "slot 0's Load");
    bool sawLoading = false;
    ASSERT_TRUE(WaitForWork(
        [&] {
            GameObject* busy = Ui()._loadingPanel;
            if (busy->activeInHierarchy()) {
                const GameObject* top = TopAt(*busy);
                sawLoading = sawLoading || (top && (top == busy || top->IsChildOf(*busy)));
            }
            return !saves->IsOperating() && !saves->IsPanelShown();
        }))
        << "the load never ended";
    EXPECT_TRUE(sawLoading) << "\"Loading...\" never showed over the slot panel";
    Frames(10);
    EXPECT_NEAR(LitShare(middle), saved, 0.1) << "the loaded world is the saved one";
    EXPECT_EQ(Events("btn_load").size(), 1u);
}

TEST_F(PlayThrough, TheLoadPanelWithNoSlotCanBeLeftUnderTheTopBanner) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    Frames(120);
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    auto* saves = Find<UI::PixelWorldSaveController>();
    Tap(Find<UI::SimulationMenuUI>()->loadBtn, "Load");
    Frames(10);
    ASSERT_TRUE(saves->IsPanelShown());
    Shot("load_panel");
    // The collapsible banner came with the menu and is drawn across the top.
    EXPECT_GT(LitShare({0, 0, W, 30}), 0.6) << "no banner at the top";
    // Every banner strip is on screen while the panel shows; its close button is not under one.
    Tap(saves->_closeBtn, "the slot panel's close button");
    Frames(5);
    EXPECT_FALSE(saves->IsPanelShown());
}

// A launch into Puzzle, then the level page through the in-level menu, as a player opens it.
UI::LevelOptionPage* PlayThrough::OpenLevelPage() {
    Launch();
    Home();
    Tap(Ui().playPuzzleBtn, "Puzzle");
    if (!WaitFor([&] { return Find<GameplayController>()->CurrentLevel() != nullptr; }, 300)) {
        ADD_FAILURE() << "no level started";
        return nullptr;
    }
    Frames(60);
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    Tap(Find<UI::PuzzleMenuUI>()->selectLevelBtn, "Select level");
    Frames(10);
    return Find<UI::LevelOptionPage>();
}

TEST_F(PlayThrough, TheLevelPageCanBeLeftUnderTheTopBanner) {
    auto* page = OpenLevelPage();
    ASSERT_TRUE(page && page->IsDisplay());
    // The collapsible banner shows at the top while the page is open; the close button is clear of it.
    Tap(page->closeBtn, "the level page's close button");
    Frames(10);
    EXPECT_FALSE(page->IsDisplay());
}

TEST_F(PlayThrough, APuzzleLevelsPaletteOffersOnlyItsElementsEvenThroughSearch) {
    // Leave the first level for the level page and start the first level from it.
    auto* page = OpenLevelPage();
    ASSERT_TRUE(page && page->IsDisplay());
    ASSERT_FALSE(page->ItemViews().empty());
    Tap(page->ItemViews()[0]->mainBtn, "level 1");
    ASSERT_TRUE(WaitFor([&] { return !page->IsDisplay(); }, 300));
    ASSERT_TRUE(WaitFor([&] { return !Events("level_start").empty(); }, 300));
    Frames(60);

    Tap(Palette().openBtn, "palette button");
    Frames(10);
    auto offered = [&] {
        std::vector<std::string> names;
        for (auto* view : Palette().ItemViews())
            if (view->gameObject().activeInHierarchy()) names.push_back(view->gameObject().name());
        return names;
    };
    const auto levelItems = offered();
    ASSERT_FALSE(levelItems.empty());
    ASSERT_LT(levelItems.size(), 20u) << "the level restricts its palette";
    Tap(Palette()._searchInput, "search field");
    Type("nuke");
    Frames(2);
    EXPECT_TRUE(offered().empty()) << "search reaches an element the level does not offer";
    Tap(Palette()._clearSearchBtn, "clear search");
    Frames(2);
    EXPECT_EQ(offered(), levelItems) << "ending the search widens the level's palette";
}

TEST_F(PlayThrough, PlayingADestructionMapGivesTheScreenToTheMap) {
    Launch();
    Home();
    Tap(Ui().destructionBtn, "Destruction");
    Frames(20);
    auto* maps = Find<DestructionModeView>();
    ASSERT_TRUE(maps->IsDisplayed());
    auto tiles = maps->basicPage->contentHolder->GetComponentsInChildren<DestructionModePageItemView>();
    ASSERT_FALSE(tiles.empty());
    Tap(tiles.front()->mainBtn, "the first map");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Destruction; }, 300));
    Frames(90);
    EXPECT_FALSE(maps->IsDisplayed()) << "the maps panel stays over the map";
    EXPECT_GT(LitShare(WorldMiddle()), 0.3) << "the map's picture is not on screen";
    EXPECT_EQ(Events("destruction_select_item").size(), 1u);
}

TEST_F(PlayThrough, ALockedItemShowsItsLivePreviewAndUnlocksByMoneyAndByAd) {
    Launch("game", 100000);
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
    Frames(60);
    std::vector<const Data::ElementShopItemSO*> locked;
    for (const auto& item : Palette().Items())
        if (item && item->price > 0 && locked.size() < 2) locked.push_back(item.get());
    ASSERT_EQ(locked.size(), 2u);
    auto* popup = Find<UI::ElementSellingPopupUI>();
    auto open = [&](const Data::ElementShopItemSO& item) {
        Tap(Palette().openBtn, "palette button");
        ASSERT_TRUE(WaitFor([&] { return Palette().IsDisplay(); }, 120)) << "the palette never opened";
        auto* view = Palette().FindItemView(item.name);
        ASSERT_NE(view, nullptr);
        Search(view->nameText->text);
        Tap(view->mainBtn, item.name.c_str());
        ASSERT_TRUE(WaitFor([&] { return popup->IsDisplay(); }, 60)) << "a locked item opens no unlock popup";
    };
    // The money as the counter at the top shows it.
    auto shownMoney = [&] { return Ui().moneyView->_moneyText->text; };
    ASSERT_EQ(shownMoney(), UI::MoneyViewUI::FormatMoney(100000));

    // By money: the first locked item. Its preview moves while the popup shows.
    open(*locked[0]);
    auto* preview = popup->_simulationPreviewHandler;
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->gameObject().activeInHierarchy()) << locked[0]->name << " has no live preview";
    const Region box = RegionOf(preview->_previewImage->gameObject());
    const auto early = MeanColour(box);
    EXPECT_TRUE(WaitFor(
        [&] {
            const auto now = MeanColour(box);
            return std::abs(now[0] - early[0]) + std::abs(now[1] - early[1]) + std::abs(now[2] - early[2]) > 1.0;
        },
        300))
        << "the preview of " << locked[0]->name << " stands still";
    Tap(popup->buyWithMoneyBtn, "buy with money");
    const std::string afterPrice = UI::MoneyViewUI::FormatMoney(100000 - locked[0]->price);
    ASSERT_TRUE(WaitFor([&] { return !popup->IsDisplay() && shownMoney() == afterPrice; }, 300))
        << "the counter shows " << shownMoney() << " after paying " << locked[0]->price;
    EXPECT_TRUE(WaitFor([&] { return !Palette().IsDisplay(); }, 120))
        << "the unlocked item is selected and the palette closed";
    ASSERT_TRUE(WaitFor([&] { return !Events("cash_outcome").empty(); }, 300)) << "no money was spent";
    auto spent = Events("cash_outcome");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0]["params"]["reward"], "buy_item_" + locked[0]->name);

    // By a rewarded ad: the second one; the counter stays where it was.
    open(*locked[1]);
    Tap(popup->buyWithAdBtn, "buy with an ad");
    ASSERT_TRUE(WaitFor([&] { return !popup->IsDisplay(); }, 1200)) << "the watched ad unlocks nothing";
    EXPECT_TRUE(WaitFor([&] { return !Palette().IsDisplay(); }, 120));
    EXPECT_EQ(shownMoney(), afterPrice) << "an ad unlock costs money";
    EXPECT_EQ(Events("cash_outcome").size(), 1u) << "an ad unlock costs money";

    // The record keeps both unlocks and the money spent on the first.
    const std::string bought = locked[0]->name, watched = locked[1]->name;
    const double price = locked[0]->price;
    Relaunch();
    Home();
    const auto record = StoredRecord();
    ASSERT_FALSE(record.is_null());
    EXPECT_DOUBLE_EQ(record.value("money", 0.0), 100000.0 - price);
    const std::string text = record.dump();
    EXPECT_NE(text.find("\"" + bought + "\""), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\"" + watched + "\""), std::string::npos);
}

TEST_F(PlayThrough, FiveStarsReachTheStoreReview) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
    Frames(60);
    auto& store = Review::LocalReviewPlatform::Default();
    const int requests = store.requests, launches = store.launches;
    ASSERT_NE(InAppReview::Instance(), nullptr) << "the scene holds no in-app review";
    // Playing five new elements asks for a rating.
    auto* rating = Find<PanelRating>();
    const Region middle = WorldMiddle();
    int row = 0;
    for (auto [search, name] : std::vector<std::pair<std::string, std::string>>{
             {"rock", "Rock"}, {"wood", "Wood"}, {"ice", "Ice"}, {"brick", "Brick"}, {"glass", "Glass"}}) {
        if (rating->gameObject().activeInHierarchy()) break;
        Pick(search, name);
        const float y = middle.y0 + 6.f * row++;
        Stroke({middle.x0 + 4.f, y}, {middle.x1 - 4.f, y});
        Frames(5);
    }
    ASSERT_TRUE(WaitFor([&] { return rating->gameObject().activeInHierarchy(); }, 120)) << "no rating popup came";
    Tap(rating->_btnArray[4], "the fifth star");
    ASSERT_TRUE(WaitFor([&] { return !rating->gameObject().activeInHierarchy(); }, 180)) << "the popup stayed";
    EXPECT_GT(store.requests, requests) << "five stars never asked the store for a review";
    EXPECT_GT(store.launches + static_cast<int>(store.openedUrls.size()), launches) << "no review and no store page";
}

TEST_F(PlayThrough, TheLanguageChosenInSettingsStaysForTheNextLaunch) {
    Launch();
    Home();
    const std::string english = Ui().playSandboxBtn->gameObject().GetComponentInChildren<Engine::UI::Text>()->text;
    auto* settings = Find<Project::Scripts::Setting::SettingHandler>();
    Tap(settings->openBtn, "Settings");
    Frames(30);
    auto* languages = Find<UI::LanguageHandler>();
    Tap(languages->_toggleBtn, "the language button");
    Frames(30);
    size_t german = 0;
    while (german < languages->_dropdownElementDataBuffer.size() &&
           languages->_dropdownElementDataBuffer[german].language != Localize::Language::German)
        ++german;
    ASSERT_LT(german, languages->ItemViews().size());
    Tap(languages->ItemViews()[german]->mainBtn, "Deutsch");
    Frames(30);
    if (settings->closeBtn->gameObject().activeInHierarchy()) Tap(settings->closeBtn, "close the settings");
    Frames(30);
    auto label = [&] { return Ui().playSandboxBtn->gameObject().GetComponentInChildren<Engine::UI::Text>()->text; };
    EXPECT_EQ(english, "Sandbox");
    EXPECT_EQ(label(), "Sandkasten");
    Relaunch();
    Home();
    EXPECT_EQ(label(), "Sandkasten") << "the language is not kept";
    // Long German words shrink to fit rather than break: the home screen ("Tagesbelohnung")
    // and every page of the palette ("Supernova" on the first).
    EXPECT_EQ(BrokenWords(), std::vector<std::string>{});
    Tap(Ui().playSandboxBtn, "Sandkasten");
    Frames(90);
    Tap(Palette().openBtn, "palette button");
    Frames(10);
    ASSERT_NE(Palette().FindItemView("Supernova"), nullptr);
    EXPECT_TRUE(Palette().FindItemView("Supernova")->gameObject().activeInHierarchy());
    int pages = 0;
    for (int page = 0; Palette().GetCategoryButton(page) != nullptr; ++page, ++pages) {
        SCOPED_TRACE(page);
        // The tabs past the window's edge are dragged into reach first.
        GameObject& tab = Palette().GetCategoryButton(page)->mainBtn->gameObject();
        for (int drag = 0; drag < 6 && WindowPoint(tab).x > W - 8; ++drag) {
            const float y = WindowPoint(tab).y;
            Stroke({W * 0.8f, y}, {W * 0.3f, y});
            Frames(20);
        }
        Tap(&tab, "a category tab");
        Frames(3);
        EXPECT_EQ(BrokenWords(), std::vector<std::string>{});
    }
    EXPECT_GT(pages, 5);
}

// Level 6 teaches the eraser: its tutorial waits for a tap on the toolbar's Erase button,
// which must turn the eraser on.
TEST_F(PlayThrough, LevelSixsTutorialErasesThroughTheToolbar) {
    Launch("game", 0, 5);
    Home();
    Tap(Ui().playPuzzleBtn, "Puzzle");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentLevel() != nullptr; }, 300));
    Frames(60);
    ASSERT_EQ(Find<GameplayController>()->CurrentLevel()->LevelIndex(), 5);
    auto zones = [&] { return session->loop().scenes().FindObjectsOfType<Tutorials::RectangleDrawZoneView>(false).size(); };
    Tap(Palette().openBtn, "palette button");
    Frames(30);
    EXPECT_EQ(zones(), 0u) << "the tutorial marks a zone before the eraser is on";
    Tap(Palette().eraseBtn, "Erase");
    Frames(10);
    EXPECT_FALSE(Palette().IsDisplay()) << "the eraser closes the palette";
    EXPECT_EQ(Palette()._createElementNameText->text, "Erase") << "the HUD does not show the eraser";
    EXPECT_TRUE(Find<PixelWorld>()->IsClearBrush()) << "the eraser is not on";
    EXPECT_FALSE(Events("btn_eraser").empty());
    // The tutorial goes on: it marks the zone the player is to erase.
    EXPECT_TRUE(WaitFor([&] { return zones() > 0; }, 120)) << "the tutorial still waits after the Erase tap";
}

TEST_F(PlayThrough, TheHomeScreenShowsItsTitleAndTheFreeMoneyBadge) {
    Launch();
    Home();
    GameObject* title = Ui()._homeUIPanel->Find("Title");
    GameObject* logo = Ui()._homeUIPanel->Find("Title/Logo");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(logo, nullptr);
    const float y0 = Engine::UI::ScreenRect(*logo).y;
    EXPECT_GT(LitShare(RegionOf(*title)), 0.02) << "no title on the home screen";
    Frames(120);
    EXPECT_NE(Engine::UI::ScreenRect(*logo).y, y0) << "the title logo stands still";
    GameObject* badge = Ui()._homeUIPanel->Find("ShopBtn/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeInHierarchy()) << "today's free money shows no badge";
    const auto red = MeanColour(RegionOf(*badge));
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 100);
}

// The authoring aid puts a goal bubble over the world where it is told.
TEST_F(PlayThrough, TheGameHelperPutsAGoalBubbleOverTheWorld) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    Frames(90);
    auto* helper = Find<GameHelper>();
    ASSERT_NE(helper, nullptr) << "the scene holds no game helper";
    auto* low = helper->DoSpawnGoalBubble({40, 20}, {150, 60});
    auto* high = helper->DoSpawnGoalBubble({40, 250}, {150, 300});
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    Frames(2);
    EXPECT_TRUE(low->gameObject().activeInHierarchy());
    EXPECT_TRUE(high->gameObject().IsChildOf(helper->gameObject()));
    EXPECT_EQ(high->area, (Util::PixelRect{40, 250, 150, 300}));
    EXPECT_EQ(low->area, (Util::PixelRect{40, 20, 150, 60}));
}

// The palette's category tabs and page dots lie above the bottom banner, the search
// field below the top one.
TEST_F(PlayThrough, ThePalettesTabsAndDotsAreClearOfTheBanners) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    Frames(90);
    Tap(Palette().openBtn, "palette button");
    Frames(10);
    auto* tab = Palette().GetCategoryButton(2);
    ASSERT_NE(tab, nullptr);
    Tap(tab->mainBtn, "the third category tab");
    Frames(5);
    EXPECT_EQ(Palette().ActivePageIndex(), 2);
    for (auto* dot : Palette()._categoryPageIndicators) {
        auto hits = Engine::UI::EventSystem::RaycastAll(Engine::UI::ScreenRect(dot->gameObject()).center());
        for (const auto& hit : hits) {
            if (hit.gameObject->IsChildOf(Palette().gameObject())) break;
            ADD_FAILURE() << "a page dot lies under " << hit.gameObject->name();
            break;
        }
    }
}

TEST_F(PlayThrough, TheAutomatonScenePaintsWhereThePointerDrags) {
    Launch("automaton");
    Frames(3);
    const Region top{0, 0, W, H / 2}, bottom{0, H / 2, W, H};
    EXPECT_LT(LitShare({0, 0, W, H}), 0.001) << "the grid starts empty";
    Stroke({W / 3.f, H / 4.f}, {2 * W / 3.f, H / 4.f});
    const double painted = LitShare(top);
    EXPECT_GT(painted, 0.002) << "the pointer paints no sand";
    Frames(30);
    EXPECT_LT(LitShare(top), painted) << "the sand does not fall";
    EXPECT_GT(LitShare(bottom), 0.001) << "the sand does not fall";
}

// A level's goal text pops in over the world, then out; once out it leaves nothing drawn
// (no smudge under the money counter).
TEST_F(PlayThrough, ALevelsGoalTextPopsInAndLeavesNothingWhenItPopsOut) {
    Launch();
    Home();
    Tap(Ui().playPuzzleBtn, "Puzzle");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentLevel() != nullptr; }, 300));
    GameObject& goal = Ui().puzzleText->gameObject();
    auto drawn = [&] {
        int n = 0;
        const std::string first = Ui().puzzleText->text.substr(0, Ui().puzzleText->text.find(' '));
        for (const auto& cmd : Engine::UI::BuildDrawList(Engine::Color::Black()))
            if (cmd.kind == Engine::UI::DrawCommand::Kind::Text && !cmd.lines.empty() && !first.empty() &&
                cmd.lines.front().rfind(first, 0) == 0)
                ++n;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return Engine::UI::ScreenRect(goal).width > 50 && drawn() > 0; }, 300))
        << "the goal text never shows";
    ASSERT_FALSE(Ui().puzzleText->text.empty());
    ASSERT_TRUE(WaitFor([&] { return Engine::UI::ScreenRect(goal).width < 0.5f; }, 600)) << "the goal text never pops out";
    Frames(5);
    EXPECT_EQ(drawn(), 0) << "the popped-out goal text is still drawn";
}

// A hard kill just after a save: the slot's files are on disk, the record was last written
// before the save. The load panel still offers the slot and loads it.
TEST_F(PlayThrough, ASlotSavedJustBeforeAHardKillIsOfferedByTheLoadPanel) {
    Launch();
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
    Frames(60);
    const Region middle = WorldMiddle();
    Pick("rock", "Rock");
    for (int row = 0; row < 6; ++row) {
        const float y = middle.y0 + 8 + row * (middle.y1 - middle.y0 - 16) / 5.f;
        Stroke({middle.x0 + 4.f, y}, {middle.x1 - 4.f, y});
    }
    Frames(5);
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    auto* saves = Find<UI::PixelWorldSaveController>();
    Tap(Find<UI::SimulationMenuUI>()->saveBtn, "Save");
    Frames(10);
    Tap(saves->_saveOptionPage->ItemView(0)->saveBtn, "slot 0's Save");
    ASSERT_TRUE(WaitForWork([&] { return !saves->IsOperating() && !saves->IsPanelShown(); })) << "the save never ended";
    // What the kill leaves is the folder as it is now: the quit that follows writes more.
    const fs::path left = dir.string() + "_killed";
    fs::remove_all(left);
    fs::copy(dir, left, fs::copy_options::recursive);
    session.reset();
    fs::remove_all(dir);
    fs::rename(left, dir);

    Start("game");
    Home();
    Tap(Ui().playSandboxBtn, "Sandbox");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
    Frames(60);
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    saves = Find<UI::PixelWorldSaveController>();
    Tap(Find<UI::SimulationMenuUI>()->loadBtn, "Load");
    Frames(10);
    ASSERT_TRUE(saves->IsPanelShown());
    auto* slot = saves->_saveOptionPage->ItemView(0);
    ASSERT_TRUE(slot->loadBtn->gameObject().activeInHierarchy()) << "the panel shows the saved slot empty";
    Tap(slot->loadBtn, "slot 0's Load");
    ASSERT_TRUE(WaitForWork([&] { return !saves->IsOperating() && !saves->IsPanelShown(); })) << "the load never ended";
    Frames(10);
    EXPECT_GT(LitShare(middle), 0.5) << "the slot's world did not come back";
}

// The fire spout's unlock popup: its live preview lights the log that hangs over the spout,
// as the player watches the box.
TEST_F(PlayThrough, TheFireSpoutsPreviewVisiblyLightsItsLog) {
    Launch("game", 100000);
    Home();
    ASSERT_NO_FATAL_FAILURE(OpenUnlockPopup("SpoutFire", "the fire spout"));
    auto* popup = Find<UI::ElementSellingPopupUI>();
    // The log lies a sixth of the way up the box, across its middle.
    const Engine::Rect box = Engine::UI::ScreenRect(popup->_simulationPreviewHandler->_previewImage->gameObject());
    const Region log{static_cast<int>(box.x + box.width * 0.3f), static_cast<int>(H - box.y - box.height * 0.185f),
                     static_cast<int>(box.x + box.width * 0.7f), static_cast<int>(H - box.y - box.height * 0.155f)};
    auto wooden = [](int r, int g, int b) { return r > 100 && r < 175 && g > 60 && g < 125 && b < 80 && r > g; };
    auto flaming = [](int r, int, int b) { return r > 200 && b < 100; };
    ASSERT_TRUE(WaitFor([&] { return Share(log, wooden) > 0.5; }, 120)) << "no log is laid in the preview";
    Shot("fire_spout_log");
    EXPECT_TRUE(WaitFor([&] { return Share(log, flaming) > 0.6; }, 420)) << "the log never catches";
    Shot("fire_spout_lit");
}

// The electric cloner's unlock popup: in its live preview the battery powers the bar, which
// learns the little water poured on it and pours out many times as much.
TEST_F(PlayThrough, TheElectricClonersPreviewVisiblyClonesTheWaterOnIt) {
    Launch("game", 100000);
    Home();
    ASSERT_NO_FATAL_FAILURE(OpenUnlockPopup("Ecloner", "the electric cloner"));
    auto* popup = Find<UI::ElementSellingPopupUI>();
    // The box's lowest rows over the floor, where the bar lies and the water spreads.
    const Engine::Rect box = Engine::UI::ScreenRect(popup->_simulationPreviewHandler->_previewImage->gameObject());
    const Region low{static_cast<int>(box.x), static_cast<int>(H - box.y - box.height * 0.3f),
                     static_cast<int>(box.x + box.width), static_cast<int>(H - box.y - box.height * 0.07f)};
    auto watery = [](int r, int g, int b) { return b > 150 && b > r + 80 && b > g + 40; };
    auto cloner = [](int r, int g, int b) { return r > 150 && g > 150 && b < 100; };
    ASSERT_TRUE(WaitFor([&] { return Share(low, cloner) > 0.02; }, 120)) << "no cloner bar is laid in the preview";
    // What is poured would cover a twentieth of these rows at most; cloned, it covers more.
    double most = 0;
    EXPECT_TRUE(WaitFor([&] { return (most = std::max(most, Share(low, watery))) > 0.14; }, 300))
        << "the cloner never pours out water: at most " << most << " of the box's lowest rows is water";
    Shot("electric_cloner_cloning");
}

// The calendar shows the spin tickets the player holds, and a ticket prize counts up there.
TEST_F(PlayThrough, TheCalendarCountsTheTicketsItsPrizeAdds) {
    // The second day is next: its prize is one ticket.
    Launch("game", 0, 0, [](Models::UserData& user, Engine::SaveFileStore& store) {
        user.spin = 3;
        store.Save(Handlers::DailyRewardHandler::ClaimIndexKey, 1);
    });
    Home();
    auto* calendar = Find<Handlers::DailyRewardHandler>();
    ASSERT_NE(calendar, nullptr);
    Tap(calendar->_openBtn, "Daily reward");
    ASSERT_TRUE(WaitFor([&] { return calendar->IsDisplay(); }, 60));
    Frames(30);
    Engine::UI::Text* count = calendar->_spinText;
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->gameObject().activeInHierarchy()) << "the calendar shows no ticket count";
    EXPECT_TRUE(count->gameObject().IsChildOf(*calendar->_mainPanel)) << "the ticket count is not in the popup";
    const GameObject* over = TopAt(count->gameObject());
    EXPECT_TRUE(over == nullptr || over == calendar->_mainPanel || over->IsChildOf(*calendar->_mainPanel))
        << "the ticket count lies under " << over->name();
    EXPECT_GT(LitShare(RegionOf(count->gameObject())), 0.3);
    EXPECT_EQ(count->text, "3");
    Tap(calendar->_claimBtn, "Claim");
    EXPECT_TRUE(WaitFor([&] { return count->text == "4"; }, 600)) << "the count shows " << count->text;
    Tap(calendar->_closeBtn, "close the calendar");
    Relaunch();
    Home();
    EXPECT_DOUBLE_EQ(StoredRecord().value("spin", 0.0), 4.0);
}

// The home screen's attention animators as the player sees them over a few seconds: the
// buttons pulse in size, the badge and the title logo bob within their parents.
TEST_F(PlayThrough, TheHomeScreensAttentionAnimatorsMoveTheirWidgets) {
    Launch();
    Home();
    enum class Motion { Pulse, Bob };
    struct Row {
        const char* path;  // under the home screen
        Motion motion;
        double least;  // the smallest swing: of the size (ratio) or of the place (share of the parent's height)
    };
    const Row rows[] = {
        {"PlaySandboxBtn", Motion::Pulse, 1.1},  // ButtonScaleAnim
        {"ShopBtn", Motion::Pulse, 1.1},         // ButtonScaleAnim2
        {"ShopBtn/Badge", Motion::Bob, 0.1},     // GUIMoveUpDown
        {"Title/Logo", Motion::Bob, 0.08},       // TitleLogo
    };
    struct Track {
        GameObject* o;
        double low = 1e9, high = -1e9;
    };
    std::vector<Track> tracks;
    for (const Row& row : rows) {
        GameObject* o = Ui()._homeUIPanel->Find(row.path);
        ASSERT_NE(o, nullptr) << row.path;
        tracks.push_back({o});
    }
    const double width0 = Engine::UI::ScreenRect(*tracks[0].o).width, width1 = Engine::UI::ScreenRect(*tracks[1].o).width;
    for (int f = 0; f < 360; ++f) {
        session->Frame();
        for (size_t i = 0; i < tracks.size(); ++i) {
            const Engine::Rect r = Engine::UI::ScreenRect(*tracks[i].o);
            const Engine::Rect p = Engine::UI::ScreenRect(*tracks[i].o->parent());
            const double v = rows[i].motion == Motion::Pulse ? r.width / (i == 0 ? width0 : width1) : (r.y - p.y) / p.height;
            tracks[i].low = std::min(tracks[i].low, v);
            tracks[i].high = std::max(tracks[i].high, v);
        }
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(rows[i].path);
        if (rows[i].motion == Motion::Pulse) {
            EXPECT_GE(tracks[i].high / tracks[i].low, rows[i].least) << "it does not pulse";
            EXPECT_LE(tracks[i].high, 1.16) << "it swells past its pulse";
        } else {
            EXPECT_GE(tracks[i].high - tracks[i].low, rows[i].least) << "it does not bob";
        }
    }
}

// The shop's panel is moved clear of the top banner once it first shows; its two tabs switch
// between the trail and the background pickers.
TEST_F(PlayThrough, TheShopClearsTheTopBannerAndItsTabsSwitchPickers) {
    Launch();
    Home();
    GameObject* root = Ui().canvas->gameObject().Find("ShopPopup");
    ASSERT_NE(root, nullptr);
    GameObject* panel = root->Find("Panel");
    ASSERT_NE(panel, nullptr);
    Tap(Ui()._homeUIPanel->Find("ShopBtn"), "Free money");
    ASSERT_TRUE(WaitFor([&] { return root->activeInHierarchy(); }, 60));
    Frames(30);
    // The banner's height on this screen, from the top edge of the window.
    const float banner = Game::Utilities::ScreenUtility::DPIToScreen(Game::Utilities::ScreenUtility::GetBannerSize().y);
    ASSERT_GT(banner, 10);
    const Engine::Rect shown = Engine::UI::ScreenRect(*panel);
    EXPECT_NEAR(H - (shown.y + shown.height), 0.08f * H + banner, 2) << "the panel's top is not moved below the banner";
    EXPECT_NEAR(shown.y, 0.08f * H, 2) << "the panel's bottom moved";

    auto* tabs = panel->Find("Tabs")->GetComponent<Core::TabGroupAdapter>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->_tabButtons.size(), 2u);
    struct Row {
        size_t tab;
        const char* shows;
        const char* hides;
    };
    const Row rows[] = {{1, "Backgrounds", "Trails"}, {0, "Trails", "Backgrounds"}};
    auto gold = [](int r, int g, int b) { return r > 180 && g > 120 && b < 110; };
    EXPECT_TRUE(panel->Find("Trails")->activeInHierarchy()) << "the first tab's picker is not open at first";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shows);
        Tap(tabs->_tabButtons[row.tab]->mainBtn, row.shows);
        Frames(5);
        EXPECT_TRUE(panel->Find(row.shows)->activeInHierarchy());
        EXPECT_FALSE(panel->Find(row.hides)->activeInHierarchy());
        GameObject* bar = tabs->_tabButtons[row.tab]->_activeGroup;
        GameObject* otherBar = tabs->_tabButtons[1 - row.tab]->_activeGroup;
        EXPECT_TRUE(bar->activeInHierarchy());
        EXPECT_FALSE(otherBar->activeInHierarchy());
        // The mark is a line a few pixels high along the tab's foot.
        const Engine::Rect line = Engine::UI::ScreenRect(*bar);
        const Region mark{static_cast<int>(line.x) + 2, static_cast<int>(std::floor(H - line.y - line.height)),
                          static_cast<int>(line.x + line.width) - 2, static_cast<int>(std::ceil(H - line.y))};
        EXPECT_GT(Share(mark, gold), 0.4) << "the open tab is not marked";
    }
    // The close button lies clear of the banner and closes the shop.
    GameObject* close = panel->Find("CloseBtn");
    ASSERT_NE(close, nullptr);
    EXPECT_GE(H - (Engine::UI::ScreenRect(*close).y + Engine::UI::ScreenRect(*close).height), banner - 1);
    Tap(close, "close the shop");
    EXPECT_TRUE(WaitFor([&] { return !root->activeInHierarchy(); }, 60)) << "the shop stays";
}

// With the network gone a panel covers the game and points to the Wi-Fi settings; it goes
// by itself when the network returns.
TEST_F(PlayThrough, TheNoInternetPanelCoversTheGameWhileTheNetworkIsGone) {
    Launch();
    Home();
    std::vector<std::string> opened;
    PanelNoInternet::startActivity = [&](const std::string& action) { opened.push_back(action); };
    auto* offline = Find<PanelNoInternet>();
    ASSERT_NE(offline, nullptr);
    GameObject& sandbox = Ui().playSandboxBtn->gameObject();
    // The title lies outside the panel's card, under its dim only.
    const Region home = RegionOf(*Ui()._homeUIPanel->Find("Title"));
    const auto bright = MeanColour(home);
    CorvaneSDK::Local::Network::SetReachable(false);
    Frames(2);
    ASSERT_TRUE(offline->_content->activeInHierarchy()) << "no panel while the network is gone";
    const GameObject* over = TopAt(sandbox);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->IsChildOf(offline->gameObject())) << "the game can still be played under " << over->name();
    const auto dim = MeanColour(home);
    EXPECT_LT(dim[0] + dim[1] + dim[2], 0.5 * (bright[0] + bright[1] + bright[2])) << "the game is not covered";
    Tap(offline->_btnOk, "OK");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "android.settings.WIFI_SETTINGS");
    Frames(2);
    EXPECT_TRUE(offline->_content->activeInHierarchy()) << "the panel leaves before the network returns";
    CorvaneSDK::Local::Network::SetReachable(true);
    Frames(2);
    EXPECT_FALSE(offline->_content->activeInHierarchy());
    Tap(Ui().playSandboxBtn, "Sandbox");
    EXPECT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentGameMode() == GameMode::Sandbox; }, 200));
}

// The interface scales by the screen's shape: narrow phones by width, wide screens by height,
// so the calendar's fixed-size panel fills the same share and fits on each.
struct PlayThroughScreens : PlayThrough, ::testing::WithParamInterface<std::tuple<int, int, float>> {};

TEST_P(PlayThroughScreens, TheCalendarPanelIsScaledToTheScreensShape) {
    const auto [width, height, panelWidth] = GetParam();
    W = width;
    H = height;
    Launch();
    Home();
    auto* calendar = Find<Handlers::DailyRewardHandler>();
    Tap(calendar->_openBtn, "Daily reward");
    ASSERT_TRUE(WaitFor([&] { return calendar->IsDisplay(); }, 60));
    Frames(60);
    const Engine::Rect panel = Engine::UI::ScreenRect(*calendar->_mainPanel);
    EXPECT_NEAR(panel.width, panelWidth, 2);
    EXPECT_GE(panel.x, 0);
    EXPECT_LE(panel.x + panel.width, W);
    EXPECT_GT(LitShare(RegionOf(*calendar->_mainPanel)), 0.5);
}

// The panel is 960 units wide on a 1080 by 1920 reference: scaled by width at 0.45 and
// narrower, by height at 0.65 and wider, half and half at 9:16.
INSTANTIATE_TEST_SUITE_P(Shapes, PlayThroughScreens,
                         ::testing::Values(std::make_tuple(216, 480, 192.f), std::make_tuple(270, 480, 240.f),
                                           std::make_tuple(360, 480, 240.f)));

}  // namespace
