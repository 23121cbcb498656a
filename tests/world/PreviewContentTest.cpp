// The shipped live previews: every palette item that can be locked has a script, every
// script loads whole, and played in the preview world with the shipped materials each one
// shows its element in the world (a spout its emitted material).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/jobs/JobSystem.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "sim/MaterialLoader.h"
#include "world/Palette/PaletteContent.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/PreviewDataSO.h"

using namespace Tessark;
using M = Simulator::PixelMaterialId;
using Simulator::Id;

namespace {

struct PreviewContent : ::testing::Test {
    std::unique_ptr<Engine::FrameLoop> loop;
    UI::ElementPreviewFacade* preview = nullptr;
    Engine::Jobs::JobSystem jobs{2};
    static inline std::vector<Simulator::PixelMaterialSO> assets;

    static void SetUpTestSuite() {
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        auto loaded = Simulator::LoadMaterialAssets(TESSARK_CONTENT_DIR);
        ASSERT_TRUE(loaded.has_value()) << loaded.error();
        assets = std::move(*loaded);
    }
    void SetUp() override {
        Engine::Random::InitState(11);
        loop = std::make_unique<Engine::FrameLoop>();
        loop->scenes().Register("Gameplay", [](Engine::Scene&) {});
        Engine::Scene* scene = loop->scenes().LoadScene("Gameplay");
        Engine::GameObject& o = scene->CreateGameObject("Preview");
        preview = &o.AddComponent<UI::ElementPreviewFacade>();
        preview->_previewImage = &o.CreateChild("Color").AddComponent<Engine::UI::Image>();
        preview->_previewHeatGlowImage = &o.CreateChild("Glow").AddComponent<Engine::UI::Image>();
        preview->SetJobSystem(&jobs);
        preview->Setup(Simulator::PixelFactory(assets, 192, 342), Simulator::SimulationTables::Default());
    }
    void TearDown() override { loop.reset(); }

