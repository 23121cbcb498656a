/*
 * Runs the two colour jobs on single hand-made cells and compares the colour and the glow they
 * write. RunColor chooses the normal or the thermal job, and the material tables come from
 * InertAssets, changed where melting or a known colour matters. The normal job is checked for
 * charge, heat glow and precomputed glow limits, the thermal one for its hue scale. No world is
 * stepped: temperature and charge are set on the cell before each run.
 */
#include <gtest/gtest.h>

#include "TestTables.h"
#include "sim/ColorJobs.h"

namespace Tessark::Simulator::Testing {
namespace {

struct ColorOf {
    Color32 color, glow;
};

// The jobs take pointers to arrays, so one cell and two locals act as arrays of length one and
// only index 0 may be executed. The thermal job has no intro flag, so intro is ignored there.
ColorOf RunColor(const PixelFactory& f, const Pixel& p, bool thermal, bool intro = false) {
    Color32 color{}, glow{};
    if (thermal)
        WriteThermalColorJob{&p, &color, &glow, f}.Execute(0);
    else
        WriteColorJob{&p, &color, &glow, f, intro}.Execute(0);
    return {color, glow};
}

// Iron can glow because it has both a melting point and a hot material. Wood has only the
// temperature, which isolates the hot material rule.
std::vector<PixelMaterialSO> HotAssets() {
    auto assets = InertAssets();
    auto& iron = Asset(assets, PixelMaterialId::Iron);
    iron.upperAggregateTemperature = 1000;
    iron.hotMaterials = {PixelMaterialId::Water};
    Asset(assets, PixelMaterialId::Wood).upperAggregateTemperature = 1000;  // no hot state
    Asset(assets, PixelMaterialId::Sand).colors = {{1, 1, 1, 1}};
    return assets;
}

TEST(ColorJobsTest, ChargedCellsShowTheConductColourOnlyInTheMainWorld) {
    PixelFactory f(InertAssets(), 4, 4);
    SimRandom rnd(3);
    Pixel led = f.CreatePixel(0, 0, PixelMaterialId::LedR, rnd);
    led.electricCharge = 1;
    EXPECT_EQ(RunColor(f, led, false).color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(RunColor(f, led, false, true).color, led.GetColor());
}

TEST(ColorJobsTest, ChargedWhiteBlendsToYellowTruncated) {
    PixelFactory f(HotAssets(), 4, 4);
    SimRandom rnd(3);
    Pixel white = f.CreatePixel(0, 0, PixelMaterialId::Sand, rnd);
    white.SetColor(255, 255, 255, 255);
    white.electricCharge = 0.5f;
    // Half charge takes blue halfway from 255 to 0: 127.5, cut to 127. Rounding would give 128.
    EXPECT_EQ(RunColor(f, white, false).color, (Color32{255, 255, 127, 255}));
    EXPECT_EQ(RunColor(f, white, false, true).color, (Color32{255, 255, 127, 255}));
    // An overlay of alpha 255 replaces the base, and one of alpha 0 leaves it untouched.
    EXPECT_EQ(WriteColorJob::BlendColors({0, 0, 0, 0}, {200, 100, 50, 255}), (Color32{200, 100, 50, 255}));
    EXPECT_EQ(WriteColorJob::BlendColors({10, 20, 30, 255}, {200, 100, 50, 0}), (Color32{10, 20, 30, 255}));
}

TEST(ColorJobsTest, HeatGlowStartsAboveATenthOfTheMeltingPointTimesTwo) {
    PixelFactory f(HotAssets(), 4, 4);
    SimRandom rnd(3);
    struct Case { PixelMaterialId id; float t; uint8_t alpha; };
    // Iron melts at 1000, so its glow starts at 1000 * 0.1 * 2 = 200, where alpha is still 0. At
    // 700 the strength is 0.5 and 127.5 is cut to 127. Even 5000 gives 216, not full opacity.
    for (const Case c : {Case{PixelMaterialId::Iron, 200, 0}, Case{PixelMaterialId::Iron, 700, 127},
                         Case{PixelMaterialId::Iron, 5000, 216}, Case{PixelMaterialId::Wood, 5000, 0}}) {
        Pixel p = f.CreatePixel(0, 0, c.id, rnd);
        p.temperature = c.t;
        const ColorOf out = RunColor(f, p, false);
        EXPECT_EQ(out.glow.a, c.alpha) << c.t;
        // Heat goes into the glow output alone; the cell's own colour passes through.
        EXPECT_EQ(out.color, p.GetColor());
    }
    Pixel p = f.CreatePixel(0, 0, PixelMaterialId::Iron, rnd);
    p.temperature = 700;
    // The same strength of 0.5 sets both the hue, 30 of 360 degrees, and the alpha.
    EXPECT_EQ(RunColor(f, p, false).glow, PixelFactory::HSLToColor32(0.5f * 60.0f / 360.0f, 1, 0.5f, 0.5f));
    p.temperature = 100;
    EXPECT_EQ(RunColor(f, p, false).glow, NoGlow);
}

// Only solids and powders that melt glow, and only when they melt above 400 degrees.
TEST(ColorJobsTest, GlowIsForSolidsAndPowdersMeltingAbove400) {
    struct Case { const char* name; PixelState state; float melts; bool hotState; bool glows; };
    const Case cases[] = {
        {"solid 1000", PixelState::Solid, 1000, true, true},   {"powder 1000", PixelState::Powder, 1000, true, true},
        {"liquid 1000", PixelState::Liquid, 1000, true, false}, {"gas 1000", PixelState::Gas, 1000, true, false},
        {"solid 400", PixelState::Solid, 400, true, false},     {"solid 401", PixelState::Solid, 401, true, true},
        {"no hot state", PixelState::Solid, 1000, false, false},
    };
    for (const Case& c : cases) {
        auto assets = InertAssets();
        auto& m = Asset(assets, PixelMaterialId::Iron);
        m.pixelState = c.state;
        m.upperAggregateTemperature = c.melts;
        if (c.hotState) m.hotMaterials = {PixelMaterialId::Water};
        PixelFactory f(assets, 4, 4);
        SimRandom rnd(3);
        Pixel p = f.CreatePixel(0, 0, PixelMaterialId::Iron, rnd);
        // 0.7 of the melting point is well above the start of the glow at 0.2, so only the
        // material rules decide. For 401 the cell is at 280.7 and the glow starts at 80.2.
        p.temperature = c.melts * 0.7f;
        EXPECT_EQ(RunColor(f, p, false).glow != NoGlow, c.glows) << c.name;
        const std::vector<float> limits = WriteColorJob::GlowLimits(f);
        // The table is indexed by material id, and a positive entry marks a material that can
        // glow.
        EXPECT_EQ(limits[Id(PixelMaterialId::Iron)] > 0.0f, c.glows) << c.name;
    }
}

TEST(ColorJobsTest, ThermalViewUsesALogarithmicHueScale) {
    struct Case { float t; int hue; };
    // Both ends are clamped: 6000 gives the same hue as 950, and -500 the same as -50, so the
    // logarithm is not handed a value below its range.
    for (const Case c : {Case{20, 87}, Case{950, 0}, Case{6000, 0}, Case{-49, 225}, Case{-50, 225}, Case{-500, 225}})
        EXPECT_EQ(WriteThermalColorJob::ThermalHue(c.t), c.hue) << c.t;
    PixelFactory f(InertAssets(), 4, 4);
    SimRandom rnd(3);
    Pixel p = f.CreatePixel(0, 0, PixelMaterialId::Sand, rnd);
    p.temperature = 20;
    const ColorOf out = RunColor(f, p, true);
    EXPECT_EQ(out.color, PixelFactory::HSLToColor32(87.0f / 360.0f, 1, 0.5f, 1));
    EXPECT_EQ(out.glow, NoGlow);
    const Pixel empty = PixelFactory::CreateEmpty(1, 1);
    EXPECT_EQ(RunColor(f, empty, true).color, (Color32{0, 0, 0, 0}));
    EXPECT_EQ(RunColor(f, empty, false).color, (Color32{0, 0, 0, 0}));
}

}  // namespace
}  // namespace Tessark::Simulator::Testing

namespace Tessark::Simulator::Testing {
namespace {

TEST(ColorJobsTest, PrecomputedGlowLimitsGiveTheSameColours) {
    PixelFactory f(HotAssets(), 4, 4);
    const std::vector<float> limits = WriteColorJob::GlowLimits(f);
    SimRandom rnd(8);
    for (PixelMaterialId id : {PixelMaterialId::Iron, PixelMaterialId::Wood, PixelMaterialId::Sand, PixelMaterialId::Empty}) {
        // These straddle iron's start at 200: 150 stays dark, 201 is just past it.
        for (float t : {-10.0f, 150.0f, 201.0f, 650.0f, 2000.0f}) {
            Pixel p = id == PixelMaterialId::Empty ? PixelFactory::CreateEmpty(0, 0) : f.CreatePixel(0, 0, id, rnd);
            p.temperature = t;
            p.materialId = id == PixelMaterialId::Empty ? 9999 : p.materialId;  // a stray id is clamped
            Color32 c1{}, g1{}, c2{}, g2{};
            WriteColorJob{&p, &c1, &g1, f, false}.Execute(0);
            // The job gets a raw pointer into limits, so the vector must outlive the run.
            WriteColorJob{&p, &c2, &g2, f, false, limits.data()}.Execute(0);
            EXPECT_EQ(c1, c2);
            EXPECT_EQ(g1, g2) << static_cast<int>(id) << " " << t;
        }
    }
}

}  // namespace
}  // namespace Tessark::Simulator::Testing
