// `tessark icons`: the palette's icons, made from the materials themselves. Each item's
// material runs in a small world of its own, staged as a player would meet it (a heap of a
// powder, a pool of a liquid, a puff of a gas, a flame on a log, a plant on soil, a spout
// pouring), and the world's picture is framed on its category's backdrop.
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/graphics/Png.h"
#include "engine/jobs/JobSystem.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::App {
namespace {

using namespace Tessark::Simulator;

// The coordinates in StageItem are literals laid out for 32 cells a side, so changing this means
// revisiting them.
constexpr int kWorld = 32;                        // cells per side
constexpr int kScale = 2;                         // icon pixels per cell
constexpr int kFrame = 4;                         // frame width in icon pixels
constexpr int kSize = kWorld * kScale + 2 * kFrame;  // 72

struct Options {
    std::string out;
    std::string content = TESSARK_CONTENT_DIR;
};

struct Rgb {
    int r, g, b;
};

// Backdrop of each palette category, so a page reads as one set.
Rgb Backdrop(const std::string& category) {
    static const std::map<std::string, Rgb> colours = {
        {"Destruction", {70, 28, 30}}, {"Ground", {62, 48, 34}}, {"Liquids", {26, 42, 72}},
        {"Gasses", {30, 56, 62}},      {"Solid", {48, 48, 56}},  {"Nature", {30, 58, 34}},
        {"Food", {68, 44, 30}},        {"Machine", {40, 44, 60}}, {"Other", {56, 36, 66}},
    };
    // Names match exactly; a category outside the table gets a neutral grey instead of failing.
    auto it = colours.find(category);
    return it != colours.end() ? it->second : Rgb{40, 40, 48};
}

// Creatures and plants of the water are staged in it.
bool LivesInWater(std::string_view name) {
    static const std::set<std::string_view> aquatic = {"Fish", "Tadpole", "Kelp", "Algae", "Frog", "Coral", "Jellyfish"};
    return aquatic.contains(name);
}

class Stage {
public:
    // Holds the factory by reference and the job system by pointer, so both must outlive the
    // stage. The seed fixes the random sequence that Put hands to the factory.
    Stage(const PixelFactory& factory, Engine::Jobs::JobSystem& jobs, uint32_t seed)
        : _factory(factory), _sim(&jobs), _rnd(SimRandom::CreateFromIndex(seed)) {
        _sim.SetUp(factory);
        _sim.BuildSimulation(kWorld, kWorld);
    }

    // The upper bounds are exclusive and the rectangle is clipped to the world: 14, 24 to 18, 28
    // covers 4 by 4 cells. A later fill replaces what an earlier one placed, which StageItem
    // relies on.
    void Fill(int x0, int y0, int x1, int y1, int id, int spout = -1) {
        for (int y = std::max(y0, 0); y < std::min(y1, kWorld); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kWorld); ++x) Put(x, y, id, spout);
    }
    // Both ends are inclusive here, unlike Fill: radius 4 around x 16 spans columns 12 to 20, nine
    // cells.
    void Disk(int cx, int cy, int radius, int id) {
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= 0 && y >= 0 && x < kWorld &&
                    y < kWorld)
                    Put(x, y, id, -1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) _sim.Tick();
    }
    // The texture is refreshed first, since ticks and placed cells are not read from it directly.
    // The span owns nothing, so the stage has to stay alive while the picture is in use.
    std::span<const Color32> Picture() {
        _sim.UpdateTexture();
        return _sim.TextureData();
    }

private:
    // Expects coordinates inside the world; Fill and Disk do the clipping. Border cells are left
    // as they are, so callers may fill from row 0 or column 0 without breaking the edge.
    void Put(int x, int y, int id, int spout) {
        auto buffer = _sim.PixelBuffer();
        Pixel& cell = buffer[static_cast<size_t>(x + y * kWorld)];
        if (cell.isBorder) return;
        Pixel p = _factory.CreatePixel(x, y, id, _rnd);
        if (spout >= 0) p.spoutElement = static_cast<int16_t>(spout);
        // Scheduled on the local copy before it is stored, so the cell in the buffer carries the
        // request and takes part in the next tick.
        p.ScheduleSimulation();
        cell = p;
    }

    const PixelFactory& _factory;
    PixelWorldSimulator _sim;
    SimRandom _rnd;
};

