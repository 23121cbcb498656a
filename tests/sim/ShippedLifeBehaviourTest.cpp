// The living materials as shipped: seeds sprout on soil, plants grow, creatures move in
// the medium they live in, people die in fire, lava and acid. Each row builds a small scene
// from the real content files, steps it and states what must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "TestTables.h"
#include "sim/MaterialLoader.h"

namespace Tessark::Simulator {
namespace {

using M = PixelMaterialId;

// Loads the content once, on first use, and hands out the same vector to every world built
// afterwards. A load error is thrown, which ends the test with the loader's message instead of
// letting the cases run on an empty material table.
const std::vector<PixelMaterialSO>& Shipped() {
    static const auto assets = [] {
        auto a = LoadMaterialAssets(TESSARK_CONTENT_DIR);
        if (!a) throw std::runtime_error(a.error());
        return *a;
    }();
    return assets;
}

// All cases share this size. Trace also uses both numbers as starting values for its minimum
// bounds, since no valid column or row reaches them.
constexpr int W = 40, H = 32;

// A small world that is stepped by running its jobs directly and is measured straight from the
// cell array. As in the scenes below, row 0 is the bottom, and a rectangle excludes its x1 and y1.
struct World : Testing::TestWorld {
    World() : TestWorld(W, H, Shipped()) {}

    void Fill(M id, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Put(x, y, id);
    }
    // A box of wall with an open top: floor rows below y0, walls at both sides.
    void Box(int floorTop) {
        // Box(2) makes rows 0 and 1 solid, so row 2 is the lowest free one and columns 1 to 38 are
        // open. That is why fills inside a box run from 1 to W - 1: going further would replace
        // the side walls.
        Fill(M::Wall, 0, 0, W, floorTop);
        Fill(M::Wall, 0, 0, 1, H);
        Fill(M::Wall, W - 1, 0, W, H);
    }
    bool Is(int x, int y, M id) const {
        // Cells are stored row by row, so the cell at column 3 of row 2 has index 3 + 2 * 40 = 83.
        const Pixel& c = cells[static_cast<size_t>(x + y * W)];
        return c.hasValue != 0 && c.materialId == Id(id);
    }
    // Marks all cells as needing simulation first, so a creature or seed that has come to rest
    // still gets its turn. Two passes follow, differing in their second argument and using seeds
    // 1000 apart. One call counts as one step of a case.
    void FullStep(uint32_t seed) {
        for (auto& c : cells) c.requireSimulation = 1;
        Job(seed, 0, 0).Execute();
        Job(seed + 1000, 1, 0).Execute();
    }
    // Gives the cell indices that hold the material. Comparing a start set with an end set shows
    // whether anything moved, without telling individuals apart: two fish that swap places look
    // unchanged.
    std::multiset<int> Positions(M id) const {
        std::multiset<int> s;
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].hasValue && cells[i].materialId == Id(id)) s.insert(static_cast<int>(i));
        return s;
    }
    // Dead cells keep their material, so a plain count would still include a corpse. This one
    // leaves out cells whose isDead flag is set.
    int Alive(M id) const {
        int n = 0;
        for (const auto& c : cells) n += (c.hasValue && c.materialId == Id(id) && c.isDead == 0) ? 1 : 0;
        return n;
    }
    // Occupied cells that have lost their material; border cells are exempt. Each case must end
    // with zero.
    int Ghosts() const {
        int n = 0;
        for (const auto& c : cells) n += (c.hasValue && c.isBorder == 0 && c.materialId == 0) ? 1 : 0;
        return n;
    }
    // Highest and lowest row, leftmost and rightmost column holding the material.
    void Extent(M id, int& xMin, int& xMax, int& yMin, int& yMax) const {
        // Widens the bounds passed in and never resets them. Called after each step on the same
        // variables, it gathers the range over a whole run. A caller must start with W or H for
        // the minima and -1 for the maxima, and those values remain if the material is absent.
        for (const auto& c : cells) {
            if (!c.hasValue || c.materialId != Id(id)) continue;
            xMin = std::min(xMin, static_cast<int>(c.x));
            xMax = std::max(xMax, static_cast<int>(c.x));
            yMin = std::min(yMin, static_cast<int>(c.y));
            yMax = std::max(yMax, static_cast<int>(c.y));
        }
    }
};