    int Count(M material) const {
        int n = 0;
        for (const auto& p : preview->Simulator().PixelBuffer()) n += !p.IsEmpty() && p.materialId == Id(material);
        return n;
    }
    // Frames the script takes before it stays: its delays and durations, 60 frames a second.
    static int ScriptFrames(const std::string& path) {
        std::ifstream in(std::filesystem::path(TESSARK_CONTENT_DIR) / (path + ".json"));
        auto j = nlohmann::json::parse(in, nullptr, false);
        double seconds = 0;
        if (!j.is_discarded())
            for (const auto& a : j.value("actions", nlohmann::json::array()))
                seconds += a.value("delay", 0.0) + a.value("duration", 0.0) + 1.0 / 60;
        return static_cast<int>(seconds * 60) + 2;
    }
};

TEST_F(PreviewContent, EveryLockableItemsScriptShowsItsElementInThePreviewWorld) {
    const auto palette = Data::PaletteContent::Load();
    int lockable = 0;
    std::vector<std::string> missing, unseen;
    for (const auto& item : palette.items) {
        if (!item || item->price <= 0) continue;
        ++lockable;
        const std::string path = Data::PreviewDataSO::ResourcePath(item->elementCreateId, item->spoutSpawnId);
        auto script = Data::PreviewDataSO::Load(path);
        if (!script || script->actions.empty()) {
            missing.push_back(item->name);
            continue;
        }
        preview->PlayAnimation(script);
        // The element shows while the script plays or at its end; a tool or an effect may
        // act at once, so it is looked for on every frame.
        const M shown = item->IsSpout() ? item->spoutSpawnId : item->elementCreateId;
        bool seen = false;
        const int frames = ScriptFrames(path) + 20;
        for (int f = 0; f < frames && !seen; ++f) {
            loop->Step(1.f / 60);
            seen = Count(shown) > 0;
        }
        if (!seen) unseen.push_back(item->name);
    }
    EXPECT_GT(lockable, 400);
    EXPECT_TRUE(missing.empty()) << missing.size() << " lockable items without a preview, the first " << missing.front();
    EXPECT_TRUE(unseen.empty()) << unseen.size() << " previews never show their element, the first "
                                << (unseen.empty() ? "" : unseen.front());
}

// The fire preview holds its flame on the log's top edge: fire lies against the wood and
// warms it, rather than rising away from a point above it.
TEST_F(PreviewContent, TheFirePreviewHoldsItsFlameOnTheLog) {
    auto script = Data::PreviewDataSO::Load(Data::PreviewDataSO::ResourcePath(M::Fire, M::Empty));
    ASSERT_NE(script, nullptr);
    preview->PlayAnimation(script);
    for (int f = 0; f < 58; ++f) loop->Step(1.f / 60);
    ASSERT_GT(Count(M::Wood), 100) << "no log is laid";
    EXPECT_EQ(Count(M::Fire), 0);
    int touching = 0;
    float warmest = 0;
    const auto& sim = preview->Simulator();
    for (int f = 0; f < 60; ++f) {
        loop->Step(1.f / 60);
        const auto cells = sim.PixelBuffer();
        for (int y = 1; y < UI::ElementPreviewFacade::PreviewHeight; ++y)
            for (int x = 0; x < UI::ElementPreviewFacade::PreviewWidth; ++x) {
                const auto& above = cells[static_cast<size_t>(x + y * UI::ElementPreviewFacade::PreviewWidth)];
                const auto& below = cells[static_cast<size_t>(x + (y - 1) * UI::ElementPreviewFacade::PreviewWidth)];
                if (below.materialId == Id(M::Wood) && !below.IsEmpty()) {
                    warmest = std::max(warmest, below.temperature);
                    touching += above.materialId == Id(M::Fire) && !above.IsEmpty();
                }
            }
    }
    EXPECT_GT(touching, 100) << "the flame does not lie on the log";
    EXPECT_GT(warmest, 40) << "the flame does not warm the log";
}

// One pass of a script: its actions, then its stay, 60 frames a second.
int PassFrames(const std::string& path, const Data::PreviewDataSO& script) {
    std::ifstream in(std::filesystem::path(TESSARK_CONTENT_DIR) / (path + ".json"));
    auto j = nlohmann::json::parse(in, nullptr, false);
    double seconds = script.sequenceStayDuration;
    if (!j.is_discarded())
        for (const auto& a : j.value("actions", nlohmann::json::array()))
            seconds += a.value("delay", 0.0) + a.value("duration", 0.0) + 1.0 / 60;
    return static_cast<int>(seconds * 60);
}

// Previews whose point is a change the player watches happen within one pass: a flame
// lights a log (most of it burns at once) or burns it away, a charge that needs a flame
// goes off, a solid warmed past its melting point melts; a cloner pours out many times
// what was poured on it; warp works its way through the pile over it; a bubble rises
// through the water over it; molten glass sets and boils the water poured on it.
TEST_F(PreviewContent, APreviewShowsItsChangeWithinOnePass) {
    enum class Seen { Lit, Gone, Grown, Spread, RisenThrough, Made };
    struct Row {
        const char* item;
        M watched;
        Seen seen;
        M other = M::Empty;  // what a rising material rises through
    };
    const Row rows[] = {
        {"Fire", M::Wood, Seen::Lit},          {"Fire", M::Wood, Seen::Gone},
        {"SpoutFire", M::Wood, Seen::Lit},     {"GreekFire", M::Wood, Seen::Lit},
        {"Particleboard", M::Particleboard, Seen::Lit},
        {"Tnt", M::Tnt, Seen::Gone},           {"Nitro", M::Nitro, Seen::Gone},
        {"SodiumAcetate", M::SodiumAcetate, Seen::Gone}, {"Gallium", M::Gallium, Seen::Gone},
        {"Ecloner", M::Water, Seen::Grown},    {"Cloner", M::Sand, Seen::Grown},
        {"Warp", M::Warp, Seen::Spread},       {"Bubble", M::Bubble, Seen::RisenThrough, M::Water},
        {"MoltenStainedGlass", M::StainedGlass, Seen::Made}, {"MoltenStainedGlass", M::Steam, Seen::Made},
    };
    const auto palette = Data::PaletteContent::Load();
    const auto& sim = preview->Simulator();
    // The cells of a material: how many, the lowest and highest row, the mean row.
    struct Cells {
        int n = 0, low = 1 << 20, high = -1;
        double meanY = 0;
    };
    auto cellsOf = [&](M material) {
        Cells c;
        const auto cells = sim.PixelBuffer();
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i].IsEmpty() || cells[i].materialId != Id(material)) continue;
            const int y = static_cast<int>(i) / UI::ElementPreviewFacade::PreviewWidth;
            ++c.n;
            c.low = std::min(c.low, y);
            c.high = std::max(c.high, y);
            c.meanY += y;
        }
        if (c.n > 0) c.meanY /= c.n;
        return c;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const Data::ElementShopItemSO* item = nullptr;
        for (const auto& i : palette.items)
            if (i && i->name == row.item) item = i.get();
        ASSERT_NE(item, nullptr);
        const std::string path = Data::PreviewDataSO::ResourcePath(item->elementCreateId, item->spoutSpawnId);
        auto script = Data::PreviewDataSO::Load(path);
        ASSERT_NE(script, nullptr);
        preview->PlayAnimation(script);
        int peak = 0, peakBurning = 0, last = 0;
        const int frames = PassFrames(path, *script) - 2, acting = ScriptFrames(path);
        Cells acted;
        for (int f = 0; f < frames; ++f) {
            loop->Step(1.f / 60);
            int n = 0, burning = 0;
            for (const auto& p : sim.PixelBuffer())
                if (!p.IsEmpty() && p.materialId == Id(row.watched)) {
                    ++n;
                    burning += p.IsBurning();
                }
            peak = std::max(peak, n);
            peakBurning = std::max(peakBurning, burning);
            last = n;
            if (f == acting) acted = cellsOf(row.watched);
        }
        ASSERT_GT(peak, 5) << "the preview never lays what it changes";
        const Cells end = cellsOf(row.watched);
        switch (row.seen) {
        case Seen::Lit: EXPECT_GT(peakBurning * 2, peak) << "the flame never lights it"; break;
        case Seen::Gone: EXPECT_LT(last * 2, peak) << "it is still there at the end of the pass"; break;
        case Seen::Grown: EXPECT_GT(last, 3 * acted.n) << "from " << acted.n << " cells when the actions end"; break;
        case Seen::Spread:
            EXPECT_GT(end.high - end.low, 2 * (acted.high - acted.low))
                << "rows " << acted.low << "-" << acted.high << " then " << end.low << "-" << end.high;
            break;
        case Seen::RisenThrough: {
            const Cells through = cellsOf(row.other);
            ASSERT_GT(through.n, 100);
            EXPECT_GT(end.meanY, through.meanY + 5) << "it stays under " << Simulator::ToString(row.other);
            break;
        }
        case Seen::Made: EXPECT_GT(peak, 100) << "too little is made"; break;
        }
        preview->StopAnimation();
    }
}

