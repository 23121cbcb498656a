// The shared overlays in the levels' hints: the hands and the iris walk the player through
// the palette and the HUD, and the level hides them at game over and when it ends.
#include "LevelFixture.h"
#include "puzzles/Levels/Level5.h"
#include "puzzles/Levels/Level6.h"
#include "puzzles/Levels/Level9.h"
#include "puzzles/Tutorials/ScreenOverlays.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

// Adds a tutorial canvas with an iris and two hands to the base scene. They start hidden, so
// whatever is seen active in a test was shown by the level.
struct LevelOverlays : LevelFixture {
    GameObject* panel = nullptr;
    Tutorials::GameTutorialGUI* gui = nullptr;

    void SetUp() override {
        // Comes first because the canvas is created in the scene that the base sets up.
        LevelFixture::SetUp();
        GameObject& canvas = scene->CreateGameObject("TutorialCanvas");
        auto& c = canvas.AddComponent<Engine::UI::Canvas>();
        canvas.rectTransform().Stretch();
        panel = &canvas.CreateChild("Iris");
        panel->rectTransform().Stretch();
        auto& dim = panel->AddComponent<Tutorials::UnmaskedImage>();
        GameObject& hole = panel->CreateChild("Hole");
        auto& unmask = hole.AddComponent<Tutorials::RectUnmask>();
        dim.unmask = &unmask;
        auto& iris = canvas.AddComponent<IrisShotHandler>();
        iris._canvas = &c;
        iris._panelHolder = panel;
        iris._imgScreen = &dim;
        iris._unmaskObj = &unmask;
        iris._unmaskObjRect = &hole;
        // Hidden only after the handler is wired to the panel, its image and the hole.
        panel->SetActive(false);
        gui = &canvas.AddComponent<Tutorials::GameTutorialGUI>();
        gui->canvas = &c;
        gui->irisShotHandler = &iris;
        gui->handPointing = &Hand(canvas, "Hand");
        gui->handPointingUpDown = &Hand(canvas, "HandUpDown");
    }
    // Both hands are placed relative to the canvas, which is why it is their parent rectangle as
    // well as their parent object.
    static HandPointing& Hand(GameObject& canvas, const char* name) {
        GameObject& h = canvas.CreateChild(name);
        auto& hp = h.AddComponent<HandPointing>();
        hp._parentRect = &canvas;
        hp._rectTransform = &h;
        h.SetActive(false);
        return hp;
    }
    template <class T>
    T* StartWithOverlays(int index) {
        T* level = Make<T>(index);
        if (!level) return nullptr;
        // Make has already injected the level with no overlays. This second call must come before
        // CreateMap, so that the hint has them when the level starts.
        level->Construct(palette.get(), hud.get(), gui);
        EXPECT_TRUE(level->CreateMap(*world));
        return level;
    }
    // activeSelf reads the object's own flag only, which suffices as the canvas above it stays
    // active.
    bool UpDownShown() const { return gui->handPointingUpDown->gameObject().activeSelf(); }
    bool HandShown() const { return gui->handPointing->gameObject().activeSelf(); }
    bool IrisShown() const { return panel->activeSelf(); }
};

TEST_F(LevelOverlays, StoveHintWalksToTheEraserThenOverTheBurner) {
    auto* level = StartWithOverlays<Level5>(5);
    ASSERT_NE(level, nullptr);
    Frame();
    EXPECT_TRUE(UpDownShown());
    EXPECT_FALSE(IrisShown());
    palette->openBtn()->SimulateClick();
    Frame();
    EXPECT_FALSE(UpDownShown());
    EXPECT_TRUE(IrisShown());
    // The hand follows the iris with a delay: it is still missing one frame (1/60 s) after the
    // click and is there 0.3 s later.
    EXPECT_FALSE(HandShown());
    Run(0.3f);
    EXPECT_TRUE(HandShown());
    palette->erase.button()->SimulateClick();
    Frame();
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(IrisShown());
    // The search starts at the level's object, so it finds the zone made for this hint and not the
    // registered template, which hangs elsewhere.
    EXPECT_NE(level->gameObject().GetComponentInChildren<Tutorials::RectangleDrawZoneView>(), nullptr);
}

TEST_F(LevelOverlays, GameOverHidesTheOverlaysButTheHintGoesOn) {
    auto* level = StartWithOverlays<Level6>(6);
    ASSERT_NE(level, nullptr);
    Frame();
    EXPECT_TRUE(HandShown());
    palette->openBtn()->SimulateClick();
    Run(0.1f);
    EXPECT_TRUE(IrisShown());
    // Hides the overlays but leaves the hint's steps waiting, as the pick below shows.
    level->TurnOffHintUI();
    EXPECT_FALSE(IrisShown());
    EXPECT_FALSE(HandShown());
    EXPECT_FALSE(UpDownShown());
    // The hint still waits for the black hole to be picked.
    palette->Item(static_cast<int>(M::Blackhole))->SimulateClick();
    Run(0.1f);
    EXPECT_NE(level->gameObject().GetComponentInChildren<Tutorials::HandGuide>(), nullptr);
}

TEST_F(LevelOverlays, MeadowHintEndsOnThePauseButton) {
    auto* level = StartWithOverlays<Level9>(9);
    ASSERT_NE(level, nullptr);
    // The event is raised by hand and no sapling cell is placed, so the hint reacts to the event
    // and not to the buffer.
    world->onSpawnElement.Invoke(static_cast<int>(M::Sapling), 3000);
    Run(0.3f);
    EXPECT_TRUE(UpDownShown());
    hud->pause.button()->SimulateClick();
    Frame();
    EXPECT_FALSE(UpDownShown());
}

TEST_F(LevelOverlays, EndingTheLevelHidesWhatAStepLeftOnScreen) {
    auto* level = StartWithOverlays<Level5>(5);
    ASSERT_NE(level, nullptr);
    palette->openBtn()->SimulateClick();
    Run(0.3f);
    // Fatal checks, because the hidden state tested after Dispose would prove nothing if the
    // overlays had not been up.
    ASSERT_TRUE(IrisShown());
    ASSERT_TRUE(HandShown());
    // Checked before the object is destroyed, so the hiding is the work of Dispose itself.
    level->Dispose();
    EXPECT_FALSE(IrisShown());
    EXPECT_FALSE(HandShown());
    Engine::Destroy(&level->gameObject());
    // Gives a step that outlived the level half a second to bring the hand back, which would fail
    // the last check.
    Run(0.5f);
    EXPECT_FALSE(HandShown());
}

}  // namespace