// What a run saw of the watched material over all its steps, and how the world began.
struct Trace {
    // The watched material's bounds are gathered after each step, so they describe everywhere it
    // has been and not just where it ended. If it is never seen, xMax - xMin is -1 - 40 = -41,
    // which fails every check for a minimum range.
    M watched = M::Empty;
    int xMin = W, xMax = -1, yMin = H, yMax = -1;
    int startCount = 0;
    std::multiset<int> startPositions;
    int alsoMaxCount = 0;  // the most cells of the second watched material seen at once
    M also = M::Empty;
};

// One scenario. The check gets the final world together with the trace of the run, so it can judge
// both the outcome and the path to it. The member also comes last with a default, because few
// cases watch a second material.
struct Case {
    const char* name;
    M watched;
    std::function<void(World&)> setUp;
    int steps;
    // Returns what went wrong, or nothing.
    std::function<std::string(const World&, const Trace&)> check;
    M also = M::Empty;
};

// The empty string stands for success; the test compares against it.
std::string Expect(bool ok, const std::string& what) { return ok ? std::string() : what; }
// Builds the text for a failure message, such as a material name followed by its number of cells.
// The number itself comes from the world's own Count.
std::string Count(const World& w, M id) { return std::string(ToString(id)) + " " + std::to_string(w.Count(id)); }

// Soil fills rows 2 to 5, and the seeds start on row 8, so they must fall two rows before they
// touch it. They stand 5 columns apart: six seeds take columns 6, 11 and so on up to 31. Seven
// would still fit at column 36, but an eighth would land at 41, outside the world.
void SeedsOn(World& w, M soil, M seed, int n = 6) {
    w.Box(2);
    w.Fill(soil, 1, 2, W - 1, 6);
    for (int i = 0; i < n; ++i) w.Put(6 + 5 * i, 8, seed);
}

// The surface is row top - 1, and the pond holds 38 * (top - 2) cells: 380 for a top of 12. Things
// put in afterwards replace water, things above it fall in.
void Water(World& w, int top) {
    w.Box(2);
    w.Fill(M::Water, 1, 2, W - 1, top);
}

// Places a single cell of Human. The cases afterwards look for Body and Head, so a person has to
// form from that cell during the run.
void Person(World& w, int x, int y) { w.Put(x, y, M::Human); }

// Counts living parts, not persons: one healthy person gives 2. Zero therefore means that no
// living body or head is left.
int AlivePeople(const World& w) { return w.Alive(M::Body) + w.Alive(M::Head); }

