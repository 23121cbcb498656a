// `tessark art`: the interface's drawn pictures, made from fonts the system ships. The
// glyphs (lock, close, settings, ...) come from the Font Awesome icon font, white on clear so
// that an image's colour tints them; the title is the game's name in a heavy face, its
// letters filled with grains of sand and outlined, as if poured into the screen.
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/graphics/Png.h"

namespace Tessark::App {
namespace {

// Default for --icon-font. The codepoints in kGlyphs belong to this font, so a replacement has to
// place its symbols at the same codes.
constexpr const char* kIconFont = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Pixel side of the square glyph pictures. Run opens the icon font at size 80, so a change here
// usually wants a matching change there.
constexpr int kGlyphSize = 96;

// Both fonts fall back to the system paths above. The output folder has no default, and
// AddArtCommand makes its option required.
struct Options {
    std::string out;
    std::string iconFont = kIconFont;
    std::string titleFont = kTitleFont;
};

struct Glyph {
    // Becomes the file name as well: "lock" is written to glyphs/lock.png.
    const char* name;
    // Sixteen bits because that is what TTF_RenderGlyph_Blended takes; a symbol above 0xffff would
    // not fit.
    uint16_t codepoint;
};

// The interface's symbols by role. Codepoints of Font Awesome 4.7.
constexpr Glyph kGlyphs[] = {
    {"lock", 0xf023},     {"close", 0xf00d},    {"settings", 0xf013}, {"pause", 0xf04c},   {"play", 0xf04b},
    {"erase", 0xf12d},    {"clear", 0xf1f8},    {"search", 0xf002},   {"help", 0xf128},    {"heat", 0xf2c9},
    {"gravity", 0xf063},  {"save", 0xf0c7},     {"load", 0xf07c},     {"home", 0xf015},    {"sound", 0xf028},
    {"music", 0xf001},    {"vibration", 0xf10b}, {"star", 0xf005},    {"star_empty", 0xf006}, {"menu", 0xf0c9},
    {"money", 0xf0d6},    {"gift", 0xf06b},     {"spin", 0xf1ce},     {"calendar", 0xf073}, {"replay", 0xf01e},
    {"next", 0xf054},     {"brush", 0xf1fc},    {"video", 0xf03d},    {"check", 0xf00c},   {"pointer", 0xf0d7},
    {"ticket", 0xf145},   {"frown", 0xf119},
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Takes ownership of the surface and frees it even when the conversion fails. A null surface gives
// null back, so callers can pass a render call straight in and test once. On a little-endian
// machine ABGR8888 lies in memory as R, G, B, A, the order in which the PNG pixels are filled.
Surface Rgba(SDL_Surface* s) {
    Surface in(s, &SDL_FreeSurface);
    if (!in) return Surface(nullptr, &SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(in.get(), SDL_PIXELFORMAT_ABGR8888, 0), &SDL_FreeSurface);
}

// Expects a surface from Rgba: four bytes a pixel with alpha last. Rows are stepped by pitch,
// which may be wider than w * 4. Anything outside the surface counts as clear, and the centring,
// the padding and the rim search all rely on that instead of checking bounds themselves.
uint8_t AlphaAt(const SDL_Surface& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return static_cast<const uint8_t*>(s.pixels)[y * s.pitch + x * 4 + 3];
}

// Copies only the coverage of the rendered glyph into a square picture. The font stays owned by
// the caller, and a glyph that cannot be drawn is reported by its name.
std::expected<void, std::string> WriteGlyph(TTF_Font* font, const Glyph& glyph, const std::filesystem::path& file) {
    Surface s = Rgba(TTF_RenderGlyph_Blended(font, glyph.codepoint, SDL_Color{255, 255, 255, 255}));
    if (!s) return std::unexpected(std::string("cannot draw glyph ") + glyph.name + ": " + TTF_GetError());
    Engine::PngImage image;
    image.width = image.height = kGlyphSize;
    image.rgba.assign(static_cast<size_t>(kGlyphSize * kGlyphSize * 4), 0);
    // Centred on the square; a wide glyph is cut rather than squeezed (none is wider here).
    const int ox = (kGlyphSize - s->w) / 2, oy = (kGlyphSize - s->h) / 2;
    // The loop runs over the picture and looks back into the glyph. A glyph 60 wide gives ox = 18,
    // so columns 0 to 17 read outside it and stay clear; one 110 high gives oy = -7, so its first
    // 7 rows are skipped.
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) {
            uint8_t* o = &image.rgba[static_cast<size_t>((x + y * kGlyphSize) * 4)];
            // Clear pixels are white too, so smoothing between neighbours when the picture is
            // scaled does not pull a dark fringe into the edges.
            o[0] = o[1] = o[2] = 255;
            o[3] = AlphaAt(*s, x - ox, y - oy);
        }
    return Engine::WritePngFile(file, image);
}

// The title: letters filled with sand grains (3 x 3 pixel cells of the sand palette), a
// dark rim around them and a soft drop shadow, so it reads over any world.
std::expected<void, std::string> WriteTitle(TTF_Font* font, const std::string& text, const std::filesystem::path& file) {
    Surface s = Rgba(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s) return std::unexpected(std::string("cannot draw the title: ") + TTF_GetError());
    // The padding has to hold what spills past the letters: the rim reaches 5 pixels out and the
    // shadow 7 + 2 = 9 down, both within 12. Raise pad along with either of them or the effect is
    // cut at the border.
    constexpr int pad = 12, rim = 5, shadow = 7, grain = 3;
    Engine::PngImage image;
    image.width = s->w + 2 * pad;
    image.height = s->h + 2 * pad;
    image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 0);
    const uint8_t sand[][3] = {{236, 205, 130}, {224, 186, 108}, {246, 218, 150}, {214, 172, 96}, {240, 196, 118}};
    // The fixed seed gives the same grains on every run, so the picture changes only when its
    // inputs do.
    std::mt19937 rng(7);
    // One extra cell each way because the division rounds down: at width 100, 100 / 3 is 33, yet x
    // = 99 falls in cell 33 and needs a 34th column. The lookup below must use the same row
    // length.
    std::vector<int> grains(static_cast<size_t>((image.width / grain + 1) * (image.height / grain + 1)));
    for (auto& g : grains) g = static_cast<int>(rng() % std::size(sand));
    auto glyphAlpha = [&](int x, int y) { return AlphaAt(*s, x - pad, y - pad); };
    // The strongest coverage within r pixels, taken over a disc so that corners come out round.
    // Used with a larger radius it thickens the letters into their rim. The centre is part of the
    // disc, so the result is at least the coverage at the point itself.
    auto near = [&](int x, int y, int r) {
        int best = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r) best = std::max<int>(best, glyphAlpha(x + dx, y + dy));
        return best;
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* o = &image.rgba[static_cast<size_t>((x + y * image.width) * 4)];
            const int fill = glyphAlpha(x, y);
            const int edge = near(x, y, rim);
            // Looking up and to the left puts the shadow down and to the right: 7 pixels down and
            // 7 / 2 = 3 across. The radius of 2 makes it a little fatter than the letters.
            const int drop = near(x - shadow / 2, y - shadow, 2);
            // Shadow, then rim, then the sand over both.
            float r = 0, g = 0, b = 0, a = drop * 0.45f;
            if (edge > 0) {
                const float ea = static_cast<float>(edge);
                r = (r * a + 58 * ea * (255 - a) / 255) / std::max(1.0f, a + ea * (255 - a) / 255);
                g = (g * a + 34 * ea * (255 - a) / 255) / std::max(1.0f, a + ea * (255 - a) / 255);
                b = (b * a + 18 * ea * (255 - a) / 255) / std::max(1.0f, a + ea * (255 - a) / 255);
                // Alpha changes last because the three colour lines above still need its old
                // value.
                a = a + ea * (255 - a) / 255;
            }
            if (fill > 0) {
                // All pixels of a 3 x 3 cell share one index: x = 10, y = 7 fall in column 3, row
                // 2.
                const auto& c = sand[grains[static_cast<size_t>(x / grain + (y / grain) * (image.width / grain + 1))]];
                // A lighter top and darker foot, as light falls on a heap.
                const float shade = 1.08f - 0.22f * static_cast<float>(y - pad) / std::max(1, s->h);
                const float f = fill / 255.0f;
                // The shade runs from 1.08 at the top of the letters to about 0.86 at the foot, so
                // bright channels can pass 255 (246 * 1.08 is about 266) and are capped before the
                // blend.
                r = r * (1 - f) + std::min(255.0f, c[0] * shade) * f;
                g = g * (1 - f) + std::min(255.0f, c[1] * shade) * f;
                b = b * (1 - f) + std::min(255.0f, c[2] * shade) * f;
                a = a + (255 - a) * f;
            }
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(std::min(255.0f, a));
        }
    return Engine::WritePngFile(file, image);
}

