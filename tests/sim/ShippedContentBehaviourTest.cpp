// The shipped materials as a player meets them: each row builds a small scene from the real
// content files, runs the scheduler for a number of steps and states what must hold then.
// After every scenario no occupied cell of material 0 may remain.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "SimTestSupport.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator::Testing {
namespace {

using M = PixelMaterialId;

// The content is parsed on the first call and kept in a function static, so all scenes in one run
// share a single copy. A failed load is turned into an exception carrying the loader's message.
// The static then counts as uninitialised, so the next scene that asks tries the load again
// instead of running with no materials.
const std::vector<PixelMaterialSO>& Shipped() {
    static const auto assets = [] {
        auto a = LoadMaterialAssets(TESSARK_CONTENT_DIR);
        if (!a) throw std::runtime_error(a.error());
        return *a;
    }();
    return assets;
}

// Adds painting and measuring helpers to the test world. Rectangles are half open: x0 and y0 are
// inside, x1 and y1 are not, so Fill(id, 22, 22, 26, 26) covers 4 by 4 = 16 cells. Row 0 is the
// bottom and y grows upwards, which is why floors start at row 0 and falling things are placed at
// high rows.
struct Scene : SimWorld {
    Scene(int w, int h) : SimWorld(w, h, Shipped()) {}

    int W() const { return sim->Width(); }
    int H() const { return sim->Height(); }
    // Cells are put one by one, so a later Fill replaces what an earlier one left in the same
    // place; the superheater row embeds its block in rock that way. Bounds are not clamped here,
    // so a row must keep its rectangles inside its own width and height.
    void Fill(M id, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, id);
    }
    // Sets the temperature alone, on empty cells as well as occupied ones. Rows call it after the
    // Fill of the same cells, so that this value is what the first step starts from.
    void Heat(int x0, int y0, int x1, int y1, float t) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) At(x, y).temperature = t;
    }
    // A cell counts only if it is occupied and has the id, so an id left in an unoccupied cell
    // would not be counted.
    int CountIn(M id, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (At(x, y).hasValue != 0 && At(x, y).materialId == Id(id)) ? 1 : 0;
        return n;
    }
    int Occupied(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += At(x, y).hasValue != 0 ? 1 : 0;
        return n;
    }
    // Mean row of the cells of a material, -1 when there are none.
    float MeanRow(M id) {
        // The sum is kept in double and narrowed once at the end. The -1 for an absent material
        // lies below every real row, so it fails a lower bound such as "still floats at row 12"
        // but satisfies an upper bound; the magma row therefore checks the count as well.
        double sum = 0;
        int n = 0;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0 && p.materialId == Id(id)) {
                sum += p.y;
                ++n;
            }
        return n == 0 ? -1.0f : static_cast<float>(sum / n);
    }
    // Sees only cells alight at this moment. Cells that have already burnt away are missing from
    // it, so a row that wants both adds the drop in the material's count.
    int Burning(M id) {
        int n = 0;
        for (const Pixel& p : sim->PixelBuffer()) n += (p.hasValue != 0 && p.materialId == Id(id) && p.isBurning == 1) ? 1 : 0;
        return n;
    }
    // With no cell of the material the result stays at -1e9, so a check for a minimum heat fails
    // when the material has vanished.
    float MaxTemperature(M id) {
        float t = -1e9f;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0 && p.materialId == Id(id)) t = std::max(t, p.temperature);
        return t;
    }
    // Covers occupied cells of every material, not just the one a row is about, because the
    // absolute zero rows must hold for whatever the cold spreads to. An empty world gives 1e9,
    // which fails the upper limit in the cold fire row.
    float MinTemperature() {
        float t = 1e9f;
        for (const Pixel& p : sim->PixelBuffer())
            if (p.hasValue != 0) t = std::min(t, p.temperature);
        return t;
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) sim->Tick();
    }
};

// One scenario. The test calls setUp once, steps the world, then calls holds once. The everyStep
// member comes last and has a default, so rows that need no held brush can leave it out of their
// braces.
struct Row {
    const char* name;
    int width, height;
    std::function<void(Scene&)> setUp;
    int steps;
    // Empty when the expectation holds, else what was seen.
    std::function<std::string(Scene&)> holds;
    // Run before every step, for a brush that is held down (none when empty).
    std::function<void(Scene&)> everyStep = {};
};

// An empty string means success, which lets the test compare with "" and print the text on
// failure. The text is built by the caller before the call, so it is computed for passing rows
// too.
std::string Expect(bool ok, const std::string& seen) { return ok ? std::string() : seen; }
// Formats one labelled count. Labels that follow another one start with a space, so the parts can
// simply be added together.
std::string N(const char* what, int n) { return std::string(what) + " " + std::to_string(n); }

