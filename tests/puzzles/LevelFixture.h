/*
 * Builds a small game scene for each test and gives a level fakes that write down its calls. SetUp
 * makes the store, the frame loop and its scene, then the world, and last the palette, HUD and
 * guide templates that hang in that scene. Make loads a level and injects these parts, Start also
 * builds its map, and Frame or Run moves time on. Tests then read the fakes' records, click their
 * buttons, or edit the world's live pixel buffer through the cell helpers. Templates, input,
 * screen and random state are global, so SetUp and TearDown handle them around each test.
 */
#pragma once
// The scene of the level tests: a frame loop, the main world built from the shipped
// materials (paused unless a test runs it), a palette and a HUD that record what levels
// ask of them, the guide templates, a save-file store in a temporary folder and levels
// built from the shipped templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/Levels/LevelTemplateLoader.h"
#include "sim/MaterialLoader.h"
#include "world/PixelWorld.h"

namespace LevelTest {

namespace fs = std::filesystem;
using namespace Tessark;
using Engine::GameObject;
using M = Simulator::PixelMaterialId;
using Puzzles::LevelController;
using Util::PixelRect;

// Mirrors the lock into the button's interactable flag, so a click in a test meets the same state
// the level set.
class FakeLockable final : public Puzzles::ILockableButton {
public:
    explicit FakeLockable(GameObject& object) : _button(&object.AddComponent<Engine::UI::Button>()) {}
    void SetLock(bool isLock) override {
        locked = isLock;
        _button->interactable = !isLock;
        // Counts repeated calls with an unchanged state too, so a test can tell a second lock from
        // none at all.
        ++lockCalls;
    }
    Engine::UI::Button* button() override { return _button; }
    bool locked = false;
    int lockCalls = 0;

private:
    // Not owned: the component belongs to the game object passed in and goes away with it.
    Engine::UI::Button* _button;
};

// The three ShowOnlyElements overloads each append one entry to both offered and offeredItems, so
// the same index in the two lists means the same restriction, even one with no items.
class FakePalette final : public Puzzles::ILevelPalette {
public:
    explicit FakePalette(GameObject& root)
        : clearAll(root.CreateChild("ClearAll")), erase(root.CreateChild("Erase")), gyro(root.CreateChild("Gyro")),
          _root(&root) {
        _open = &root.CreateChild("Open").AddComponent<Engine::UI::Button>();
        _scroll = &root.CreateChild("Scroll").AddComponent<Engine::UI::ScrollRect>();
    }
    FakeLockable clearAll, erase, gyro;
    std::vector<std::vector<int>> offered;  // one entry per restriction, in the order given
    std::vector<int> selected;
    // Filled only by the two-argument selection, so its indexes need not match those of selected:
    // a pick of 5, then of 7 with spout 9, leaves selected {5, 7} and selectedSpouts {9}.
    std::vector<int> selectedSpouts;
    // Each restriction's items as (material, emitted material of a spout item).
    std::vector<std::vector<std::pair<int, int>>> offeredItems;
    // When set, a selection reaches the world as the real palette's does.
    PixelWorld* world = nullptr;
    int showAllOnly = 0, showAllElements = 0, updateElementsView = 0;