// The table is built once on first use. In each row the material after the name is the one whose
// start count, start positions and range go into the trace.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Seeds and plants.
        {"grass seed sprouts on dirt and the grass spreads", M::GrassSeed, [](World& w) { SeedsOn(w, M::Dirt, M::GrassSeed); }, 1500,
         [](const World& w, const Trace&) { return Expect(w.Count(M::GrassSeed) == 0 && w.Count(M::Grass) > 6, Count(w, M::GrassSeed) + ", " + Count(w, M::Grass)); }},
        {"grass seed on mud sprouts and dries it", M::GrassSeed, [](World& w) { SeedsOn(w, M::Mud, M::GrassSeed); }, 600,
         [](const World& w, const Trace&) { return Expect(w.Count(M::GrassSeed) == 0 && w.Count(M::Dirt) > 0, Count(w, M::GrassSeed) + ", " + Count(w, M::Dirt)); }},
        {"grass seed on rock stays a seed", M::GrassSeed, [](World& w) { SeedsOn(w, M::Rock, M::GrassSeed); }, 1500,
         [](const World& w, const Trace&) { return Expect(w.Count(M::GrassSeed) == 6 && w.Count(M::Grass) == 0, Count(w, M::GrassSeed)); }},
        {"wheat seed grows a stalk that carries one ear", M::WheatSeed, [](World& w) { SeedsOn(w, M::Dirt, M::WheatSeed); }, 4000,
         [](const World& w, const Trace&) {
             // Six seeds were sown. At most six ears keeps it to one per stalk, while at least
             // three allows for some stalks that have not carried one yet.
             return Expect(w.Count(M::WheatSeed) == 0 && w.Count(M::Straw) >= 6 && w.Count(M::Wheat) >= 3 && w.Count(M::Wheat) <= 6,
                           Count(w, M::Straw) + ", " + Count(w, M::Wheat));
         }},
        {"flower seed opens a flower", M::FlowerSeed, [](World& w) { SeedsOn(w, M::Dirt, M::FlowerSeed); }, 1500,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Pistil) >= 3 && w.Count(M::Petal) >= 6, Count(w, M::Pistil) + ", " + Count(w, M::Petal)); }},
        // The soil top is row 5: a stalk stands on it, and its ears hang on the stalk.
        {"corn seed grows a stalk that bears corn", M::CornSeed, [](World& w) { SeedsOn(w, M::Dirt, M::CornSeed); }, 1500,
         [](const World& w, const Trace&) {
             // The bounds start out inverted, as Extent requires, so the first plant cell found
             // sets all four of them.
             int xMin = W, xMax = -1, yMin = H, yMax = -1;
             w.Extent(M::Plant, xMin, xMax, yMin, yMax);
             // Only the rows of the corn matter. One variable takes both column results, which is
             // harmless because neither is read.
             int cornLow = H, cornHigh = -1, unused = 0;
             w.Extent(M::Corn, unused, unused, cornLow, cornHigh);
             // Row 6 is the first above the soil, so a stalk reaching row 12 is at least 7 rows
             // high, and no ear may lie lower than row 6. For six seeds the counts ask for one ear
             // and four stalk cells each on average. If there were no corn, cornLow would stay at
             // 32 and pass, but the count catches that.
             return Expect(w.Count(M::CornSeed) == 0 && w.Count(M::Corn) >= 6 && w.Count(M::Plant) >= 24 && yMax >= 12 && cornLow >= 6,
                           Count(w, M::Corn) + ", " + Count(w, M::Plant) + ", tallest stalk row " + std::to_string(yMax) +
                               ", lowest ear row " + std::to_string(cornLow));
         }},
        {"corn seed on rock stays a seed", M::CornSeed, [](World& w) { SeedsOn(w, M::Rock, M::CornSeed); }, 1500,
         [](const World& w, const Trace&) {
             // All six seeds must still be there, so the row fails for a seed that vanished as
             // well as for one that sprouted.
             return Expect(w.Count(M::CornSeed) == 6 && w.Count(M::Plant) == 0 && w.Count(M::Corn) == 0, Count(w, M::CornSeed));
         }},
        {"corn painted on the ground lies there", M::Corn, [](World& w) { SeedsOn(w, M::Dirt, M::Corn); }, 600,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Corn) == 6 && w.Count(M::Plant) == 0, Count(w, M::Corn)); }},
        {"seed potato grows leaves over a new tuber", M::PotatoSeed, [](World& w) { SeedsOn(w, M::Dirt, M::PotatoSeed); }, 1500,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Potato) >= 3 && w.Count(M::Plant) >= 3, Count(w, M::Potato) + ", " + Count(w, M::Plant)); }},
        {"mushroom spore grows a capped mushroom from mycelium", M::MushroomSpore, [](World& w) { SeedsOn(w, M::Dirt, M::MushroomSpore); }, 2000,
         [](const World& w, const Trace&) {
             // Half of the six spores is enough. Asking for stalk, cap and mycelium together makes
             // sure that the whole mushroom has formed and not just its first stage.
             return Expect(w.Count(M::MushroomStalk) >= 3 && w.Count(M::MushroomCap) >= 3 && w.Count(M::Mycelium) >= 3,
                           Count(w, M::MushroomStalk) + ", " + Count(w, M::MushroomCap) + ", " + Count(w, M::Mycelium));
         }},
        {"bamboo shoot climbs leaving culm", M::BambooPlant, [](World& w) { SeedsOn(w, M::Dirt, M::BambooPlant, 3); }, 3000,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Bamboo) >= 9, Count(w, M::Bamboo)); }},
        {"mixed seeds all become seed kinds", M::Seeds, [](World& w) { SeedsOn(w, M::Dirt, M::Seeds); }, 2,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Seeds) == 0, Count(w, M::Seeds)); }},
        {"a plant grows into the water poured on it", M::Plant,
         [](World& w) { w.Box(2); w.Fill(M::Plant, 1, 2, W - 1, 4); w.Fill(M::Water, 1, 4, W - 1, 8); }, 1500,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Plant) > t.startCount + 20, Count(w, M::Plant)); }},
        {"a vine hanging from a ceiling grows down", M::Vine,
         [](World& w) { w.Fill(M::Wall, 0, H - 2, W, H); w.Fill(M::Vine, 10, H - 3, 13, H - 2); }, 3000,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Vine) > t.startCount + 10 && t.yMin < H - 8, Count(w, M::Vine)); }},
        {"a vine touching a ceiling creeps along it", M::Vine,
         [](World& w) { w.Fill(M::Wall, 0, H - 2, W, H); w.Fill(M::Vine, 18, H - 5, 21, H - 2); }, 2000,
         [](const World& w, const Trace&) {
             // The ceiling starts at row 30, so H - 3 = 29 is the row that touches it. The vine
             // covers 3 columns there at the start, and 15 means at least 12 more.
             int along = 0;
             for (int x = 0; x < W; ++x) along += w.Is(x, H - 3, M::Vine) ? 1 : 0;
             return Expect(along >= 15, "vine cells under the ceiling " + std::to_string(along));
         }},
        {"a vine painted beside a wall climbs it", M::Vine,
         [](World& w) { w.Box(2); w.Fill(M::Wall, 20, 2, 22, H); w.Fill(M::Vine, 17, 10, 20, 14); }, 2000,
         [](const World& w, const Trace&) {
             // Column 19 is the one next to the wall at columns 20 and 21. Rows are visited
             // upwards and each hit replaces the last, so the highest vine cell is what remains;
             // gaps below it do not matter. The vine starts on rows 10 to 13, so reaching row 20
             // takes 7 rows of climbing.
             int climbed = 0;
             for (int y = 0; y < H; ++y) climbed = w.Is(19, y, M::Vine) ? y : climbed;
             return Expect(climbed >= 20, "highest vine on the wall at row " + std::to_string(climbed));
         }},
        {"a vine lying in the open neither grows nor fruits", M::Vine, [](World& w) { w.Box(2); w.Fill(M::Vine, 10, 10, 16, 12); }, 2000,
         [](const World& w, const Trace& t) {
             // The count must equal the 12 painted cells exactly, so shrinking is as wrong as
             // growing.
             return Expect(w.Count(M::Vine) == t.startCount && w.Count(M::Tomato) + w.Count(M::Grape) == 0, Count(w, M::Vine));
         }},
        {"a vine dropped on a pond floats and roots down without eating it", M::Vine,
         [](World& w) { Water(w, 12); w.Fill(M::Vine, 10, 14, 14, 16); }, 3000,
         [](const World& w, const Trace& t) {
             // Each vine column may root down to the floor at most: 4 columns of 10 rows.
             return Expect(t.yMax >= 12 && w.Count(M::Water) >= 38 * 10 - 40 && w.Count(M::Vine) <= t.startCount + 40,
                           Count(w, M::Water) + ", " + Count(w, M::Vine));
         }},
        {"27 vine cells bear a bounded crop of fruit", M::Vine,
         [](World& w) { w.Box(2); w.Fill(M::Wall, 0, H - 2, W, H); w.Fill(M::Vine, 5, H - 5, 14, H - 2); }, 6000,
         [](const World& w, const Trace&) {
             // The vine touches the ceiling and can therefore grow during the 6000 steps. The
             // limit is its size at the end, not the 27 cells it began with.
             const int fruit = w.Count(M::Tomato) + w.Count(M::Grape);
             return Expect(fruit <= w.Count(M::Vine), "fruit " + std::to_string(fruit) + ", " + Count(w, M::Vine));
         }},
        // Creatures in their medium.
        {"fish swim about a tank and stay in the water", M::Fish,
         [](World& w) { Water(w, 20); for (int i = 0; i < 5; ++i) w.Put(5 + 7 * i, 10, M::Fish); }, 1500,
         [](const World& w, const Trace& t) {
             // Water fills rows 2 to 19, so the limit of yMax below 21 allows a fish one row above
             // the surface at most, at any time in the run. The changed position set shows that
             // they swam, and the count of 5 that none died.
             return Expect(w.Count(M::Fish) == 5 && w.Positions(M::Fish) != t.startPositions && t.yMax < 21 && t.xMax - t.xMin > 20,
                           Count(w, M::Fish) + " highest row " + std::to_string(t.yMax));
         }},
        {"fish stranded on sand die", M::Fish,
         [](World& w) { w.Box(2); w.Fill(M::Sand, 1, 2, W - 1, 4); for (int i = 0; i < 5; ++i) w.Put(5 + 7 * i, 6, M::Fish); }, 3000,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Fish) == 0 && w.Count(M::Meat) == 5, Count(w, M::Fish) + ", " + Count(w, M::Meat)); }},
        {"a tadpole painted in mid-air falls", M::Tadpole, [](World& w) { w.Box(2); w.Put(20, 25, M::Tadpole); }, 60,
         [](const World&, const Trace& t) { return Expect(t.yMin <= 3, "lowest row " + std::to_string(t.yMin)); }},
        {"tadpoles swim and grow into frogs", M::Tadpole,
         [](World& w) { Water(w, 20); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 10, M::Tadpole); }, 800,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Frog) == 4 && t.xMax - t.xMin > 20, Count(w, M::Frog)); }},
        {"frogs hop along the ground", M::Frog, [](World& w) { w.Box(2); w.Put(20, 3, M::Frog); }, 600,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Frog) == 1 && t.xMax - t.xMin >= 6 && t.yMax >= 3, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"frogs swim in water", M::Frog, [](World& w) { Water(w, 20); w.Put(20, 10, M::Frog); }, 600,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Frog) == 1 && t.xMax - t.xMin >= 4 && t.yMax - t.yMin >= 2, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"worms burrow through dirt and stay in it", M::Worm,
         [](World& w) { w.Box(2); w.Fill(M::Dirt, 1, 2, W - 1, 20); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 10, M::Worm); }, 1500,
         [](const World& w, const Trace& t) {
             // All worms start on row 10, so a range of 4 rows can only come from burrowing. Dirt
             // reaches up to row 19, and the limit on yMax keeps them from climbing out by more
             // than one row.
             return Expect(w.Count(M::Worm) == 4 && w.Positions(M::Worm) != t.startPositions && t.yMax < 21 && t.yMax - t.yMin >= 4,
                           "rows " + std::to_string(t.yMin) + ".." + std::to_string(t.yMax));
         }},
        {"termites eat through wood leaving sawdust", M::Termite,
         [](World& w) { w.Box(2); w.Fill(M::Wood, 1, 2, W - 1, 8); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 8, M::Termite); }, 1000,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Sawdust) >= 4 && w.Count(M::Wood) < 38 * 6, Count(w, M::Sawdust)); }},
        {"rats run along the floor", M::Rat, [](World& w) { w.Box(2); w.Put(20, 2, M::Rat); }, 300,
         [](const World&, const Trace& t) { return Expect(t.xMax - t.xMin >= 15, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"slugs creep", M::Slug, [](World& w) { w.Box(2); w.Put(20, 2, M::Slug); }, 600,
         [](const World&, const Trace& t) { return Expect(t.xMax - t.xMin >= 3 && t.xMax - t.xMin <= 30, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"snails creep", M::Snail, [](World& w) { w.Box(2); w.Put(20, 2, M::Snail); }, 600,
         [](const World&, const Trace& t) { return Expect(t.xMax - t.xMin >= 2 && t.xMax - t.xMin <= 25, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"salt kills a slug", M::Slug, [](World& w) { w.Box(2); w.Put(20, 2, M::Slug); w.Fill(M::Salt, 18, 3, 23, 5); }, 300,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Slug) == 0 && w.Count(M::Slime) >= 1, Count(w, M::Slug)); }},
        {"fleas jump", M::Flea, [](World& w) { w.Box(2); w.Put(20, 2, M::Flea); }, 300,
         [](const World&, const Trace& t) { return Expect(t.yMax >= 5, "highest row " + std::to_string(t.yMax)); }},
        {"stink bugs crawl and give off stench", M::StinkBug, [](World& w) { w.Box(2); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 2, M::StinkBug); }, 600,
         [](const World&, const Trace& t) { return Expect(t.alsoMaxCount >= 1 && t.xMax - t.xMin > 24, "stench " + std::to_string(t.alsoMaxCount)); },
         M::Stench},
        {"a homunculus walks", M::Homunculus, [](World& w) { w.Box(2); w.Put(20, 2, M::Homunculus); }, 400,
         [](const World&, const Trace& t) { return Expect(t.xMax - t.xMin >= 8, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"cells drift in water", M::Cell, [](World& w) { Water(w, 20); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 15, M::Cell); }, 500,
         [](const World& w, const Trace& t) { return Expect(w.Count(M::Cell) == 4 && t.xMax - t.xMin > 24, "range " + std::to_string(t.xMax - t.xMin)); }},
        {"cells multiply in sugar water", M::Cell,
         [](World& w) { w.Box(2); w.Fill(M::SugarWater, 1, 2, W - 1, 12); for (int i = 0; i < 4; ++i) w.Put(6 + 8 * i, 8, M::Cell); }, 800,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Cell) > 8, Count(w, M::Cell)); }},
        {"cancer spreads through cells", M::Cancer,
         [](World& w) { w.Box(2); w.Fill(M::Cell, 1, 2, W - 1, 8); w.Put(20, 8, M::Cancer); }, 1500,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Cancer) >= 10, Count(w, M::Cancer)); }},
        {"a virus infects cells", M::Virus,
         [](World& w) { w.Box(2); w.Fill(M::Cell, 1, 2, W - 1, 8); w.Put(20, 8, M::Virus); }, 800,
         [](const World& w, const Trace&) { return Expect(w.Count(M::Virus) >= 10, Count(w, M::Virus)); }},
        {"animals cook on lava", M::Rat,
         [](World& w) {
             w.Box(2);
             w.Fill(M::Magma, 1, 2, W - 1, 4);
             // The nine animals stand directly on two rows of magma, in columns 3, 7 and so on up
             // to 35. The loop count has to match the length of this list, and the check below
             // names the same nine materials.
             const M animals[] = {M::Rat, M::Frog, M::Snail, M::Slug, M::Worm, M::Termite, M::Flea, M::StinkBug, M::Homunculus};
             for (int i = 0; i < 9; ++i) w.Put(3 + 4 * i, 4, animals[i]);
         }, 200,
         [](const World& w, const Trace&) {
             // Uses the plain count, so an animal must have turned into something else; a cell
             // that keeps its material fails even if it is marked dead.
             int alive = 0;
             for (M id : {M::Rat, M::Frog, M::Snail, M::Slug, M::Worm, M::Termite, M::Flea, M::StinkBug, M::Homunculus}) alive += w.Count(id);
             return Expect(alive == 0, "alive " + std::to_string(alive));
         }},
        // People.
        {"a person stands and lives on a calm floor", M::Body, [](World& w) { w.Box(2); Person(w, 20, 2); }, 600,
         [](const World& w, const Trace&) { return Expect(w.Alive(M::Body) == 1 && w.Alive(M::Head) == 1, "alive " + std::to_string(AlivePeople(w))); }},
        {"people die in fire", M::Body,
         [](World& w) {
             // Three people on a floor of burners, flames rising all around them.
             w.Box(2);
             // Burners replace the lowest free row, so the people start on row 3, directly on top
             // of them, in columns 10, 18 and 26.
             w.Fill(M::Burner, 1, 2, W - 1, 3);
             for (int i = 0; i < 3; ++i) Person(w, 10 + 8 * i, 3);
         }, 600,
         [](const World& w, const Trace&) { return Expect(AlivePeople(w) == 0, "alive " + std::to_string(AlivePeople(w))); }},
        {"people die in lava", M::Body,
         [](World& w) { w.Box(2); w.Fill(M::Magma, 1, 2, W - 1, 6); for (int i = 0; i < 3; ++i) Person(w, 10 + 8 * i, 12); }, 300,
         [](const World& w, const Trace&) { return Expect(AlivePeople(w) == 0, "alive " + std::to_string(AlivePeople(w))); }},
        {"people die in acid", M::Body,
         [](World& w) { w.Box(2); for (int i = 0; i < 3; ++i) Person(w, 10 + 8 * i, 2); w.Fill(M::Acid, 1, 8, W - 1, 14); }, 800,
         [](const World& w, const Trace&) { return Expect(AlivePeople(w) == 0, "alive " + std::to_string(AlivePeople(w))); }},
    };
    return cases;
}

