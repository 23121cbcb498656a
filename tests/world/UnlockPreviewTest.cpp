/*
 * Drives an element preview, a small world stepped by the frame loop, and checks what scripted
 * actions draw into it. The fixture builds a scene holding the facade and its two images; a test
 * calls Build to hand over materials and tables, PlayAnimation to start a script and Frames to
 * advance time, then reads cells, stamp counts and sequence counters. Time passes in steps of 1/60
 * s, so durations turn into frame counts, often with a little slack for the start. The tests at
 * the end connect a preview to a main world and check how script data is parsed and loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/jobs/JobSystem.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "sim/MaterialLoader.h"
#include "sim/TestTables.h"
#include "world/PixelWorld.h"
#include "world/Unlock/ElementDragPreviewAction.h"
#include "world/Unlock/ElementHoldPreviewAction.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementTapPreviewAction.h"
#include "world/Unlock/PreviewDataSO.h"

using namespace Tessark;
using Data::ElementDragPreviewAction;
using Data::ElementHoldPreviewAction;
using Data::ElementTapPreviewAction;
using Data::PreviewDataSO;
using M = Simulator::PixelMaterialId;
using Simulator::Id;
using UI::ElementPreviewFacade;

namespace {

constexpr int W = ElementPreviewFacade::PreviewWidth;
constexpr int H = ElementPreviewFacade::PreviewHeight;

// The point is given in fractions of the world, so x = 0.5 over 72 columns means column 36. The
// range is a radius in cells, and 0 stamps a single cell; the delay is in seconds.
std::shared_ptr<ElementTapPreviewAction> Tap(M material, float x, float y, int range, float delay = 0) {
    auto a = std::make_shared<ElementTapPreviewAction>();
    a->material = material;
    a->x = x;
    a->y = y;
    a->drawRange = range;
    a->delay = delay;
    return a;
}

// The raw pointers refer to objects inside the loop's scene, so they hold from SetUp until
// TearDown resets the loop. The facade stays unbuilt until a test calls Build, which lets tests
// look at the state before that.
struct PreviewFixture : ::testing::Test {
    std::unique_ptr<Engine::FrameLoop> loop;
    Engine::Scene* scene = nullptr;
    ElementPreviewFacade* preview = nullptr;
    Engine::UI::Image* colorImage = nullptr;
    Engine::UI::Image* glowImage = nullptr;
    Engine::Jobs::JobSystem jobs{0};

    void SetUp() override {
        // A fixed seed makes runs repeatable; the determinism test calls SetUp again and depends
        // on this line to start from the same random state.
        Engine::Random::InitState(7);
        loop = std::make_unique<Engine::FrameLoop>();
        loop->scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop->scenes().LoadScene("Gameplay");
        Engine::GameObject& o = scene->CreateGameObject("Preview");
        colorImage = &o.CreateChild("Color").AddComponent<Engine::UI::Image>();
        glowImage = &o.CreateChild("Glow").AddComponent<Engine::UI::Image>();
        preview = &o.AddComponent<ElementPreviewFacade>();
        preview->_previewImage = colorImage;
        preview->_previewHeatGlowImage = glowImage;
        preview->SetJobSystem(&jobs);
    }
    // Members are destroyed in reverse order, so jobs would go before loop. Resetting the loop
    // here destroys the scene while the job system that the facade points to still exists.
    void TearDown() override { loop.reset(); }

    // The factory is made for 192 by 342 cells, yet the preview keeps its own size of 72 by 144.
    // With the default assets, stamped cells are expected to stay where they were put, and the
    // exact counts below depend on that.
    void Build(const std::vector<Simulator::PixelMaterialSO>& assets = Simulator::Testing::InertAssets()) {
        preview->Setup(Simulator::PixelFactory(assets, 192, 342), Simulator::SimulationTables::Default());
    }
    // Sixty calls to Step make one second, so a duration of 0.5 corresponds to 30 frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->Step(1.f / 60);
    }
    // Emptiness is tested as well as the id, so an empty cell is not counted whatever material id
    // it carries.
    int Count(M material) const {
        int n = 0;
        for (const auto& p : preview->Simulator().PixelBuffer()) n += (!p.IsEmpty() && p.materialId == Id(material)) ? 1 : 0;
        return n;
    }
    int NonEmpty() const {
        int n = 0;
        for (const auto& p : preview->Simulator().PixelBuffer()) n += p.IsEmpty() ? 0 : 1;
        return n;
    }
    // The stay is the time in seconds that the finished picture remains before the script starts
    // over. Tests that run past the last action pass 5 to keep a restart out of their counts.
    static std::shared_ptr<PreviewDataSO> Script(std::vector<std::shared_ptr<Data::PreviewAction>> actions,
                                                 float stay = 1) {
        auto d = std::make_shared<PreviewDataSO>();
        d->actions = std::move(actions);
        d->sequenceStayDuration = stay;
        return d;
    }
};

// Counts the cells whose distance from the centre is at most the range, the same rule the tap test
// applies cell by cell. Range 0 gives 1, range 1 gives 5 because the corners lie at 1.41, and
// range 5 gives 81.
int DiscCells(int range) {
    int n = 0;
    for (int i = -range; i <= range; ++i)
        for (int j = -range; j <= range; ++j) n += std::sqrt(static_cast<float>(i * i + j * j)) <= range ? 1 : 0;
    return n;
}

TEST_F(PreviewFixture, SetupBuildsASeventyTwoByHundredFortyFourWorldOnceAndShowsItsPictures) {
    EXPECT_FALSE(preview->IsBuilt());
    Frames(2);  // nothing to step before the tables arrive
    Build();
    ASSERT_TRUE(preview->IsBuilt());
    EXPECT_EQ(preview->Simulator().Width(), W);
    EXPECT_EQ(preview->Simulator().Height(), H);
    ASSERT_TRUE(colorImage->sprite);
    ASSERT_TRUE(glowImage->sprite);
    EXPECT_EQ(colorImage->sprite->texture, preview->ColorTexture());
    EXPECT_EQ(glowImage->sprite->texture, preview->HeatGlowTexture());
    // A second Setup must not build another world or swap the sprite, so the pointer is kept here
    // for comparison.
    auto firstSprite = colorImage->sprite;
    Build();
    EXPECT_EQ(colorImage->sprite, firstSprite);
}

TEST_F(PreviewFixture, StepsAndDrawsEveryFrameOnlyWhileActive) {
    Build();
    Frames(3);
    EXPECT_EQ(preview->Simulator().FrameCount(), 3);
    // The texture's version serves as a record of drawing: if it has not moved while the preview
    // was hidden, nothing was uploaded.
    const uint64_t version = preview->ColorTexture()->version();
    preview->Display(false);
    Frames(4);
    EXPECT_EQ(preview->Simulator().FrameCount(), 3);
    EXPECT_EQ(preview->ColorTexture()->version(), version);
    // Shown again, it steps on and draws what changed in it.
    Simulator::SimRandom rnd(4);
    // Without a changed cell there might be nothing new to draw, and the version check below would
    // prove little. One wall cell gives the next frames something to show.
    preview->Simulator().UpdatePixel(preview->Simulator().Factory().CreatePixel(10, 10, M::Wall, rnd));
    preview->Display(true);
    Frames(2);
    // Three frames before hiding plus two after; the four hidden frames are not made up for.
    EXPECT_EQ(preview->Simulator().FrameCount(), 5);
    EXPECT_GT(preview->ColorTexture()->version(), version);
    EXPECT_EQ(preview->ColorTexture()->GetPixel(10, 10).a, 255);
}

TEST_F(PreviewFixture, TapStampsOneDiscAroundItsPoint) {
    Build();
    auto tap = Tap(M::Sand, 0.5f, 0.8f, 5);
    preview->PlayAnimation(Script({tap}));
    Frames(3);
    EXPECT_EQ(tap->StampCount(), 1);
    EXPECT_EQ(Count(M::Sand), DiscCells(5));
    const int cx = 36, cy = 115;  // floor(0.5 * 72), floor(0.8 * 144)
    // The whole world is walked, so a stray cell outside the disc fails just as a hole inside it
    // does.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const bool inside = std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy))) <= 5;
            EXPECT_EQ(!preview->Simulator().GetPixel(x, y).IsEmpty(), inside) << x << "," << y;
        }
}

TEST_F(PreviewFixture, HoldStampsOncePerFrameForItsDuration) {
    Build();
    auto hold = std::make_shared<ElementHoldPreviewAction>();
    hold->material = M::Sand;
    // 0.5 s at 60 frames per second gives 30 stamps. The script ends after 70 frames of this test
    // at the latest, well inside the stay of 5 s, so no restart adds to the count.
    hold->duration = 0.5f;
    preview->PlayAnimation(Script({hold}, 5));
    Frames(10);
    const int early = hold->StampCount();
    // After ten frames about ten stamps are due; the wide bounds leave room for the frames the
    // routine needs to get going.
    EXPECT_GT(early, 5);
    EXPECT_LT(early, 12);
    Frames(60);
    EXPECT_EQ(hold->StampCount(), 30);

    // The duration is left at its default, and the 60 stamps expected below show it to be one
    // second.
    auto full = std::make_shared<ElementHoldPreviewAction>();
    full->material = M::Sand;
    preview->PlayAnimation(Script({full}, 5));
    Frames(100);
    EXPECT_EQ(full->StampCount(), 60);
    // The first hold was replaced by the second script, so its count must stand still through
    // those 100 frames.
    EXPECT_EQ(hold->StampCount(), 30);
}

TEST_F(PreviewFixture, DragWithDefaultsDrawsRowSeventyTwoFromColumnSevenToSixtyFour) {
    Build();
    auto drag = std::make_shared<ElementDragPreviewAction>();
    EXPECT_EQ(drag->StartCell(W, H), (Simulator::int2{7, 72}));
    // The end follows from the default x of 0.9: 0.9 * 72 = 64.8, cut down to column 64. Row 72 is
    // half of 144.
    EXPECT_EQ(drag->EndCell(W, H), (Simulator::int2{64, 72}));
    drag->material = M::Rock;
    // With a radius of 0 each stamp covers one cell, so the number of rock cells equals the number
    // of columns reached.
    drag->drawRange = 0;
    preview->PlayAnimation(Script({drag}, 5));
    Frames(30);
    const int halfway = Count(M::Rock);
    // Thirty of the sixty frames cover about half of the 58 columns, roughly 29.
    EXPECT_GT(halfway, 20);
    EXPECT_LT(halfway, 40);
    Frames(40);
    EXPECT_EQ(drag->StampCount(), 60);
    // Sixty stamps spread over a distance of 57 columns move less than one column at a time, so
    // there are no gaps. Stamps landing twice on a column leave the count at 58.
    EXPECT_EQ(Count(M::Rock), 64 - 7 + 1);
    for (int x = 7; x <= 64; ++x) EXPECT_FALSE(preview->Simulator().GetPixel(x, 72).IsEmpty()) << x;
}

TEST_F(PreviewFixture, DragOfZeroDurationEndsAtOnceAndTheNextActionFollows) {
    Build();
    auto drag = std::make_shared<ElementDragPreviewAction>();
    drag->material = M::Rock;
    // A zero duration leaves no time to divide the path by; the drag must finish without a stamp
    // and let the tap run within the same few frames.
    drag->duration = 0;
    auto tap = Tap(M::Sand, 0.5f, 0.5f, 0);
    preview->PlayAnimation(Script({drag, tap}, 5));
    Frames(3);
    EXPECT_EQ(drag->StampCount(), 0);
    EXPECT_EQ(tap->StampCount(), 1);
    EXPECT_EQ(Count(M::Rock), 0);
}

TEST_F(PreviewFixture, DelayIsCountedInFramesBeforeTheActionStarts) {
    Build();
    auto tap = Tap(M::Sand, 0.5f, 0.5f, 0, 0.5f);
    preview->PlayAnimation(Script({tap}, 5));
    int frames = 0;
    // The limit of 200 frames ends the loop if the tap never stamps, so the test fails on the
    // bounds below instead of hanging.
    while (tap->StampCount() == 0 && frames < 200) {
        Frames(1);
        ++frames;
    }
    // A delay of 0.5 s is 30 frames; up to two more are allowed for starting the routine and the
    // action.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
}

TEST_F(PreviewFixture, ActionsWithoutDelayFollowEachOtherAndTheWorldEmptiesOnlyWhenTheScriptRestarts) {
    Build();
    auto a = Tap(M::Sand, 0.25f, 0.5f, 0);
    auto b = Tap(M::Rock, 0.75f, 0.5f, 0);
    preview->PlayAnimation(Script({a, b}, 1));
    Frames(4);
    EXPECT_EQ(a->StampCount(), 1);
    EXPECT_EQ(b->StampCount(), 1);
    EXPECT_EQ(Count(M::Sand), 1);
    EXPECT_EQ(Count(M::Rock), 1);
    EXPECT_EQ(preview->SequenceStarts(), 1);
    // During the stay the last action remains the current one, although it has already finished.
    EXPECT_EQ(preview->CurrentAction(), b.get());
    Frames(50);  // within the stay: nothing is emptied
    EXPECT_EQ(preview->SequenceStarts(), 1);
    EXPECT_EQ(NonEmpty(), 2);
    // Now 74 frames have passed. The stay of 60 frames after the two quick taps has run out, so
    // the second sequence has begun and the first tap has stamped again.
    Frames(20);
    EXPECT_EQ(preview->SequenceStarts(), 2);
    EXPECT_EQ(a->StampCount(), 2);
    EXPECT_EQ(NonEmpty(), 2);
}

TEST_F(PreviewFixture, PlayingAnotherScriptStopsTheFirstAndStartsFromAnEmptyWorld) {
    Build();
    auto hold = std::make_shared<ElementHoldPreviewAction>();
    hold->material = M::Sand;
    // Column 14 (0.2 * 72 = 14.4) is far from the rock disc at column 57. If the sand is gone
    // later, the world was emptied and not merely painted over.
    hold->x = 0.2f;
    preview->PlayAnimation(Script({hold}));
    Frames(10);
    const int stamps = hold->StampCount();
    ASSERT_GT(stamps, 0);
    auto tap = Tap(M::Rock, 0.8f, 0.5f, 1);
    preview->PlayAnimation(Script({tap}));
    Frames(10);
    EXPECT_EQ(hold->StampCount(), stamps);
    EXPECT_EQ(Count(M::Sand), 0);
    EXPECT_EQ(Count(M::Rock), DiscCells(1));

    // Stopping must also clear what the script drew, which the count two frames later confirms.
    preview->StopAnimation();
    EXPECT_FALSE(preview->IsPlaying());
    EXPECT_EQ(preview->CurrentAction(), nullptr);
    Frames(2);
    EXPECT_EQ(NonEmpty(), 0);
}

TEST_F(PreviewFixture, AScriptAskedForWhileInactiveStartsWhenShown) {
    Build();
    preview->Display(false);
    auto tap = Tap(M::Sand, 0.5f, 0.5f, 0);
    // The request is remembered while the preview is hidden: no stamp appears during these frames,
    // and the script runs once the preview is shown.
    preview->PlayAnimation(Script({tap}));
    Frames(3);
    EXPECT_EQ(tap->StampCount(), 0);
    preview->Display(true);
    Frames(3);
    EXPECT_EQ(tap->StampCount(), 1);
    // Hiding stops the routine; showing again does not start it without a new request.
    preview->Display(false);
    Frames(1);
    preview->Display(true);
    EXPECT_FALSE(preview->IsPlaying());
}

TEST_F(PreviewFixture, StampsOutsideTheWorldWriteNothingThere) {
    Build();
    // Height 2.0 lands on row 288, and a radius of 5 cannot reach back to row 143, the topmost
    // one.
    auto high = Tap(M::Sand, 0.5f, 2.0f, 5);
    auto edge = Tap(M::Rock, 1.0f, 1.0f, 2);  // column 72 and row 144: just outside
    auto huge = Tap(M::Sand, 0.5f, -5.0f, 1000000);
    preview->PlayAnimation(Script({high, edge, huge}));
    Frames(6);
    EXPECT_EQ(Count(M::Sand), 0);
    EXPECT_EQ(Count(M::Rock), 1);  // only (71, 143), at distance sqrt(2), lies inside
    EXPECT_FALSE(preview->Simulator().GetPixel(71, 143).IsEmpty());
}

TEST_F(PreviewFixture, SameSeedGivesTheSameRunningPreview) {
    // Static, so the real material files are read once and both runs share the same assets.
    static const auto assets = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
    ASSERT_TRUE(assets.has_value()) << assets.error();
    // Tears down what the framework set up and builds everything afresh, reseeding included. The
    // cells are copied out because the next run destroys the world they came from.
    auto run = [&] {
        TearDown();
        SetUp();
        Build(*assets);
        auto hold = std::make_shared<ElementHoldPreviewAction>();
        hold->material = M::Sand;
        auto drag = std::make_shared<ElementDragPreviewAction>();
        drag->material = M::Water;
        preview->PlayAnimation(Script({hold, drag}));
        // Hold and drag take about 60 frames each and the stay another 60, so frame 150 falls
        // before the restart and the world still holds what was drawn.
        Frames(150);
        std::vector<Simulator::Pixel> cells(preview->Simulator().PixelBuffer().begin(),
                                            preview->Simulator().PixelBuffer().end());
        return cells;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    int filled = 0, differ = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        filled += first[i].IsEmpty() ? 0 : 1;
        // Cells are compared byte for byte, so a difference in any field counts, not just in the
        // material.
        differ += std::memcmp(&first[i], &second[i], sizeof(Simulator::Pixel)) == 0 ? 0 : 1;
    }
    EXPECT_GT(filled, 100);
    EXPECT_EQ(differ, 0);
    // The sand fell: the hold's point (row 115) is no longer the top of a solid block.
    int below = 0;
    // The buffer is stored row by row, so its first 72 entries are row 0, the bottom. Filled cells
    // there must have fallen, since nothing is drawn that low.
    for (int x = 0; x < W; ++x) below += first[static_cast<size_t>(x)].IsEmpty() ? 0 : 1;
    EXPECT_GT(below, 0);
}

// The tables reach the preview during the main world's first step, not on activation. ListenTo
// therefore has to come before that step, and IsBuilt is checked on both sides of it.
TEST(PreviewWithMainWorld, TheMainWorldsFirstFrameHandsThePreviewItsTables) {
    Engine::Input::Reset();
    Engine::Screen::Set(270, 480);
    Engine::Screen::SetSafeArea({});
    Engine::FrameLoop loop;
    loop.scenes().Register("Gameplay", [](Engine::Scene& s) {
        s.CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
    });
    Engine::Scene* scene = loop.scenes().LoadScene("Gameplay");
    FixedWorldHud hud;
    Engine::GameObject& w = scene->CreateGameObject("PixelWorld");
    // Kept inactive until its materials and dependencies are set, so that it does not start half
    // configured.
    w.SetActive(false);
    auto& world = w.AddComponent<PixelWorld>();
    world._pixelMaterialSOList = Simulator::Testing::InertAssets();
    world.Construct({nullptr, nullptr, &hud, nullptr, nullptr, nullptr, nullptr});
    // The preview sits inactive inside a closed popup and still receives the tables.
    Engine::GameObject& popup = scene->CreateGameObject("Popup");
    popup.SetActive(false);
    auto& preview = popup.CreateChild("Preview").AddComponent<ElementPreviewFacade>();
    Engine::Jobs::JobSystem jobs(0);
    preview.SetJobSystem(&jobs);
    preview.ListenTo(world);
    w.SetActive(true);
    EXPECT_FALSE(preview.IsBuilt());
    loop.Step(1.f / 60);
    ASSERT_TRUE(preview.IsBuilt());
    EXPECT_EQ(preview.Simulator().Width(), W);
    EXPECT_EQ(preview.Simulator().Height(), H);
    EXPECT_EQ(preview.Simulator().Factory().TotalElement(), world.Factory().TotalElement());
    // Building does not need an active object but stepping does: the count stays 0 until the popup
    // opens, then becomes 1 after one frame.
    EXPECT_EQ(preview.Simulator().FrameCount(), 0);
    popup.SetActive(true);
    loop.Step(1.f / 60);
    EXPECT_EQ(preview.Simulator().FrameCount(), 1);
    Engine::Input::Reset();
}

TEST(PreviewScript, ResourcePathJoinsSpoutAndEmittedNames) {
    EXPECT_EQ(PreviewDataSO::ResourcePath(M::Spout, M::Water), "PreviewData/SpoutWater/PreviewData");
    // The second material matters for a spout; for sand it is ignored.
    EXPECT_EQ(PreviewDataSO::ResourcePath(M::Sand, M::Water), "PreviewData/Sand/PreviewData");
}

// Four actions are declared and two survive: an unknown type and an unknown material are dropped
// without failing the script. The survivors keep their order, so the drag, fourth in the text,
// ends up at index 1. Fields that are absent keep their defaults, such as 0.8 for the tap's y.
TEST(PreviewScript, ReadsActionsWithDefaultsAndLeavesOutBadOnes) {
    auto data = PreviewDataSO::FromJson(R"({"sequenceStayDuration": 2.5, "actions": [
        {"type": "ElementTapPreviewAction", "material": "Sand", "x": 0.25},
        {"type": "ElementWaveAction", "material": "Sand"},
        {"type": "ElementHoldPreviewAction", "material": "NoSuchMaterial"},
        {"type": "ElementDragPreviewAction", "material": "Spout", "spawnMaterial": "Water", "delay": 0.5, "duration": 2}
    ]})");
    ASSERT_TRUE(data.has_value()) << data.error();
    EXPECT_FLOAT_EQ(data->sequenceStayDuration, 2.5f);
    ASSERT_EQ(data->actions.size(), 2u);
    auto* tap = dynamic_cast<ElementTapPreviewAction*>(data->actions[0].get());
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->material, M::Sand);
    EXPECT_FLOAT_EQ(tap->x, 0.25f);
    EXPECT_FLOAT_EQ(tap->y, 0.8f);
    EXPECT_EQ(tap->drawRange, 5);
    auto* drag = dynamic_cast<ElementDragPreviewAction*>(data->actions[1].get());
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->spawnMaterial, M::Water);
    EXPECT_FLOAT_EQ(drag->delay, 0.5f);
    EXPECT_FLOAT_EQ(drag->duration, 2.0f);
    EXPECT_FLOAT_EQ(drag->x, 0.9f);
}

// A single bad action is skipped, but a wrong overall shape fails the whole script: broken JSON,
// an array at the top, actions that are no array, or a stay that is no number.
TEST(PreviewScript, TextThatIsNoScriptIsAnError) {
    EXPECT_FALSE(PreviewDataSO::FromJson("not json").has_value());
    EXPECT_FALSE(PreviewDataSO::FromJson("[1, 2]").has_value());
    EXPECT_FALSE(PreviewDataSO::FromJson(R"({"actions": 3})").has_value());
    EXPECT_FALSE(PreviewDataSO::FromJson(R"({"sequenceStayDuration": "long"})").has_value());
}

TEST(PreviewScript, EveryShippedScriptLoadsWithAllItsActions) {
    // Load resolves its paths against this root, so it has to be set before the first call.
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    const std::filesystem::path root = std::filesystem::path(TESSARK_CONTENT_DIR) / "PreviewData";
    ASSERT_TRUE(std::filesystem::is_directory(root));
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::string key = entry.path().filename().string();
        std::ifstream in(entry.path() / "PreviewData.json");
        std::stringstream text;
        text << in.rdbuf();
        auto direct = PreviewDataSO::FromJson(text.str(), key);
        ASSERT_TRUE(direct.has_value()) << direct.error();
        // Counted straight from the JSON, because FromJson drops actions it cannot read without
        // reporting an error. A smaller size on its side reveals a misspelt type or material in a
        // shipped script.
        size_t declared = nlohmann::json::parse(text.str())["actions"].size();
        EXPECT_EQ(direct->actions.size(), declared) << key;
        // The same script is read a second time through the resource path, which carries no file
        // extension.
        auto loaded = PreviewDataSO::Load("PreviewData/" + key + "/PreviewData");
        ASSERT_NE(loaded, nullptr) << key;
        EXPECT_EQ(loaded->actions.size(), declared) << key;
        ++scripts;
    }
    // Without this check an empty folder would pass, as the loop would have nothing to compare.
    EXPECT_GT(scripts, 0);
    EXPECT_EQ(PreviewDataSO::Load(PreviewDataSO::ResourcePath(M::Spout, M::Water))->actions.size(), 1u);
    EXPECT_EQ(PreviewDataSO::Load("PreviewData/NoSuchElement/PreviewData"), nullptr);
}

}  // namespace