int IdOf(PixelMaterialId id) { return static_cast<int>(id); }

// Builds the item's little scene and runs it; the result is the world's picture.
std::span<const Color32> StageItem(Stage& s, const PixelFactory& factory, int id, int spawn, std::string_view name,
                                   const std::string& category) {
    const PixelMaterial& m = factory.Material(id);
    const bool weapon = category == "Destruction";
    // The special cases are tested before the switch on state and the first match wins, so a spout
    // or a flame is staged as such whatever its category. The spawn id matters only here; other
    // items pass -1.
    if (id == IdOf(PixelMaterialId::Spout)) {
        s.Fill(14, 24, 18, 28, id, spawn);
        s.Steps(45);
        return s.Picture();
    }
    if (m.isNatureBurn && m.state != PixelState::Solid) {
        // A flame needs something to burn.
        s.Fill(8, 0, 24, 5, IdOf(PixelMaterialId::Wood));
        // The disc's lowest row is 8 - 4 = 4, the top row of the wood, where it replaces the
        // single cell at x 16. The rest of it sits directly above the log, so flame and fuel touch
        // from the first tick.
        s.Disk(16, 8, 4, id);
        s.Steps(10);
        return s.Picture();
    }
    if (category == "Nature") {
        if (LivesInWater(name)) {
            s.Fill(0, 0, kWorld, 2, IdOf(PixelMaterialId::Sand));
            s.Fill(0, 2, kWorld, 20, IdOf(PixelMaterialId::Water));
            // Placed after the water and inside it, replacing rows 4 to 7 of a pool that spans
            // rows 2 to 19.
            s.Fill(12, 4, 20, 8, id);
            s.Steps(40);
            return s.Picture();
        }
        // Soil, a little water in it, and the living thing on top, given time to grow.
        s.Fill(0, 0, kWorld, 6, IdOf(PixelMaterialId::Dirt));
        s.Fill(0, 6, kWorld, 7, IdOf(PixelMaterialId::Water));
        // A solid is set directly on the water row, at row 7. Anything else starts at row 10,
        // leaving rows 7 to 9 empty beneath it.
        if (m.state == PixelState::Solid) s.Fill(12, 7, 20, 15, id);
        else s.Fill(11, 10, 21, 16, id);
        s.Steps(160);
        return s.Picture();
    }
    switch (m.state) {
        case PixelState::Solid:
            s.Fill(6, 0, 26, 18, id);
            // Items of the Destruction category get no ticks in any of these cases, so they are
            // pictured exactly as placed, before the simulation can change them.
            s.Steps(weapon ? 0 : 4);
            break;
        case PixelState::Powder:
            // A weapon powder is laid on the floor as a finished block because it will not be
            // ticked. Other powders start at row 12 and get 90 ticks to fall and heap up.
            if (weapon) {
                s.Fill(7, 0, 25, 14, id);
            } else {
                s.Fill(10, 12, 22, 28, id);
                s.Steps(90);
            }
            break;
        case PixelState::Liquid:
            s.Fill(1, 0, kWorld - 1, 8, id);
            // A column four cells wide standing on the pool, rows 8 to 25.
            s.Fill(14, 8, 18, 26, id);
            s.Steps(weapon ? 0 : 14);
            break;
        case PixelState::Gas:
            s.Disk(16, 14, 8, id);
            s.Steps(weapon ? 0 : 5);
            break;
        case PixelState::Effect:
            s.Disk(16, 13, 8, id);
            s.Steps(weapon ? 0 : 1);
            break;
    }
    return s.Picture();
}