    Puzzles::ILockableButton* clearAllBtn() override { return &clearAll; }
    Puzzles::ILockableButton* eraseBtn() override { return &erase; }
    Puzzles::ILockableButton* gyroGravityBtn() override { return &gyro; }
    Engine::UI::Button* openBtn() override { return _open; }
    void ShowAllOnly() override { ++showAllOnly; }
    void UpdateElementsView() override { ++updateElementsView; }
    // A set comes sorted and without duplicates, so ids 7, 3, 7 are recorded as 3, 7. The two span
    // overloads keep the caller's order and repeats.
    void ShowOnlyElements(const std::set<int>& ids) override {
        offered.emplace_back(ids.begin(), ids.end());
        offeredItems.emplace_back();
        for (int id : ids) offeredItems.back().emplace_back(id, 0);
    }
    // The one overload that knows what a spout emits; the other two record 0 as the second number
    // of the pair.
    void ShowOnlyElements(std::span<const ElementData> elements) override {
        std::vector<int> ids;
        offeredItems.emplace_back();
        for (const auto& e : elements) {
            ids.push_back(static_cast<int>(e.elementCreateId));
            offeredItems.back().emplace_back(static_cast<int>(e.elementCreateId), static_cast<int>(e.spoutSpawnId));
        }
        offered.push_back(ids);
    }
    void ShowOnlyElements(std::span<const M> ids) override {
        std::vector<int> v;
        offeredItems.emplace_back();
        for (M id : ids) {
            v.push_back(static_cast<int>(id));
            offeredItems.back().emplace_back(static_cast<int>(id), 0);
        }
        offered.push_back(v);
    }
    void ShowAllElements() override { ++showAllElements; }
    void SetCreateMaterial(M id) override {
        selected.push_back(static_cast<int>(id));
        // Without a world the pick is only recorded, which is enough for tests that look at what a
        // level selects.
        if (world) world->SetElementCreate(static_cast<int>(id));
    }
    void SetCreateMaterial(M id, M spout) override {
        selected.push_back(static_cast<int>(id));
        selectedSpouts.push_back(static_cast<int>(spout));
        if (world) world->SetElementCreate(static_cast<int>(id), static_cast<int>(spout));
    }
    Engine::UI::ScrollRect* CurrentScrollView() override { return _scroll; }
    std::optional<Puzzles::LevelElementView> GetElementView(M id) override { return View(static_cast<int>(id)); }
    std::optional<Puzzles::LevelElementView> GetSpoutElementView(M id) override {
        // The offset keeps spout items apart from plain ones in the same map: material 12 has key
        // 12, its spout item 1012. This holds while material ids stay below 1000.
        return View(1000 + static_cast<int>(id));
    }
    // A test can ask for the button before or after the level does; both get the same one.
    Engine::UI::Button* Item(int key) { return View(key).mainBtn; }

private:
    // Creates the item on first request and returns the stored one afterwards. A new button per
    // call would lose the listeners a level had added to the earlier one.
    Puzzles::LevelElementView View(int key) {
        auto it = _items.find(key);
        if (it == _items.end()) {
            GameObject& o = _root->CreateChild("Item" + std::to_string(key));
            it = _items.emplace(key, Puzzles::LevelElementView{&o, &o.AddComponent<Engine::UI::Button>()}).first;
        }
        return it->second;
    }
    GameObject* _root;
    Engine::UI::Button* _open;
    Engine::UI::ScrollRect* _scroll;
    std::map<int, Puzzles::LevelElementView> _items;
};

// The text and its scale effect sit on one object, while pause and skip have their own.
class FakeHud final : public Puzzles::ILevelHud {
public:
    explicit FakeHud(GameObject& root) : pause(root.CreateChild("Pause")) {
        GameObject& text = root.CreateChild("PuzzleText");
        _text = &text.AddComponent<Engine::UI::Text>();
        _pop = &text.AddComponent<Util::ScaleInOutDuration>();
        _skip = &root.CreateChild("Skip");
        // Hidden at the start, so a test that finds it active knows it was shown later.
        _skip->SetActive(false);
        _skip->rectTransform().anchoredPosition = {220, 40};
    }
    FakeLockable pause;
    Puzzles::ILockableButton* pauseBtn() override { return &pause; }
    Engine::UI::Text* puzzleText() override { return _text; }
    Util::ScaleInOutDuration* puzzleTextScaleInOut() override { return _pop; }
    GameObject* skipLevelPuzzle2Btn() override { return _skip; }
    const Engine::Camera* canvasWorldCamera() const override { return nullptr; }
    GameObject& Skip() const { return *_skip; }
    GameObject& Text() const { return _text->gameObject(); }

private:
    Engine::UI::Text* _text;
    Util::ScaleInOutDuration* _pop;
    GameObject* _skip;
};

struct LevelFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Engine::SaveFileStore> store;
    std::unique_ptr<Engine::FrameLoop> loop;
    Engine::Scene* scene = nullptr;
    PixelWorld* world = nullptr;
    FixedWorldHud worldHud;
    std::unique_ptr<FakePalette> palette;
    std::unique_ptr<FakeHud> hud;
    Engine::Jobs::JobSystem jobs{3};
    Simulator::SimRandom rnd{11u};
    GameObject* templates = nullptr;