// Plays the cases one after another in a single test. The checks are EXPECT, so a failing case
// does not stop those after it, and the scoped trace adds the case name to failures reported along
// the way.
TEST(ShippedLifeBehaviourTest, EveryRowHolds) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so nothing is carried over from the one before.
        World w;
        c.setUp(w);
        Trace t;
        t.watched = c.watched;
        t.also = c.also;
        // Count and positions are taken after setUp but before the first step. Taken later, they
        // would already include movement or growth, and the cases that compare against them would
        // lose their baseline.
        t.startCount = w.Count(c.watched);
        t.startPositions = w.Positions(c.watched);
        for (int step = 0; step < c.steps; ++step) {
            // Seeds depend on the step number alone, so every run repeats exactly. Step 0 uses 17
            // and 1017, step 1 uses 7936 and 8936. The two passes never share a seed, because
            // their offset of 1000 is not a multiple of 7919.
            w.FullStep(static_cast<uint32_t>(step) * 7919u + 17u);
            // Runs after each step, so a jump that lasts a few steps still shows in yMax although
            // the creature is back on the floor at the end.
            w.Extent(c.watched, t.xMin, t.xMax, t.yMin, t.yMax);
            // The peak is kept rather than the final number, since a gas such as stench may be
            // gone again when the run ends. Empty means that the case watches no second material.
            if (c.also != M::Empty) t.alsoMaxCount = std::max(t.alsoMaxCount, w.Count(c.also));
        }
        EXPECT_EQ(c.check(w, t), "") << c.name;
        // Checked for every case in addition to its own condition, so a case that gives the right
        // result but leaves cells without a material still fails.
        EXPECT_EQ(w.Ghosts(), 0) << c.name << ": occupied cells of material 0 left";
    }
}

}  // namespace
}  // namespace Tessark::Simulator