// The world's picture inside a rounded frame on the category's backdrop.
Engine::PngImage Frame(std::span<const Color32> world, Rgb back) {
    Engine::PngImage image;
    image.width = image.height = kSize;
    // Starts fully transparent, so the corner pixels skipped below need no write.
    image.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 0);
    constexpr float radius = 9.0f;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            // Distance outside the rounded square, for soft corners.
            const float qx = std::max(std::abs(px + 0.5f - kSize / 2.0f) - (kSize / 2.0f - radius), 0.0f);
            const float qy = std::max(std::abs(py + 0.5f - kSize / 2.0f) - (kSize / 2.0f - radius), 0.0f);
            // Signed distance to the rounded outline, negative inside. The corner pixel 0, 0 has
            // qx = qy = 8.5, giving about 12.0 - 9 = 3.0, and is skipped. The leftmost pixel
            // halfway down has qx 8.5 and qy 0, giving -0.5, so it is fully covered.
            const float edge = std::sqrt(qx * qx + qy * qy) - radius;
            if (edge > 0.5f) continue;
            const float coverage = std::clamp(0.5f - edge, 0.0f, 1.0f);
            // On a straight side the first two pixels give -0.5 and -1.5 and the third -2.5, so
            // the rim is two pixels wide, within the four-pixel frame.
            const bool border = edge > -2.0f;
            // A gentle top-lit gradient on the backdrop, a lighter rim around it.
            const float light = 1.25f - 0.45f * static_cast<float>(py) / kSize;
            // The factor falls from 1.25 in the top row to about 0.81 in the bottom one.
            float r = back.r * light, g = back.g * light, b = back.b * light;
            if (border) r = back.r * 2.2f + 30, g = back.g * 2.2f + 30, b = back.b * 2.2f + 30;
            // Image rows run downward and world rows upward, so y is flipped: py 4 reads row 31
            // and py 67 reads row 0.
            const int cx = (px - kFrame) / kScale, cy = kWorld - 1 - (py - kFrame) / kScale;
            // The tests on px and py are needed besides those on the cell: integer division rounds
            // toward zero, so px 3 gives -1 / 2 = 0 and would otherwise draw column 0 inside the
            // frame.
            if (!border && px >= kFrame && py >= kFrame && cx >= 0 && cx < kWorld && cy >= 0 && cy < kWorld) {
                const Color32 c = world[static_cast<size_t>(cx + cy * kWorld)];
                // Blends the cell over the backdrop by its alpha, so empty cells with alpha 0
                // leave the gradient showing.
                const float a = c.a / 255.0f;
                r = c.r * a + r * (1 - a);
                g = c.g * a + g * (1 - a);
                b = c.b * a + b * (1 - a);
            }
            uint8_t* o = &image.rgba[static_cast<size_t>((px + py * kSize) * 4)];
            o[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 255.0f));
            o[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 255.0f));
            o[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 255.0f));
            o[3] = static_cast<uint8_t>(255 * coverage);
        }
    return image;
}

// The stamp picture of a weapon item (images/<name>.png), or empty.
std::string StampPicture(const std::string& content, const std::string& name) {
    const auto file = std::filesystem::path(content) / "images" / (name + ".png");
    return std::filesystem::is_regular_file(file) ? file.string() : std::string{};
}

// A picture scaled by whole steps to fit the world, standing on its floor, in the world's
// row order (row 0 at the bottom).
std::vector<Color32> Fit(const Engine::PngImage& png) {
    std::vector<Color32> world(static_cast<size_t>(kWorld * kWorld), Color32{0, 0, 0, 0});
    if (png.width <= 0 || png.height <= 0) return world;
    // Whole steps keep the pixels square and leave a margin: a 10 by 14 picture gets step min(2,
    // 2) = 2 and becomes 20 by 28. One wider or taller than 28 would give 0, so the step is held
    // at 1, and whatever passes 32 cells is cut off at the right or bottom.
    const int step = std::max(1, std::min((kWorld - 4) / png.width, (kWorld - 4) / png.height));
    const int w = std::min(png.width * step, kWorld), h = std::min(png.height * step, kWorld);
    // Centred both ways: the 20 by 28 result starts at x 6, y 2.
    const int x0 = (kWorld - w) / 2, y0 = (kWorld - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t src = (static_cast<size_t>(y / step) * png.width + x / step) * 4;
            // Source rows run from the top, so they are turned over here, and Frame's own flip
            // puts the picture upright again. With y0 at 2 the top source row lands in world row
            // 29.
            world[static_cast<size_t>(x0 + x + (kWorld - 1 - (y0 + y)) * kWorld)] = {png.rgba[src], png.rgba[src + 1],
                                                                                    png.rgba[src + 2], png.rgba[src + 3]};
        }
    return world;
}

