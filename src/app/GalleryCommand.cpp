// `tessark gallery`: one picture of every material, each in a small world of its own, painted
// as a heap (or a block for solids), stepped a few times and labelled with its name, so a
// person can review the whole table at a glance.
#include <SDL2/SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "engine/graphics/Png.h"
#include "engine/jobs/JobSystem.h"
#include "sim/MaterialLoader.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::App {
namespace {

using namespace Tessark::Simulator;

// Paint's coordinates assume this side; a smaller world would put the heap outside the buffer.
constexpr int kWorld = 16;       // cells per tile side
constexpr int kScale = 4;        // screen pixels per cell
constexpr int kLabel = 14;       // label strip height
constexpr int kColumns = 24;
constexpr int kTileW = kWorld * kScale;
// The label strip lies below the world: 16 * 4 + 14 = 78 pixels high, against a width of 64.
constexpr int kTileH = kWorld * kScale + kLabel;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Options {
    std::string out;
    std::string content = TESSARK_CONTENT_DIR;
    int steps = 30;
};

// Writes straight into the world's cells, so it must run after BuildSimulation. The end
// coordinates are exclusive: a solid fills 8 x 8 cells resting on row 0, anything else 6 x 6 cells
// from row 7 up, with space below to fall or flow.
void Paint(PixelWorldSimulator& sim, const PixelFactory& factory, int id, SimRandom& rnd) {
    const PixelMaterial& m = factory.Material(id);
    auto buffer = sim.PixelBuffer();
    // Solids stand as a block on the floor; everything else starts as a heap up high.
    const bool solid = m.state == PixelState::Solid;
    const int x0 = solid ? 4 : 5, x1 = solid ? 12 : 11, y0 = solid ? 0 : 7, y1 = solid ? 8 : 13;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Pixel p = factory.CreatePixel(x, y, id, rnd);
            // Set before the cell is stored, because the buffer receives a copy of this pixel.
            p.ScheduleSimulation();
            buffer[static_cast<size_t>(x + y * kWorld)] = p;
        }
}

// Copies one world into its tile, each cell as a 4 x 4 block. Cell row 0 is the floor and lands on
// picture rows 60 to 63 of the tile, just above the label.
void Blit(Engine::PngImage& image, int tileX, int tileY, std::span<const Color32> texture) {
    for (int cy = 0; cy < kWorld; ++cy)
        for (int cx = 0; cx < kWorld; ++cx) {
            const Color32 c = texture[static_cast<size_t>(cx + cy * kWorld)];
            // Dark backdrop where the cell is empty or transparent.
            const float a = c.a / 255.0f;
            // Alpha 0 gives the backdrop 24, 24, 30 and alpha 255 the cell's own colour, so the
            // written picture can be opaque throughout.
            const uint8_t rgb[3] = {static_cast<uint8_t>(c.r * a + 24 * (1 - a)), static_cast<uint8_t>(c.g * a + 24 * (1 - a)),
                                    static_cast<uint8_t>(c.b * a + 30 * (1 - a))};
            for (int sy = 0; sy < kScale; ++sy)
                for (int sx = 0; sx < kScale; ++sx) {
                    // Texture rows run from the bottom, picture rows from the top.
                    const int px = tileX + cx * kScale + sx;
                    const int py = tileY + (kWorld - 1 - cy) * kScale + sy;
                    uint8_t* o = &image.rgba[static_cast<size_t>((px + py * image.width) * 4)];
                    o[0] = rgb[0]; o[1] = rgb[1]; o[2] = rgb[2]; o[3] = 255;
                }
        }
}

// A label is optional: a missing font or a failed render leaves the strip blank and the gallery
// goes on. Long names are cut at 62 pixels, which keeps them out of the next tile.
void Label(Engine::PngImage& image, TTF_Font* font, int tileX, int tileY, const std::string& text) {
    if (!font) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{230, 230, 230, 255});
    if (!s) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    // The converted copy is independent, so the first surface can go at once, before the check
    // that may return.
    SDL_FreeSurface(s);
    if (!rgba) return;
    const int y0 = tileY + kWorld * kScale;
    for (int y = 0; y < rgba->h && y < kLabel; ++y)
        for (int x = 0; x < rgba->w && x < kTileW - 2; ++x) {
            const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            uint8_t* o = &image.rgba[static_cast<size_t>((tileX + 1 + x + (y0 + y) * image.width) * 4)];
            const float a = src[3] / 255.0f;
            // Blends over what the tile already holds; its alpha stays 255.
            for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(src[k] * a + o[k] * (1 - a));
        }
    SDL_FreeSurface(rgba);
}

