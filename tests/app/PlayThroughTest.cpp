// The whole program played as a player plays it: the headless session's scenes with the
// shipped content and a fresh data folder, driven by taps, strokes and typed text through
// the input path a window's events take. The scene is read only to find where a control
// is on screen; what is checked is what the player sees (pixels), what the data folder
// keeps (files, records) and the analytics events it logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameLoop.h"
#include "engine/core/FrameLoop.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "world/Flow/GameplayController.h"
#include "world/Destruction/DestructionModePage.h"
#include "world/Destruction/DestructionModePageItemView.h"
#include "world/Destruction/DestructionModeView.h"
#include "world/Hud/ConfirmPopup.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/PuzzleMenuUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/PixelWorld.h"
#include "world/Saves/PixelWorldSaveController.h"
#include "world/Saves/SaveItemView.h"
#include "world/Saves/SaveOptionPage.h"
#include "puzzles/LevelSelect/LevelItemView.h"
#include "puzzles/LevelSelect/LevelOptionPage.h"

using namespace Tessark;
using Engine::GameObject;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

constexpr int W = 270, H = 480;

// A window rectangle, top left origin like the script's coordinates.
struct Region {
    int x0, y0, x1, y1;
};

struct PlayThrough : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   (std::string("tessark_play_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<App::HeadlessSession> session;

    // A launch after the first (the first-run tutorial done) unless firstLaunch is set.
    void Launch(const std::string& scene = "game", bool firstLaunch = false) {
        fs::remove_all(dir);
        if (!firstLaunch) {
            Engine::DataFolder::SetOverride(dir);
            Engine::SaveFileStore::ResetDefault();
            Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
            Engine::SaveFileStore::ResetDefault();  // written back as it closes
        }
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
    static Vector2 WindowPoint(const GameObject& o) {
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
    static Region RegionOf(const GameObject& o) {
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
    void Home() {
        ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>() && Find<UI::GameUI>(); }, 900))
            << "the gameplay scene never came";
        auto* ui = Find<UI::GameUI>();
        ASSERT_TRUE(WaitFor([&] { return ui->playSandboxBtn->gameObject().activeInHierarchy(); }, 300));
        Frames(40);
    }
    UI::GameUI& Ui() { return *Find<UI::GameUI>(); }
    UI::ElementOptionPanel& Palette() { return *Find<UI::ElementOptionPanel>(); }

    // The world between the toolbar and the top banner, in window pixels.
    Region WorldMiddle() { return {W / 4, H / 3, 3 * W / 4, H / 2}; }

    // Picks a palette item through the search, as a player would find it.
    void Pick(const std::string& search, const std::string& itemName) {
        Tap(Palette().openBtn, "palette button");
        Frames(10);
        ASSERT_TRUE(Palette().IsDisplay());
        Tap(Palette()._searchInput, "search field");
        Type(search);
        Frames(2);
        auto* view = Palette().FindItemView(itemName);
        ASSERT_NE(view, nullptr);
        Tap(view->mainBtn, itemName.c_str());
        ASSERT_TRUE(WaitFor([&] { return !Palette().IsDisplay(); }, 600)) << "the palette stayed open";
        Frames(5);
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
    ASSERT_TRUE(WaitFor(
        [&] {
            GameObject* busy = Ui()._savingPanel;
            if (busy->activeInHierarchy()) {
                auto hits = Engine::UI::EventSystem::RaycastAll(Engine::UI::ScreenRect(*busy).center());
                sawSaving = sawSaving || (!hits.empty() && (hits.front().gameObject == busy ||
                                                            hits.front().gameObject->IsChildOf(*busy)));
            }
            return !saves->IsOperating() && !saves->IsPanelShown();
        },
        600))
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
    Tap(saves->_saveOptionPage->ItemView(0)->loadBtn, "slot 0's Load");
    ASSERT_TRUE(WaitFor([&] { return !saves->IsOperating() && !saves->IsPanelShown(); }, 600)) << "the load never ended";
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
    // Every banner strip is on screen while the panel shows; its close button is not under one.
    Tap(saves->_closeBtn, "the slot panel's close button");
    Frames(5);
    EXPECT_FALSE(saves->IsPanelShown());
}

TEST_F(PlayThrough, APuzzleLevelsPaletteOffersOnlyItsElementsEvenThroughSearch) {
    Launch();
    Home();
    Tap(Ui().playPuzzleBtn, "Puzzle");
    ASSERT_TRUE(WaitFor([&] { return Find<GameplayController>()->CurrentLevel() != nullptr; }, 300));
    Frames(60);
    // Leave for the level page and start the first level from it.
    Tap(Ui().menuBtn, "menu");
    Frames(10);
    Tap(Find<UI::PuzzleMenuUI>()->selectLevelBtn, "Select level");
    Frames(10);
    auto* page = Find<UI::LevelOptionPage>();
    ASSERT_TRUE(page->IsDisplay());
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

}  // namespace