// A missing key, a value that is not a string and an element that is not an object all give an
// empty string, so callers have one case to check.
std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// Stops with 1 at the first file that cannot be read or written, leaving icons already written in
// place. A palette item with unusable ids only earns a warning and is passed over.
int Run(const Options& o) {
    const std::filesystem::path paletteFile = std::filesystem::path(o.content) / "palette" / "Palette.json";
    std::ifstream in(paletteFile);
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // check below turns into an error message.
    nlohmann::json palette = nlohmann::json::parse(in, nullptr, false);
    if (!in || palette.is_discarded() || !palette.contains("items") || !palette["items"].is_array()) {
        std::fprintf(stderr, "error: %s is missing or not a palette\n", paletteFile.string().c_str());
        return 1;
    }
    std::map<std::string, std::string> categoryOf;
    if (palette.contains("pages") && palette["pages"].is_array())
        for (const auto& page : palette["pages"])
            if (page.is_object() && page.contains("items") && page["items"].is_array())
                for (const auto& item : page["items"])
                    if (item.is_string()) categoryOf[item.get<std::string>()] = Text(page, "category");

    auto factory = LoadPixelFactory(o.content, kWorld, kWorld);
    if (!factory) {
        std::fprintf(stderr, "error: %s\n", factory.error().c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", o.out.c_str(), ec.message().c_str());
        return 1;
    }

    spdlog::set_level(spdlog::level::warn);
    Engine::Jobs::JobSystem sequential(0);
    int written = 0;
    uint32_t seed = 0;
    for (const auto& item : palette["items"]) {
        // Counted before any check, so the seed is the item's position in the palette, starting at
        // 1. Skipping one item does not shift the seeds of those after it, but reordering the list
        // does.
        ++seed;
        const std::string name = Text(item, "name");
        auto create = ParsePixelMaterialId(Text(item, "elementCreateId"));
        if (name.empty() || !create) {
            std::fprintf(stderr, "warning: skipping palette item %u (no name or unknown material)\n", seed);
            continue;
        }
        const std::string category = categoryOf.contains(name) ? categoryOf[name] : "Other";
        const auto file = std::filesystem::path(o.out) / (name + ".png");
        // A weapon's stamp picture, where it has one, is its icon: framed like the rest.
        const std::string picture = StampPicture(o.content, name);
        if (!picture.empty()) {
            auto png = Engine::ReadPngFile(picture);
            if (!png) {
                std::fprintf(stderr, "error: %s\n", png.error().c_str());
                return 1;
            }
            if (auto w = Engine::WritePngFile(file, Frame(Fit(*png), Backdrop(category))); !w) {
                std::fprintf(stderr, "error: %s\n", w.error().c_str());
                return 1;
            }
            ++written;
            continue;
        }
        int spawn = -1;
        if (*create == PixelMaterialId::Spout) {
            // A spout needs a second material to pour; without one the item is skipped rather than
            // staged with spawn still at -1.
            auto s = ParsePixelMaterialId(Text(item, "spoutSpawnId"));
            if (!s) {
                std::fprintf(stderr, "warning: %s has no spout material\n", name.c_str());
                continue;
            }
            spawn = static_cast<int>(*s);
        }
        // A new world for each item, so nothing left by one shows in the next. It must live until
        // Frame has copied the pixels, because world is only a view.
        Stage stage(*factory, sequential, seed);
        const auto world = StageItem(stage, *factory, static_cast<int>(*create), spawn, name, category);
        const auto image = Frame(world, Backdrop(category));
        if (auto w = Engine::WritePngFile(file, image); !w) {
            std::fprintf(stderr, "error: %s\n", w.error().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d icons written to %s\n", written, o.out.c_str());
    return 0;
}

}  // namespace

void AddIconsCommand(CLI::App& app) {
    // Shared ownership keeps the options alive after this function returns: the parser writes into
    // them and the callback reads them later, during parsing.
    auto options = std::make_shared<Options>();
    auto* cmd = app.add_subcommand("icons", "Draw the palette's icons from the materials themselves");
    cmd->add_option("--out", options->out, "Folder to write one PNG per palette item into")->required();
    cmd->add_option("--content", options->content, "Content folder");
    cmd->callback([options] {
        // A failure leaves the parse as an exception carrying the exit code; success simply
        // returns.
        if (int rc = Run(*options); rc != 0) throw CLI::RuntimeError(rc);
    });
}

}  // namespace Tessark::App