const Row kRows[] = {
    // ---- sun, rays, special matter, electricity -------------------------------------------------
    {"SunKeepsItsHeatWhileItShines", 48, 48, [](Scene& s) { s.Fill(M::Sun, 22, 22, 26, 26); }, 300,
     [](Scene& s) {
         // The 16 is the whole 4 by 4 block: no sun may be lost or added, while the hottest of
         // them stays at 5999 or more after 300 steps.
         return Expect(s.Count(M::Sun) == 16 && s.MaxTemperature(M::Sun) >= 5999.0f,
                       N("suns", s.Count(M::Sun)) + " hottest " + std::to_string(s.MaxTemperature(M::Sun)));
     }},
    {"DestructionRayOverRockLeavesNoLastingImmolation", 48, 64,
     [](Scene& s) {
         // Rock fills rows 0 to 19 under two rows of wall, and seven rays start at row 60 in
         // columns 10, 14 and so on up to 34. Immolation may appear on the way, but none may be
         // left after 600 steps.
         s.Fill(M::Rock, 0, 0, 48, 20);
         s.Fill(M::Wall, 0, 20, 48, 22);
         for (int x = 10; x < 38; x += 4) s.Put(x, 60, M::DestructionRay);
     },
     600, [](Scene& s) { return Expect(s.Count(M::Immolation) == 0, N("immolation", s.Count(M::Immolation))); }},
    {"DestructionRayImmolatesWood", 32, 48,
     [](Scene& s) {
         // The counterpart of the rock scene: after just 20 steps the ray must have left more than
         // one immolation cell, which shows that the effect does occur on wood.
         s.Fill(M::Wood, 8, 0, 24, 10);
         s.Put(16, 40, M::DestructionRay);
     },
     20, [](Scene& s) { return Expect(s.Count(M::Immolation) > 1, N("immolation", s.Count(M::Immolation))); }},
    {"StrangeMatterConvertsSand", 32, 32,
     [](Scene& s) {
         // Eight cells of strange matter lie on 320 cells of sand. A count above 30 needs at least
         // 23 new ones, so a few chance conversions are not enough.
         s.Fill(M::Sand, 0, 0, 32, 10);
         s.Fill(M::StrangeMatter, 14, 10, 18, 12);
     },
     200, [](Scene& s) { return Expect(s.Count(M::StrangeMatter) > 30, N("strange", s.Count(M::StrangeMatter))); }},
    {"PoweredElectricClonerLearnsAndClones", 32, 32,
     [](Scene& s) {
         // A shelf of 12 wall cells carries, from left to right, the battery, four wires, the
         // cloner and one grain of sand. The cloner touches wire, wall and sand at once, so it has
         // to pick the right one to copy.
         s.Fill(M::Wall, 8, 9, 20, 10);
         s.Put(10, 10, M::Battery);
         s.Fill(M::Wire, 11, 10, 15, 11);
         s.Put(15, 10, M::Ecloner);
         s.Put(16, 10, M::Sand);
     },
     // It fills its free neighbours with sand, and never learns the wire that powers it.
     200, [](Scene& s) {
         // Sand must grow from 1 to at least 4, while wire and wall keep their exact starting
         // counts. Had the cloner learnt the wire or the shelf below it, one of those two numbers
         // would have risen.
         return Expect(s.Count(M::Sand) >= 4 && s.Count(M::Wire) == 4 && s.Count(M::Wall) == 12,
                       N("sand", s.Count(M::Sand)) + N(" wire", s.Count(M::Wire)));
     }},
    {"UnpoweredElectricClonerClonesNothing", 32, 32,
     [](Scene& s) {
         // The same shelf, cloner and grain without battery and wire, so any second grain of sand
         // would mean that the cloner works without current.
         s.Fill(M::Wall, 8, 9, 20, 10);
         s.Put(15, 10, M::Ecloner);
         s.Put(16, 10, M::Sand);
     },
     200, [](Scene& s) { return Expect(s.Count(M::Sand) == 1, N("sand", s.Count(M::Sand))); }},
    {"ElectricSparksFade", 32, 32, [](Scene& s) { s.Fill(M::Electric, 10, 10, 20, 12); }, 200,
     [](Scene& s) { return Expect(s.Count(M::Electric) == 0, N("electric", s.Count(M::Electric))); }},
    {"LightningStrikesTheGroundAndLeavesNoBolt", 48, 120,
     [](Scene& s) {
         // Sand fills rows 0 to 39, which is 48 * 40 = 1920 cells, and the bolt starts far above
         // at row 110.
         s.Fill(M::Sand, 0, 0, 48, 40);
         s.Put(24, 110, M::Lightning);
     },
     200, [](Scene& s) {
         // Both materials count as remains of the strike, so a bolt that has merely changed into
         // sparks still fails the row.
         const int bolt = s.Count(M::Lightning) + s.Count(M::Electric);
         const int glass = s.Count(M::Glass) + s.Count(M::MoltenGlass);
         // Fewer than 1920 occupied cells in the ground rows means the strike has left a hole. The
         // glass count is reported for diagnosis and is not part of the condition.
         const int ground = s.Occupied(0, 0, 48, 40);
         // Only the smoke and flames of the strike may rise into the sky.
         const int sky = s.Occupied(0, 45, 48, 120) - s.CountIn(M::Smoke, 0, 45, 48, 120) - s.CountIn(M::Fire, 0, 45, 48, 120);
         return Expect(bolt == 0 && ground < 48 * 40 && sky == 0,
                       N("bolt cells", bolt) + N(" glass", glass) + N(" ground", ground) + N(" sky", sky));
     }},

    // ---- burning and ignition -------------------------------------------------------------------
    {"FirePaintedOnWoodLightsIt", 32, 32,
     [](Scene& s) {
         s.Fill(M::Wood, 8, 0, 24, 8);
         s.Fill(M::Fire, 12, 8, 20, 10);
     },
     // Lit wood burns for a while before it is gone: burning or burnt both count.
     300, [](Scene& s) {
         // The block has 16 * 8 = 128 wood cells. With 10 of them alight and 100 left in total,
         // this gives 10 + 28 = 38, which passes.
         const int lit = s.Burning(M::Wood) + (128 - s.Count(M::Wood));
         return Expect(lit > 20, N("lit or burnt wood", lit));
     }},
    {"FirePaintedOnPaperLightsIt", 32, 32,
     [](Scene& s) {
         // Of 16 * 4 = 64 paper cells at least 25 must be gone. Unlike the wood row, cells still
         // burning do not count as success here.
         s.Fill(M::Paper, 8, 0, 24, 4);
         s.Fill(M::Fire, 12, 4, 20, 6);
     },
     300, [](Scene& s) { return Expect(s.Count(M::Paper) < 40, N("paper", s.Count(M::Paper))); }},
    {"WoodAt600Ignites", 16, 16, [](Scene& s) { s.Fill(M::Wood, 4, 0, 12, 4); s.Heat(4, 0, 12, 4, 600); }, 30,
     [](Scene& s) { return Expect(s.Count(M::Wood) < 16, N("wood", s.Count(M::Wood))); }},
    {"PaperAt600Ignites", 16, 16, [](Scene& s) { s.Fill(M::Paper, 4, 0, 12, 4); s.Heat(4, 0, 12, 4, 600); }, 30,
     [](Scene& s) { return Expect(s.Count(M::Paper) < 16, N("paper", s.Count(M::Paper))); }},
    {"ClothAt600Ignites", 16, 16, [](Scene& s) { s.Fill(M::Cloth, 4, 0, 12, 4); s.Heat(4, 0, 12, 4, 600); }, 30,
     [](Scene& s) { return Expect(s.Count(M::Cloth) < 16, N("cloth", s.Count(M::Cloth))); }},
    {"CharcoalAt600Ignites", 16, 16, [](Scene& s) { s.Fill(M::Charcoal, 4, 0, 12, 4); s.Heat(4, 0, 12, 4, 600); }, 30,
     [](Scene& s) { return Expect(s.Count(M::Charcoal) < 16, N("charcoal", s.Count(M::Charcoal))); }},
    {"GunpowderAt600GoesOff", 32, 32,
     [](Scene& s) {
         // The 192 sand cells serve as the gauge of the blast. Powder that only burnt away would
         // leave them alone, so the row also asks for at least 11 of them to be missing. No fire
         // is placed; the heat of 600 has to set it off.
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Fill(M::Gunpowder, 12, 6, 20, 8);
         s.Heat(12, 6, 20, 8, 600);
     },
     60, [](Scene& s) {
         return Expect(s.Count(M::Gunpowder) == 0 && s.Count(M::Sand) < 32 * 6 - 10,
                       N("gunpowder", s.Count(M::Gunpowder)) + N(" sand", s.Count(M::Sand)));
     }},
    {"TntAt600GoesOff", 32, 32,
     [](Scene& s) {
         // Works like the gunpowder scene, with 8 cells of TNT and the same loss of sand required
         // as proof of an explosion.
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Fill(M::Tnt, 14, 6, 18, 8);
         s.Heat(14, 6, 18, 8, 600);
     },
     60, [](Scene& s) {
         return Expect(s.Count(M::Tnt) == 0 && s.Count(M::Sand) < 32 * 6 - 10, N("tnt", s.Count(M::Tnt)) + N(" sand", s.Count(M::Sand)));
     }},
    {"WoodOnRockAt900Ignites", 16, 16,
     [](Scene& s) {
         // Only the two rock rows are heated. The single row of 8 wood cells gets no heat of its
         // own and must catch from the rock below; one lost cell within 30 steps is enough.
         s.Fill(M::Rock, 0, 0, 16, 2);
         s.Heat(0, 0, 16, 2, 900);
         s.Fill(M::Wood, 4, 2, 12, 3);
     },
     30, [](Scene& s) { return Expect(s.Count(M::Wood) < 8, N("wood", s.Count(M::Wood))); }},
    {"ColdWoodStaysWood", 16, 16, [](Scene& s) { s.Fill(M::Wood, 4, 0, 12, 4); }, 300,
     [](Scene& s) { return Expect(s.Count(M::Wood) == 32, N("wood", s.Count(M::Wood))); }},

    // ---- explosives -----------------------------------------------------------------------------
    {"LitGunpowderExplodes", 48, 32,
     [](Scene& s) {
         // A heap of 48 powder cells is lit from the middle of its top. Up to 5 stray grains may
         // survive, while at least 21 of the 288 sand cells must go.
         s.Fill(M::Sand, 0, 0, 48, 6);
         s.Fill(M::Gunpowder, 16, 6, 32, 9);
         s.Fill(M::Fire, 22, 9, 26, 10);
     },
     300, [](Scene& s) {
         return Expect(s.Count(M::Gunpowder) <= 5 && s.Count(M::Sand) < 48 * 6 - 20,
                       N("gunpowder", s.Count(M::Gunpowder)) + N(" sand", s.Count(M::Sand)));
     }},
    {"TntLitByFireExplodes", 32, 32,
     [](Scene& s) {
         // Fire covers the full top side of the charge and nothing is preheated, so ignition has
         // to come from the flames in contact with it.
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Fill(M::Tnt, 14, 6, 18, 8);
         s.Fill(M::Fire, 14, 8, 18, 9);
     },
     300, [](Scene& s) { return Expect(s.Count(M::Tnt) == 0 && s.Count(M::Sand) < 32 * 6 - 10, N("tnt", s.Count(M::Tnt)) + N(" sand", s.Count(M::Sand))); }},
    {"DynamiteLitByFireExplodes", 32, 32,
     [](Scene& s) {
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Fill(M::Dynamite, 14, 6, 18, 8);
         s.Fill(M::Fire, 14, 8, 18, 9);
     },
     300, [](Scene& s) { return Expect(s.Count(M::Dynamite) == 0 && s.Count(M::Sand) < 32 * 6 - 10, N("dynamite", s.Count(M::Dynamite))); }},
    {"C4OnCurrentExplodes", 32, 32,
     [](Scene& s) {
         // The battery, nine wires and the lower row of the charge lie in one unbroken line on row
         // 6, columns 4 to 17. A gap in that line would cut the charge off. There is no fire or
         // heat in the scene, so current is the one trigger.
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Put(4, 6, M::Battery);
         s.Fill(M::Wire, 5, 6, 14, 7);
         s.Fill(M::C4, 14, 6, 18, 8);
     },
     100, [](Scene& s) { return Expect(s.Count(M::C4) == 0 && s.Count(M::Sand) < 32 * 6 - 10, N("c4", s.Count(M::C4)) + N(" sand", s.Count(M::Sand))); }},
    {"TntOnCurrentExplodes", 32, 32,
     [](Scene& s) {
         // Same wiring as for C4: TNT must answer to current as well as to flame, which the fire
         // row above covers.
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Put(4, 6, M::Battery);
         s.Fill(M::Wire, 5, 6, 14, 7);
         s.Fill(M::Tnt, 14, 6, 18, 8);
     },
     100, [](Scene& s) { return Expect(s.Count(M::Tnt) == 0, N("tnt", s.Count(M::Tnt))); }},
    {"DynamiteOnCurrentExplodes", 32, 32,
     [](Scene& s) {
         s.Fill(M::Sand, 0, 0, 32, 6);
         s.Put(4, 6, M::Battery);
         s.Fill(M::Wire, 5, 6, 14, 7);
         s.Fill(M::Dynamite, 14, 6, 18, 8);
     },
     100, [](Scene& s) { return Expect(s.Count(M::Dynamite) == 0, N("dynamite", s.Count(M::Dynamite))); }},
    {"UntouchedC4Waits", 32, 32, [](Scene& s) { s.Fill(M::Sand, 0, 0, 32, 6); s.Fill(M::C4, 14, 6, 18, 8); }, 300,
     [](Scene& s) { return Expect(s.Count(M::C4) == 8, N("c4", s.Count(M::C4))); }},
    {"FireworkLitByFireRisesAndBursts", 32, 96,
     [](Scene& s) {
         // The firework stands on rock with fire on both sides and a block of 5 by 2 fire cells
         // directly above, so it is in contact with flame from the first step.
         s.Fill(M::Rock, 0, 0, 32, 2);
         s.Put(16, 2, M::Firework);
         s.Put(15, 2, M::Fire);
         s.Put(17, 2, M::Fire);
         s.Fill(M::Fire, 14, 3, 19, 5);
     },
     400, [](Scene& s) { return Expect(s.Count(M::Firework) == 0, N("firework", s.Count(M::Firework))); }},
    {"UnlitFireworkStays", 32, 32, [](Scene& s) { s.Fill(M::Rock, 0, 0, 32, 2); s.Put(16, 2, M::Firework); }, 300,
     [](Scene& s) { return Expect(s.Count(M::Firework) == 1, N("firework", s.Count(M::Firework))); }},

    // ---- phase changes --------------------------------------------------------------------------
    {"MagmaRunsDownASlopeBeforeItSets", 64, 48,
     [](Scene& s) {
         // Builds stairs two columns wide from an integer division: columns 0 and 1 are 30 high, 2
         // and 3 are 29, and column 58 is down to 1. From there max keeps one row of rock, since
         // column 63 would otherwise come out at -1.
         for (int x = 0; x < 64; ++x) s.Fill(M::Rock, x, 0, x + 1, std::max(1, 30 - x / 2));
         s.Fill(M::Magma, 0, 30, 6, 40);
     },
     200, [](Scene& s) {
         // The 60 magma cells start on rows 30 to 39 with a mean row of 34.5. More than 40 must
         // still be molten, and their mean must be below 28, so the magma has to flow before it
         // sets.
         return Expect(s.Count(M::Magma) > 40 && s.MeanRow(M::Magma) < 28.0f,
                       N("magma", s.Count(M::Magma)) + " mean row " + std::to_string(s.MeanRow(M::Magma)));
     }},
    {"MagmaSetsToBasaltInWater", 32, 32,
     [](Scene& s) {
         // The magma starts two rows above the surface and falls in. Of its 32 cells more than
         // half must have set, as basalt or rock, with at least one basalt among them.
         s.Fill(M::Water, 0, 0, 32, 8);
         s.Fill(M::Magma, 12, 10, 20, 14);
     },
     200, [](Scene& s) {
         const int set = s.Count(M::Basalt) + s.Count(M::Rock);
         return Expect(set > 16 && s.Count(M::Basalt) > 0 && s.Count(M::Magma) < 8, N("set", set) + N(" magma", s.Count(M::Magma)));
     }},
    {"GalliumIsASolidAtRoomTemperature", 16, 16, [](Scene& s) { s.Fill(M::Gallium, 4, 6, 8, 10); }, 100,
     [](Scene& s) { return Expect(s.CountIn(M::Gallium, 4, 6, 8, 10) == 16, N("gallium in place", s.CountIn(M::Gallium, 4, 6, 8, 10))); }},
    {"WarmGalliumMelts", 16, 16, [](Scene& s) { s.Fill(M::Gallium, 4, 6, 8, 10); s.Heat(4, 6, 8, 10, 45); }, 20,
     [](Scene& s) { return Expect(s.Count(M::MoltenGallium) > 0, N("molten gallium", s.Count(M::MoltenGallium))); }},
    {"LowMeltingMoltenMetalsLightNoFire", 58, 16,
     [](Scene& s) {
         // Six pools of 8 by 3 cells with two empty columns between neighbours, so each metal is
         // tried apart from the others within one scene. The last pool ends at column 57, the edge
         // of the world.
         s.Fill(M::MoltenGallium, 0, 0, 8, 3);
         s.Fill(M::MoltenTin, 10, 0, 18, 3);
         s.Fill(M::MoltenSodium, 20, 0, 28, 3);
         s.Fill(M::MoltenSolder, 30, 0, 38, 3);
         s.Fill(M::MoltenSulfur, 40, 0, 48, 3);
         s.Fill(M::MoltenPotassium, 50, 0, 58, 3);
     },
     200, [](Scene& s) { return Expect(s.Count(M::Fire) == 0, N("fire", s.Count(M::Fire))); }},
    {"FreezerNeverGoesBelowAbsoluteZero", 16, 16,
     [](Scene& s) {
         // The rock shares a full side with the freezer, so its cold has somewhere to go. The long
         // run of 2000 steps gives a temperature that keeps creeping down time to pass the limit.
         s.Fill(M::Freezer, 4, 4, 8, 8);
         s.Fill(M::Rock, 8, 4, 12, 8);
     },
     2000, [](Scene& s) { return Expect(s.MinTemperature() >= -273.15f, "coldest " + std::to_string(s.MinTemperature())); }},
    // Heaters hold a set temperature: they heat what touches them up to it and no further.
    {"PoweredHeaterBoilsWaterAndGetsNoHotter", 24, 24,
     [](Scene& s) {
         // An open tub: the heater covers the floor inside, and the battery at column 1 stands on
         // its left end. The water therefore starts at column 2, which makes 21 * 4 = 84 cells.
         s.Fill(M::Wall, 0, 0, 24, 1);
         s.Fill(M::Wall, 0, 0, 1, 24);
         s.Fill(M::Wall, 23, 0, 24, 24);
         s.Fill(M::Heater, 1, 1, 23, 2);
         s.Put(1, 2, M::Battery);
         s.Fill(M::Water, 2, 2, 23, 6);
     },
     1500, [](Scene& s) {
         // The maximum is taken over all occupied cells except border ones, so steam and the
         // battery are held to the limit as well as the water.
         float hottest = -1e9f;
         for (const Pixel& p : s.sim->PixelBuffer())
             if (p.hasValue != 0 && p.isBorder == 0) hottest = std::max(hottest, p.temperature);
         // More than half of the water must be gone. The heater itself must reach 149, so the
         // upper limit of 150.5 cannot be met by a heater that never warmed up.
         return Expect(s.Count(M::Water) < 40 && hottest <= 150.5f && s.MaxTemperature(M::Heater) >= 149.0f,
                       N("water", s.Count(M::Water)) + " hottest " + std::to_string(hottest));
     }},
    {"UnpoweredHeaterStaysCool", 24, 24,
     [](Scene& s) {
         // There is no battery here, and rock lies directly on the heater for the same 1500 steps;
         // staying below 60 shows that heating depends on power.
         s.Fill(M::Wall, 0, 0, 24, 1);
         s.Fill(M::Heater, 1, 1, 23, 2);
         s.Fill(M::Rock, 1, 2, 23, 6);
     },
     1500, [](Scene& s) { return Expect(s.MaxTemperature(M::Rock) < 60.0f, "hottest rock " + std::to_string(s.MaxTemperature(M::Rock))); }},
    {"SuperheaterHoldsItsTemperature", 24, 24,
     [](Scene& s) {
         // The second Fill replaces the middle of the rock, so the superheater is enclosed on all
         // sides. No battery is placed, so it has to heat without one.
         s.Fill(M::Rock, 0, 0, 24, 12);
         s.Fill(M::Superheater, 8, 4, 16, 8);
     },
     2000, [](Scene& s) {
         // The rock is bounded from both sides: above 900 proves that the heat gets through, at
         // most 1000.5 that it does not build up beyond the source.
         return Expect(s.MaxTemperature(M::Rock) <= 1000.5f && s.MaxTemperature(M::Rock) > 900.0f &&
                           s.MaxTemperature(M::Superheater) <= 1000.5f,
                       "hottest rock " + std::to_string(s.MaxTemperature(M::Rock)));
     }},
    // A freeze ray held over a speck of water freezes it, and nothing goes below absolute zero.
    {"HeldFreezeRayFreezesASpeckAboveAbsoluteZero", 24, 32,
     [](Scene& s) {
         // A single water cell on the floor. Exactly one ice cell is expected at the end, so the
         // speck may neither vanish nor multiply under 3000 steps of cold.
         s.Fill(M::Wall, 0, 0, 24, 2);
         s.Put(12, 2, M::Water);
     },
     3000, [](Scene& s) { return Expect(s.Count(M::Ice) == 1 && s.MinTemperature() >= -273.15f, "coldest " + std::to_string(s.MinTemperature())); },
     [](Scene& s) {
         // Refills four columns at row 30 before each step. The check for an empty cell keeps a
         // ray that has not moved on yet from being replaced by a new one.
         for (int x = 10; x < 14; ++x)
             if (s.At(x, 30).hasValue == 0) s.Put(x, 30, M::FreezeRay);
     }},
    {"ColdFireChillsAndBurnsNothing", 32, 32,
     [](Scene& s) {
         // Two blocks of 40 cells each lie under one band of cold fire that also spans the gap
         // between them, so both fuels are exposed equally.
         s.Fill(M::Wood, 4, 0, 14, 4);
         s.Fill(M::Paper, 18, 0, 28, 4);
         s.Fill(M::ColdFire, 4, 4, 28, 6);
     },
     300, [](Scene& s) {
         const int lit = s.Burning(M::Wood) + s.Burning(M::Paper);
         // Full counts of wood and paper show that nothing burnt away unseen during the run, which
         // the check for cells burning at the end could not tell. The cold fire must have died out
         // too.
         return Expect(lit == 0 && s.Count(M::Fire) == 0 && s.Count(M::Wood) == 40 && s.Count(M::Paper) == 40 &&
                           s.Count(M::ColdFire) == 0,
                       N("burning", lit) + N(" fire", s.Count(M::Fire)) + N(" cold fire", s.Count(M::ColdFire)));
     }},
    {"ColdFireIsAFrostNotCryogenic", 16, 16, [](Scene& s) { s.Fill(M::ColdFire, 4, 4, 12, 6); }, 1,
     [](Scene& s) { return Expect(s.MinTemperature() >= -60.0f && s.MinTemperature() <= -20.0f, "coldest " + std::to_string(s.MinTemperature())); }},
    {"FreezerStillFreezesWater", 16, 16,
     [](Scene& s) {
         // The 16 water cells rest on the freezer, and more than half must turn to ice. This is
         // the other side of the absolute zero row: the limit must not stop the freezer from
         // working.
         s.Fill(M::Freezer, 0, 0, 16, 2);
         s.Fill(M::Water, 4, 2, 12, 4);
     },
     300, [](Scene& s) { return Expect(s.Count(M::Ice) > 8, N("ice", s.Count(M::Ice))); }},

    // ---- densities --------------------------------------------------------------------------------
    // Dropped on a pond, what is lighter than water stays on top and what is heavier goes down.
    {"LightThingsFloatAndHeavyOnesSinkInWater", 40, 40,
     [](Scene& s) {
         // A walled pond with water on rows 1 to 12, so the surface is at row 12.
         s.Fill(M::Wall, 0, 0, 40, 1);
         s.Fill(M::Wall, 0, 0, 1, 40);
         s.Fill(M::Wall, 39, 0, 40, 40);
         s.Fill(M::Water, 1, 1, 39, 13);
         const M dropped[] = {M::Paper, M::Tomato, M::Herb, M::Popcorn, M::Grape, M::Hair, M::Sand, M::Glitter};
         // Each material gets a 3 by 2 pile on rows 14 and 15, with one free column between piles.
         // The extra 2 from the fifth pile on sets the two groups apart: columns 14 to 16 hold the
         // fourth pile and 20 to 22 the fifth.
         for (int i = 0; i < 8; ++i) s.Fill(dropped[i], 2 + 4 * i + (i >= 4 ? 2 : 0), 14, 5 + 4 * i + (i >= 4 ? 2 : 0), 16);
     },
     800, [](Scene& s) {
         // Collects all offenders before returning, so one failure names every material that went
         // the wrong way. A floater that disappeared has mean row -1 and is reported as sunk.
         std::string wrong;
         for (M id : {M::Paper, M::Tomato, M::Herb, M::Popcorn})
             if (s.MeanRow(id) < 12.0f) wrong += std::string(ToString(id)) + " sank (" + std::to_string(s.MeanRow(id)) + ") ";
         for (M id : {M::Grape, M::Hair, M::Sand, M::Glitter})
             if (s.MeanRow(id) > 6.0f) wrong += std::string(ToString(id)) + " floats (" + std::to_string(s.MeanRow(id)) + ") ";
         return wrong;
     }},

    // ---- gases, acid, oil, cement ---------------------------------------------------------------
    {"CarbonDioxideSinks", 32, 64, [](Scene& s) { s.Fill(M::CarbonDioxide, 12, 40, 20, 48); }, 300,
     [](Scene& s) { return Expect(s.MeanRow(M::CarbonDioxide) < 12.0f, "mean row " + std::to_string(s.MeanRow(M::CarbonDioxide))); }},
    {"ChlorineSinks", 32, 64, [](Scene& s) { s.Fill(M::Chlorine, 12, 40, 20, 48); }, 300,
     [](Scene& s) { return Expect(s.MeanRow(M::Chlorine) < 12.0f, "mean row " + std::to_string(s.MeanRow(M::Chlorine))); }},
    {"PropaneSinks", 32, 64, [](Scene& s) { s.Fill(M::Propane, 12, 40, 20, 48); }, 300,
     [](Scene& s) { return Expect(s.MeanRow(M::Propane) < 12.0f, "mean row " + std::to_string(s.MeanRow(M::Propane))); }},
    {"HeliumStillRises", 32, 64, [](Scene& s) { s.Fill(M::Helium, 12, 10, 20, 18); }, 300,
     [](Scene& s) { return Expect(s.MeanRow(M::Helium) > 30.0f, "mean row " + std::to_string(s.MeanRow(M::Helium))); }},
    {"AcidDoesNotMultiplyOnDirt", 32, 32,
     [](Scene& s) {
         // The acid starts as 8 * 3 = 24 cells on 320 cells of dirt.
         s.Fill(M::Dirt, 0, 0, 32, 10);
         s.Fill(M::Acid, 12, 10, 20, 13);
     },
     600, [](Scene& s) {
         // Liquid and gas are added, because acid turning to gas is no loss. Their sum may not
         // pass the 24 poured in, and the dirt must have shrunk, so an acid that does nothing
         // fails as well.
         return Expect(s.Count(M::Acid) + s.Count(M::AcidGas) <= 24 && s.Count(M::Dirt) < 320,
                       N("acid", s.Count(M::Acid)) + N(" acid gas", s.Count(M::AcidGas)) + N(" dirt", s.Count(M::Dirt)));
     }},
    {"HotOilDoesNotTurnToPlastic", 32, 32,
     [](Scene& s) {
         // All 48 oil cells start at 200. Both the solid and the molten plastic are counted
         // afterwards, so cooling cannot hide a conversion.
         s.Fill(M::Wall, 0, 0, 32, 1);
         s.Fill(M::Oil, 8, 1, 24, 4);
         s.Heat(8, 1, 24, 4, 200);
     },
     300, [](Scene& s) {
         return Expect(s.Count(M::MoltenPlastic) + s.Count(M::Plastic) == 0, N("plastic", s.Count(M::MoltenPlastic) + s.Count(M::Plastic)));
     }},
    {"CementSetsOnItsOwn", 32, 32, [](Scene& s) { s.Fill(M::Cement, 8, 0, 24, 3); }, 2000,
     [](Scene& s) {
         // Of 48 cement cells more than 40 must have become concrete with fewer than 4 left, and
         // nothing in the scene but time brings this about.
         return Expect(s.Count(M::Concrete) > 40 && s.Count(M::Cement) < 4, N("concrete", s.Count(M::Concrete)) + N(" cement", s.Count(M::Cement)));
     }},
};