// Every lockable item's scene goes on moving after its actions: nothing is left hanging
// still in the box. Foam alone stands still by nature: it neither falls nor rises, pops
// within a few frames of being made, and the fire it touches is lit again from the rest
// of the log; what makes foam grow (sodium acetate) has its own preview.
TEST_F(PreviewContent, EveryLockablePreviewGoesOnMovingAfterItsActions) {
    const std::set<std::string> still{"Foam"};
    const auto palette = Data::PaletteContent::Load();
    std::vector<std::string> standing;
    for (const auto& item : palette.items) {
        if (!item || item->price <= 0 || still.contains(item->name)) continue;
        const std::string path = Data::PreviewDataSO::ResourcePath(item->elementCreateId, item->spoutSpawnId);
        auto script = Data::PreviewDataSO::Load(path);
        ASSERT_NE(script, nullptr) << item->name;
        preview->PlayAnimation(script);
        // The first second after the actions is watched.
        const int acting = ScriptFrames(path), frames = std::min(PassFrames(path, *script) - 2, acting + 60);
        std::vector<int> before, now;
        long changed = 0;
        for (int f = 0; f < frames; ++f) {
            loop->Step(1.f / 60);
            if (f < acting) continue;
            now.clear();
            for (const auto& p : preview->Simulator().PixelBuffer()) now.push_back(p.IsEmpty() ? -1 : p.materialId);
            if (!before.empty())
                for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
            std::swap(before, now);
        }
        if (changed < 200) standing.push_back(item->name + " (" + std::to_string(changed) + ")");
        preview->StopAnimation();
    }
    EXPECT_TRUE(standing.empty()) << standing.size() << " previews stand still, the first " << standing.front();
}

}  // namespace

// The heaters' and coolers' previews show what they do: the water poured on the bar boils
// away or freezes (a heater and a cooler get a battery, as they work on current).
TEST_F(PreviewContent, HeatersBoilAndCoolersFreezeTheWaterOnThem) {
    struct Case {
        M bar, made;
    };
    for (const Case c : {Case{M::Heater, M::Steam}, Case{M::Superheater, M::Steam}, Case{M::Cooler, M::Ice}, Case{M::Freezer, M::Ice}}) {
        SCOPED_TRACE(std::string(Simulator::ToString(c.bar)));
        const std::string path = Data::PreviewDataSO::ResourcePath(c.bar, M::Empty);
        auto script = Data::PreviewDataSO::Load(path);
        ASSERT_NE(script, nullptr);
        preview->PlayAnimation(script);
        int most = 0;
        for (int f = 0; f < ScriptFrames(path) + 120; ++f) {
            loop->Step(1.f / 60);
            most = std::max(most, Count(c.made));
        }
        EXPECT_GT(most, 20) << "the water on the bar neither boils nor freezes";
    }
}