    // Loaded once per process and shared by the tests in it. If loading fails, the test that asked
    // first records the failure and the list stays empty for the rest.
    static const std::vector<Simulator::PixelMaterialSO>& Assets() {
        static const std::vector<Simulator::PixelMaterialSO> assets = [] {
            auto a = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
            // ADD_FAILURE rather than an ASSERT, because a fatal assertion returns void and this
            // lambda must return a list.
            if (!a) ADD_FAILURE() << a.error();
            return a ? *a : std::vector<Simulator::PixelMaterialSO>{};
        }();
        return assets;
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder unique, so tests running side by side don't write to
        // the same save file.
        dir = fs::temp_directory_path() / (std::string("tessark_levels_") + info->test_suite_name() + "_" + info->name());
        // Clears what an aborted run left behind, since its TearDown did not get to do so.
        fs::remove_all(dir);
        // Parameterized tests have slashes in their names, which turn into nested folders, so the
        // parents have to be created as well.
        fs::create_directories(dir);
        store = std::make_unique<Engine::SaveFileStore>(dir / "SaveFile.json");
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        Engine::Input::Reset();
        Engine::Screen::Set(270, 480);
        Engine::Screen::SetSafeArea({});
        Engine::Random::InitState(5);
        loop = std::make_unique<Engine::FrameLoop>();
        loop->scenes().Register("Game", [](Engine::Scene& s) {
            s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        });
        scene = loop->scenes().LoadScene("Game");

        GameObject& w = scene->CreateGameObject("PixelWorld");
        // Switched off until the materials, HUD and job system are set, so that the world does not
        // come to life half configured.
        w.SetActive(false);
        world = &w.AddComponent<PixelWorld>();
        world->_pixelMaterialSOList = Assets();
        world->Construct({nullptr, nullptr, &worldHud, nullptr, nullptr, nullptr, nullptr});
        world->SetJobSystem(&jobs);
        w.SetActive(true);
        // One frame passes before the pause, so the world starts up running and is then held still
        // for the test.
        Frame();
        world->SetPaused(true);

        palette = std::make_unique<FakePalette>(scene->CreateGameObject("Palette"));
        hud = std::make_unique<FakeHud>(scene->CreateGameObject("Hud"));
        RegisterGuideTemplates();
    }
    void TearDown() override {
        // The registry keeps raw pointers to objects of the scene, so it is emptied before the
        // loop and its scene go.
        Puzzles::LevelResourceUtil::ClearTemplates();
        // Done by hand because members are destroyed in reverse order: jobs and worldHud, which
        // the world points to, would otherwise go before the loop. Pointers into the scene, also
        // those inside palette and hud, must not be used after this.
        loop.reset();
        Engine::Input::Reset();
        fs::remove_all(dir);
    }

    void RegisterGuideTemplates() {
        templates = &scene->CreateGameObject("GuideTemplates");
        // The inactive parent keeps the originals from showing or running in the scene.
        templates->SetActive(false);
        GameObject& stroke = templates->CreateChild("HandGuide");
        stroke.CreateChild("Body").AddComponent<Engine::SpriteRenderer>();
        stroke.AddComponent<Tutorials::HandGuide>();
        GameObject& tap = templates->CreateChild("HandPointingGuide");
        tap.AddComponent<Engine::SpriteRenderer>();
        tap.CreateChild("Hand");
        tap.AddComponent<Tutorials::HandPointingGuide>();
        GameObject& circle = templates->CreateChild("HandDragCircle");
        circle.CreateChild("Rotate").CreateChild("Indicator").AddComponent<Engine::SpriteRenderer>();
        circle.AddComponent<Tutorials::HandDragCircle>();
        GameObject& circleZone = templates->CreateChild("CircleDrawZoneView");
        circleZone.AddComponent<Engine::SpriteRenderer>();
        circleZone.AddComponent<Tutorials::CircleDrawZoneView>();
        GameObject& rectZone = templates->CreateChild("RectangleDrawZoneView");
        rectZone.AddComponent<Engine::SpriteRenderer>();
        rectZone.AddComponent<Tutorials::RectangleDrawZoneView>();
        using R = Puzzles::LevelResourceUtil;
        R::RegisterTemplate(R::HandGuideName, &stroke);
        R::RegisterTemplate(R::HandPointingGuideName, &tap);
        R::RegisterTemplate(R::HandDragCircleName, &circle);
        R::RegisterTemplate(R::CircleZoneViewName, &circleZone);
        R::RegisterTemplate(R::RectangleDrawViewName, &rectZone);
    }