// GoogleTest finds this overload through the namespace of Row and uses it to show the parameter.
// Moved elsewhere it would be missed, and the raw bytes of the struct would be printed instead.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// What a scene holds, by material, for a failure message.
std::string Census(Scene& s) {
    // An ordered map lists the materials by id, so material 0 comes first if any occupied cell
    // holds it. Border cells are included.
    std::map<int, int> n;
    for (const Pixel& p : s.sim->PixelBuffer())
        if (p.hasValue != 0) ++n[p.materialId];
    std::string out;
    for (const auto& [id, count] : n) out += std::string(ToString(static_cast<M>(id))) + " " + std::to_string(count) + ", ";
    return out;
}

class ShippedContentBehaviourTest : public ::testing::TestWithParam<Row> {};

// Runs one row in a fresh world. Both checks are EXPECT, so a scenario that fails still reports
// leftover cells of material 0. The census is built only when the first check fails.
TEST_P(ShippedContentBehaviourTest, Holds) {
    const Row& row = GetParam();
    Scene scene(row.width, row.height);
    row.setUp(scene);
    // With a held brush the world advances one step at a time, so that the brush acts before each
    // step, including the first. Otherwise all steps run in one go.
    if (row.everyStep) {
        for (int i = 0; i < row.steps; ++i) {
            row.everyStep(scene);
            scene.Run(1);
        }
    } else {
        scene.Run(row.steps);
    }
    EXPECT_EQ(row.holds(scene), "") << Census(scene);
    int ghosts = 0;
    // Border cells are left out of this count, so an occupied border cell with id 0 is not an
    // error.
    for (const Pixel& p : scene.sim->PixelBuffer()) ghosts += (p.hasValue != 0 && p.materialId == 0 && p.isBorder == 0);
    EXPECT_EQ(ghosts, 0) << "occupied cells of material 0";
}

// Row names become test names, so they must be unique and consist of letters, digits and
// underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedContentBehaviourTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tessark::Simulator::Testing