int Run(const Options& o) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "error: cannot start the font renderer: %s\n", TTF_GetError());
        return 1;
    }
    // Declared before the fonts, so it is destroyed after them: both are closed while the font
    // library is still running, on the early returns as well.
    struct Quit {
        ~Quit() { TTF_Quit(); }
    } quit;
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> icons(TTF_OpenFont(o.iconFont.c_str(), 80), &TTF_CloseFont);
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> title(TTF_OpenFont(o.titleFont.c_str(), 120), &TTF_CloseFont);
    if (!icons || !title) {
        std::fprintf(stderr, "error: cannot open %s: %s\n", (!icons ? o.iconFont : o.titleFont).c_str(), TTF_GetError());
        return 1;
    }
    // Creating this folder also creates the output folder above it, where Title.png goes. A folder
    // that already exists is no error.
    const std::filesystem::path glyphs = std::filesystem::path(o.out) / "glyphs";
    std::error_code ec;
    std::filesystem::create_directories(glyphs, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", glyphs.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The first failure ends the run with 1; pictures written before it stay on disk.
    for (const Glyph& g : kGlyphs)
        if (auto w = WriteGlyph(icons.get(), g, glyphs / (std::string(g.name) + ".png")); !w) {
            std::fprintf(stderr, "error: %s\n", w.error().c_str());
            return 1;
        }
    if (auto w = WriteTitle(title.get(), "tessark", std::filesystem::path(o.out) / "Title.png"); !w) {
        std::fprintf(stderr, "error: %s\n", w.error().c_str());
        return 1;
    }
    std::printf("%zu glyphs and the title written to %s\n", std::size(kGlyphs), o.out.c_str());
    return 0;
}

}  // namespace

void AddArtCommand(CLI::App& app) {
    // The options bind to these fields and are filled during parsing, after this function has
    // returned. The callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<Options>();
    auto* cmd = app.add_subcommand("art", "Draw the interface's glyphs and title from the system's fonts");
    cmd->add_option("--out", options->out, "Folder to write glyphs/<name>.png and Title.png into")->required();
    cmd->add_option("--icon-font", options->iconFont, "Icon font file");
    cmd->add_option("--title-font", options->titleFont, "Font file of the title");
    cmd->callback([options] {
        // The exit code travels out of the parser as an exception; success simply returns.
        if (int rc = Run(*options); rc != 0) throw CLI::RuntimeError(rc);
    });
}

}  // namespace Tessark::App