    // Input is advanced after the step, so a press fed in before the call is still new when the
    // step reads it.
    void Frame(float dt = 1.f / 60) {
        loop->Step(dt);
        Engine::Input::BeginFrame();
    }
    // The small tolerance absorbs float error in the sum: 0.3 s at 0.05 gives six frames, not a
    // seventh. A part frame counts as a whole one, so 0.12 s runs three.
    void Run(float seconds, float dt = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
    }

    // The level of the shipped template, injected, not yet started.
    template <class T = LevelController>
    T* Make(int index) {
        auto made = Puzzles::LevelTemplateLoader::Create(index, *scene);
        EXPECT_TRUE(made.has_value()) << (made ? "" : made.error());
        if (!made) return nullptr;
        LevelController* level = *made;
        // No tutorial overlays are passed here; a test that needs them calls Construct again
        // before CreateMap.
        level->Construct(palette.get(), hud.get(), nullptr);
        level->SetStore(store.get());
        level->SetJobSystem(&jobs);
        // Null when the template holds another class, so callers have to check the result before
        // they use it.
        T* typed = dynamic_cast<T*>(level);
        EXPECT_NE(typed, nullptr) << "level " << index << " is not of the expected class";
        return typed;
    }
    // The level built and started on the main world.
    template <class T = LevelController>
    T* Start(int index) {
        T* level = Make<T>(index);
        // A map that fails to build is reported, but the level is still returned.
        if (level) EXPECT_TRUE(level->CreateMap(*world));
        return level;
    }

    std::span<Simulator::Pixel> Buffer() { return world->GetSimulator().PixelBuffer(); }
    // A reference into the live buffer without a bounds check: x and y must lie inside the world.
    Simulator::Pixel& Cell(int x, int y) { return Buffer()[static_cast<size_t>(PixelWorld::ToFlat(x, y))]; }
    void Put(int x, int y, M id) { Cell(x, y) = world->Factory().CreatePixel(x, y, id, rnd); }
    // The maximum edges are exclusive: x from 2 to 5 and y from 3 to 4 fills three cells. Unlike
    // Replace and Count it does not clip, so the rectangle must fit in the world.
    void Fill(PixelRect r, M id) {
        for (int y = r.yMin; y < r.yMax; ++y)
            for (int x = r.xMin; x < r.xMax; ++x) Put(x, y, id);
    }
    // Every cell of the material in the rectangle turned into another one.
    int Replace(PixelRect r, M from, M to) {
        // Only the upper edges are clipped to the world; the minimum must not be negative. The
        // returned number lets a test check that something was there to replace.
        int n = 0;
        for (int y = r.yMin; y < std::min(r.yMax, PixelWorld::height); ++y)
            for (int x = r.xMin; x < std::min(r.xMax, PixelWorld::width); ++x)
                if (Cell(x, y).materialId == static_cast<int>(from)) {
                    // Empty cells are made without the random generator, so clearing does not
                    // shift the pixels that later Put calls produce.
                    if (to == M::Empty)
                        Cell(x, y) = Simulator::PixelFactory::CreateEmpty(x, y);
                    else
                        Put(x, y, to);
                    ++n;
                }
        return n;
    }
    int Count(PixelRect r, M id) {
        // A cell with a matching id but no value is left out.
        int n = 0;
        for (int y = r.yMin; y < std::min(r.yMax, PixelWorld::height); ++y)
            for (int x = r.xMin; x < std::min(r.xMax, PixelWorld::width); ++x)
                if (Cell(x, y).hasValue && Cell(x, y).materialId == static_cast<int>(id)) ++n;
        return n;
    }
    PixelRect WholeWorld() const { return {0, 0, PixelWorld::width, PixelWorld::height}; }
    // True means won. A lost level gives false without the win test being asked, and so does one
    // still open.
    bool Poll(LevelController& level) { return !level.CheckLoseCondition() && level.CheckWinCondition(Buffer()); }
};

}  // namespace LevelTest