int Run(const Options& o) {
    auto factory = LoadPixelFactory(o.content, kWorld, kWorld);
    if (!factory) {
        std::fprintf(stderr, "error: %s\n", factory.error().c_str());
        return 1;
    }
    const int count = factory->TotalElement();
    // Rounds up so that a partly filled last row gets its space: 533 materials give 556 / 24 = 23
    // rows.
    const int rows = (count + kColumns - 1) / kColumns;
    Engine::PngImage image;
    image.width = kColumns * kTileW;
    image.height = rows * kTileH;
    image.rgba.resize(static_cast<size_t>(image.width * image.height * 4));
    // Opaque dark grey everywhere first, so label strips and unused tiles of the last row are not
    // transparent.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 12;
        image.rgba[i + 3] = 255;
    }

    // Remembered separately from the font, because the library must be shut down even when it
    // started but the font file did not open.
    const bool ttf = TTF_Init() == 0;
    TTF_Font* font = ttf ? TTF_OpenFont(kFont, 9) : nullptr;
    if (!font) std::fprintf(stderr, "warning: no font (%s); tiles are unlabelled\n", kFont);

    // Building 533 small worlds would otherwise log each one.
    spdlog::set_level(spdlog::level::warn);
    // No worker threads: worlds of 16 x 16 cells are too small to gain from sharing. It is
    // declared outside the loop because each simulator keeps a pointer to it.
    Engine::Jobs::JobSystem sequential(0);
    // Each material gets a fresh world, so nothing carries over from its neighbour. The order
    // matters: set up, build, paint, step, and only then refresh the texture that Blit reads.
    for (int id = 0; id < count; ++id) {
        PixelWorldSimulator sim(&sequential);
        sim.SetUp(*factory);
        sim.BuildSimulation(kWorld, kWorld);
        // Seeded by id, so a material's grains do not depend on the run or on how many others were
        // drawn before it.
        SimRandom rnd = SimRandom::CreateFromIndex(static_cast<uint32_t>(id));
        if (id != 0) Paint(sim, *factory, id, rnd);
        for (int s = 0; s < o.steps; ++s) sim.Tick();
        sim.UpdateTexture();
        // Ids fill the rows from left to right: id 50 is column 2 of row 2, at pixel 128, 156.
        const int tx = (id % kColumns) * kTileW, ty = (id / kColumns) * kTileH;
        Blit(image, tx, ty, sim.TextureData());
        Label(image, font, tx, ty, std::string(ToString(static_cast<PixelMaterialId>(id))));
    }
    // The font goes before the library that made it.
    if (font) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    if (auto w = Engine::WritePngFile(o.out, image); !w) {
        std::fprintf(stderr, "error: %s\n", w.error().c_str());
        return 1;
    }
    std::printf("%d materials drawn to %s\n", count, o.out.c_str());
    return 0;
}

}  // namespace

void AddGalleryCommand(CLI::App& app) {
    // Shared with the callback, since parsing fills these fields after this function has returned.
    auto options = std::make_shared<Options>();
    auto* cmd = app.add_subcommand("gallery", "Draw every material into one picture");
    cmd->add_option("--out", options->out, "PNG file to write")->required();
    // Zero is allowed and shows each material exactly as painted.
    cmd->add_option("--steps", options->steps, "Steps each material takes before it is drawn")->check(CLI::Range(0, 100000));
    cmd->add_option("--content", options->content, "Content folder");
    cmd->callback([options] {
        if (int rc = Run(*options); rc != 0) throw CLI::RuntimeError(rc);
    });
}

}  // namespace Tessark::App
