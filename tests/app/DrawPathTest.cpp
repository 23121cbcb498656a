// The backend's draw path: textures keep their orientation without a flipped copy, text
// runs are kept while drawn and dropped when unused, a texture goes up once per change,
// and a settled screen is drawn without any allocation of ours.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <random>

#include <unistd.h>

#include "FrameCompare.h"
#include "app/HeadlessScreens.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/UI.h"
#include "world/FakePixelWorld.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Every allocation of the test program, counted while a test asks for it.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The library's temporary buffers (a stable sort's) come from the nothrow forms.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace Tessark;
using namespace Tessark::Engine;
using Tessark::Testing::Differing;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Sdl::SdlPlatform> Platform(int w, int h) { return Tessark::Testing::HeadlessPlatform(w, h); }

// The reference: every command drawn by SDL itself, none left out or blended by our code.
auto PlainPlatform(int w, int h) {
    Sdl::SdlPlatform::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.drawEveryCommand = true;
    return Sdl::SdlPlatform::Create(o);
}

// Corners of a 2 x 2 texture: red bottom left, green bottom right, blue top left, white top right.
std::shared_ptr<Texture2D> Corners() {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->SetPixel(0, 0, {255, 0, 0, 255});
    t->SetPixel(1, 0, {0, 255, 0, 255});
    t->SetPixel(0, 1, {0, 0, 255, 255});
    t->SetPixel(1, 1, {255, 255, 255, 255});
    t->Apply();
    return t;
}

Color32 At(const PngImage& img, int x, int yFromTop) {
    size_t i = (static_cast<size_t>(yFromTop) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

UI::DrawCommand Quad(std::shared_ptr<Texture2D> t, Rect uv) {
    UI::DrawCommand c;
    c.kind = UI::DrawCommand::Kind::Quad;
    c.rect = {0, 0, 100, 100};
    c.texture = std::move(t);
    c.uv = uv;
    return c;
}

TEST(DrawPath, AQuadShowsItsTextureUprightAndItsUvPart) {
    auto platform = Platform(100, 100);
    ASSERT_TRUE(platform);
    auto t = Corners();
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    struct Case {
        Rect uv;
        Color32 topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, blue, white, red, green},
        {{0, 0.5f, 1, 0.5f}, blue, white, blue, white},  // the upper row only
        {{0, 0, 1, 0.5f}, red, green, red, green},       // the lower row only
        {{0.5f, 0, 0.5f, 1}, white, white, green, green},
    };
    for (const auto& c : cases) {
        UI::DrawList list;
        list.push_back(Quad(t, c.uv));
        platform->Render(list);
        auto img = platform->ReadPixels();
        ASSERT_TRUE(img);
        EXPECT_EQ(At(*img, 10, 10), c.topLeft);
        EXPECT_EQ(At(*img, 90, 10), c.topRight);
        EXPECT_EQ(At(*img, 10, 90), c.bottomLeft);
        EXPECT_EQ(At(*img, 90, 90), c.bottomRight);
    }
}

UI::DrawCommand Triangles(std::initializer_list<Vector2> points, Color color) {
    UI::DrawCommand tri;
    tri.kind = UI::DrawCommand::Kind::Triangles;
    tri.color = color;
    for (Vector2 p : points) tri.vertices.push_back({p, {}});
    return tri;
}

TEST(DrawPath, TriangleListsDrawOnlyTheirOwnVerticesFrameAfterFrame) {
    auto platform = Platform(100, 100);
    ASSERT_TRUE(platform);
    UI::DrawCommand black;
    black.kind = UI::DrawCommand::Kind::Clear;
    black.color = Color::Black();
    const Color32 clear{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // The left half as two triangles, then only the lower right quarter as one.
    UI::DrawList left;
    left.push_back(black);
    left.push_back(Triangles({{0, 0}, {50, 0}, {50, 100}, {0, 0}, {50, 100}, {0, 100}}, {1, 0, 0, 1}));
    UI::DrawList corner;
    corner.push_back(black);
    corner.push_back(Triangles({{50, 0}, {100, 0}, {100, 50}}, {0, 0, 1, 1}));
    platform->Render(left);
    auto a = platform->ReadPixels();
    ASSERT_TRUE(a);
    EXPECT_EQ(At(*a, 20, 20), red);
    EXPECT_EQ(At(*a, 20, 80), red);
    EXPECT_EQ(At(*a, 80, 80), clear);
    platform->Render(corner);
    auto b = platform->ReadPixels();
    ASSERT_TRUE(b);
    EXPECT_EQ(At(*b, 95, 95), blue);
    EXPECT_EQ(At(*b, 20, 80), clear) << "vertices of the last frame were drawn again";
    EXPECT_EQ(At(*b, 80, 20), clear);
}

TEST(DrawPath, ATextureGoesUpOncePerChangeHoweverOftenItIsDrawn) {
    auto platform = Platform(100, 100);
    ASSERT_TRUE(platform);
    auto t = Corners();
    UI::DrawList list;
    list.push_back(Quad(t, {0, 0, 1, 1}));
    list.push_back(Quad(t, {0, 0, 1, 1}));
    size_t before = platform->texturesUploaded();
    platform->Render(list);
    EXPECT_EQ(platform->texturesUploaded(), before + 1);
    platform->Render(list);
    EXPECT_EQ(platform->texturesUploaded(), before + 1) << "unchanged pixels went up again";
    t->SetPixel(0, 0, {1, 2, 3, 255});
    t->Apply();
    platform->Render(list);
    EXPECT_EQ(platform->texturesUploaded(), before + 2);
    auto img = platform->ReadPixels();
    ASSERT_TRUE(img);
    EXPECT_EQ(At(*img, 10, 90), (Color32{1, 2, 3, 255}));
}

TEST(DrawPath, TextRunsAreKeptWhileDrawnAndDroppedOnceUnused) {
    auto platform = Platform(200, 100);
    ASSERT_TRUE(platform);
    UI::DrawCommand text;
    text.kind = UI::DrawCommand::Kind::Text;
    text.rect = {0, 0, 200, 100};
    text.fontSize = 18;
    text.lines = {"Настройки", "Cài đặt", "Paramètres"};
    UI::DrawList list;
    list.push_back(text);
    UI::DrawList empty;
    for (int i = 0; i < 100; ++i) platform->Render(list);
    EXPECT_EQ(platform->cachedTextRuns(), 3u);
    text.color = {1, 0, 0, 1};  // another colour is the same run, tinted
    list[0] = text;
    platform->Render(list);
    EXPECT_EQ(platform->cachedTextRuns(), 3u);
    for (int i = 0; i < 400; ++i) platform->Render(empty);
    EXPECT_EQ(platform->cachedTextRuns(), 0u);
}

// A game screen on one core, with a data folder of its own for this test.
static App::PlayOptions ScreenOptions(uint64_t seed, const std::string& name) {
    App::PlayOptions o;
    o.seed = seed;
    o.threads = 0;
    o.dataDir = (fs::temp_directory_path() / ("tessark_draw_path_" + name + "_" + std::to_string(::getpid()))).string();
    return o;
}

TEST(DrawPath, TheHomeScreenIsDrawnWithoutAllocatingOnceDrawnBefore) {
    App::PlayOptions o = ScreenOptions(3, "home");
    o.width = 270;
    o.height = 480;
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    auto& platform = (*session)->platform();
    UI::DrawList list;
    for (int i = 0; i < 3; ++i) {
        UI::BuildDrawList(list, Color::Black());
        platform.Render(list);
    }
    ASSERT_GT(list.size(), 20u);
    // Frames go on (the intro world moves); only the drawing is counted.
    long allocations = 0;
    for (int i = 0; i < 5; ++i) {
        (*session)->Frame();
        g_allocations = 0;
        g_counting = true;
        UI::BuildDrawList(list, Color::Black());
        platform.Render(list);
        g_counting = false;
        allocations += g_allocations.load();
    }
    EXPECT_EQ(allocations, 0);
    session->reset();
    fs::remove_all(o.dataDir);
}

}  // namespace

namespace {

// A busy random frame: a clear, opaque and translucent fills on whole and part pixels (some
// across the whole screen), opaque, see-through and empty quads in tints, text and nested
// clips.
UI::DrawList BusyFrame(uint32_t seed, const std::vector<std::shared_ptr<Texture2D>>& textures) {
    std::mt19937 rnd(seed);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rnd); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    auto coord = [&](float lo, float hi) { return whole(0, 1) ? std::round(real(lo, hi)) : real(lo, hi); };
    auto colour = [&](bool opaque) {
        return Color{real(0, 1), real(0, 1), real(0, 1), opaque ? 1.f : real(0.05f, 0.97f)};
    };
    UI::DrawList list;
    UI::DrawCommand clear;
    clear.kind = UI::DrawCommand::Kind::Clear;
    clear.color = colour(true);
    list.push_back(clear);
    int depth = 0;
    for (int i = 0; i < 60; ++i) {
        UI::DrawCommand c;
        switch (whole(0, 9)) {
            case 0:
            case 1:
            case 2: {
                c.kind = UI::DrawCommand::Kind::Rect;
                bool band = whole(0, 2) == 0;
                c.rect = band ? Rect{coord(-3, 2), coord(-10, 150), coord(120, 130), coord(10, 90)}
                              : Rect{coord(-20, 110), coord(-20, 150), coord(0, 90), coord(0, 90)};
                c.color = colour(whole(0, 1) == 0);
                break;
            }
            case 3:
            case 4:
            case 5:
                c.kind = UI::DrawCommand::Kind::Quad;
                c.rect = {coord(-30, 110), coord(-30, 150), coord(1, 130), coord(1, 130)};
                c.texture = textures[whole(0, static_cast<int>(textures.size()) - 1)];
                c.color = whole(0, 1) ? Color::White() : whole(0, 3) == 0 ? Color::Black() : colour(whole(0, 1) == 0);
                if (whole(0, 2) == 0) c.uv = {0.25f, 0.25f, 0.5f, 0.5f};
                break;
            case 6:
                c.kind = UI::DrawCommand::Kind::Text;
                c.rect = {coord(-10, 90), coord(-10, 140), 80, 30};
                c.fontSize = 14;
                c.lines = {"Sand", "Вода"};
                c.color = colour(whole(0, 1) == 0);
                break;
            case 7:
                c.kind = UI::DrawCommand::Kind::Triangles;
                c.color = colour(whole(0, 1) == 0);
                for (int v = 0; v < 3; ++v) c.vertices.push_back({{real(-10, 110), real(-10, 150)}, {}});
                break;
            case 8:
                c.kind = UI::DrawCommand::Kind::PushClip;
                c.rect = {coord(-10, 60), coord(-10, 80), coord(0, 100), coord(0, 100)};
                ++depth;
                break;
            case 9:
                if (depth == 0) continue;
                c.kind = UI::DrawCommand::Kind::PopClip;
                --depth;
                break;
        }
        list.push_back(c);
    }
    while (depth-- > 0) list.Add(UI::DrawCommand::Kind::PopClip);
    return list;
}

std::vector<std::shared_ptr<Texture2D>> BusyTextures() {
    std::vector<std::shared_ptr<Texture2D>> out;
    std::mt19937 rnd(5);
    // Opaque; see-through at the rim; wholly transparent; half-transparent noise; filtered.
    for (int kind = 0; kind < 5; ++kind) {
        auto t = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                auto v = [&] { return static_cast<uint8_t>(rnd() & 0xff); };
                uint8_t a = kind == 0 || kind == 4 ? 255 : kind == 1 ? (x == 0 || y == 7 ? 0 : 255) : kind == 2 ? 0 : v();
                t->SetPixel(x, y, {v(), v(), v(), a});
            }
        if (kind == 4) t->filterMode = FilterMode::Bilinear;
        t->Apply();
        out.push_back(t);
    }
    return out;
}

}  // namespace

TEST(DrawPath, LeavingOutCoveredDrawsAndBlendingLargeFillsOurselvesChangesNoPixel) {
    auto textures = BusyTextures();
    std::vector<PngImage> plain;
    {
        auto p = PlainPlatform(120, 140);
        ASSERT_TRUE(p) << p.error();
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            (*p)->Render(BusyFrame(seed, textures));
            plain.push_back((*p)->ReadPixels().value());
        }
    }
    auto platform = Platform(120, 140);
    ASSERT_TRUE(platform);
    UI::DrawList blank;
    blank.Add(UI::DrawCommand::Kind::Clear).color = Color::Black();
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        // Twice: the second frame draws from the kept quads and blend tables (a blank frame
        // between, so that it is drawn again rather than kept).
        for (int again = 0; again < 2; ++again) {
            if (again) platform->Render(blank);
            platform->Render(BusyFrame(seed, textures));
            auto img = platform->ReadPixels();
            ASSERT_TRUE(img);
            EXPECT_EQ(Differing(*img, plain[seed - 1]), 0u) << "frame " << seed << (again ? ", drawn again" : "");
        }
    }
}

namespace {

// A frame over a backdrop: the picture, then a white and a tinted text line across it.
UI::DrawList PictureFrame(const std::shared_ptr<Texture2D>& picture, Rect rect, Color tint) {
    UI::DrawList list;
    UI::DrawCommand clear;
    clear.kind = UI::DrawCommand::Kind::Clear;
    clear.color = {0.2f, 0.5f, 0.7f, 1};
    list.push_back(clear);
    UI::DrawCommand band;
    band.kind = UI::DrawCommand::Kind::Rect;
    band.rect = {0, 40, 120, 50};
    band.color = {0.9f, 0.1f, 0.3f, 1};
    list.push_back(band);
    UI::DrawCommand quad;
    quad.kind = UI::DrawCommand::Kind::Quad;
    quad.rect = rect;
    quad.texture = picture;
    quad.color = tint;
    list.push_back(quad);
    UI::DrawCommand text;
    text.kind = UI::DrawCommand::Kind::Text;
    text.rect = {-3.6f, 20.4f, 130, 40};
    text.fontSize = 15;
    text.lines = {"Sand Вода", "Cài đặt"};
    list.push_back(text);
    text.rect.y = 70.7f;
    text.color = {0.1f, 0.11f, 0.14f, 1};
    list.push_back(text);
    return list;
}

// New pixels each frame: empty, whole and see-through texels mixed (or all whole).
void Repaint(Texture2D& t, std::mt19937& rnd, bool opaque) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            auto v = [&] { return static_cast<uint8_t>(rnd() & 0xff); };
            uint32_t pick = rnd() % 3;
            uint8_t a = opaque || pick == 0 ? 255 : pick == 1 ? 0 : v();
            t.SetPixel(x, y, {v(), v(), v(), a});
        }
    t.Apply();
}

}  // namespace

// A picture whose pixels change every frame (a running world's) is drawn straight from its
// texture once it has changed, and looks exactly as SDL draws it: scaled up and down by
// uneven factors, partly off screen, see-through or opaque, plain, tinted and faded.
TEST(DrawPath, APictureThatChangesEveryFrameIsDrawnFromItsTextureAsSdlDrawsIt) {
    struct Case {
        int w, h;
        Rect rect;
        Color tint;
        bool opaque;
    };
    const Case cases[] = {
        {37, 23, {0, 0, 120, 140}, Color::White(), false},
        {64, 64, {-7.5f, 10.3f, 90, 200}, Color::White(), false},
        {50, 40, {10, 10, 20.6f, 17}, {0.8f, 0.3f, 0.1f, 1}, false},
        {30, 30, {5, 5, 100, 100}, {1, 1, 1, 0.6f}, false},
        {19, 33, {0, 0, 120, 140}, Color::White(), true},
        // At its own size, whole pixels: not scaled at all.
        {40, 30, {7, 9, 40, 30}, {0.6f, 0.8f, 0.9f, 1}, false},
        {40, 30, {7, 9, 40, 30}, {1, 1, 1, 0.5f}, false},
        // Within the opaque band alone: mixed with its colour as it goes down.
        {24, 12, {10.4f, 45, 100, 40}, Color::White(), false},
        {24, 12, {3, 41, 111, 47.5f}, {0.3f, 0.9f, 0.5f, 0.7f}, false},
    };
    for (const auto& c : cases) {
        auto plain = PlainPlatform(120, 140);
        ASSERT_TRUE(plain) << plain.error();
        auto platform = Platform(120, 140);
        ASSERT_TRUE(platform);
        auto picture = std::make_shared<Texture2D>(c.w, c.h);
        std::mt19937 rnd(static_cast<uint32_t>(c.w * 100 + c.h));
        for (int frame = 0; frame < 4; ++frame) {
            Repaint(*picture, rnd, c.opaque);
            UI::DrawList list = PictureFrame(picture, c.rect, c.tint);
            (*plain)->Render(list);
            platform->Render(list);
            auto want = (*plain)->ReadPixels();
            auto got = platform->ReadPixels();
            ASSERT_TRUE(want && got);
            EXPECT_EQ(Differing(*got, *want), 0u) << c.w << " x " << c.h << ", frame " << frame;
            // The first frame makes the scaled copy; once changed, the picture comes from the texture.
            auto stats = platform->lastFrameStats();
            EXPECT_EQ(stats.drawnFromTexture, frame == 0 ? 0u : 1u) << c.w << " x " << c.h;
            bool overBand = c.rect.x >= 0 && c.rect.y >= 40 && c.rect.xMax() <= 120 && c.rect.yMax() <= 90;
            // Within the band, the scaled copy of the first frame is mixed with its colour too.
            EXPECT_EQ(stats.mixedOverFill, overBand ? 1u : 0u) << c.w << " x " << c.h << ", frame " << frame;
        }
    }
}

// A running world changes few rows of its picture a frame: over one colour, a texel row the
// same as when it was last mixed is not mixed again, and every frame still looks as SDL
// draws it: a few rows changed, none, every row, a new tint, a new colour below, a new place,
// partly off the screen.
TEST(DrawPath, APictureOverOneColourMixesOnlyItsChangedRowsAgainAndLooksAsSdlDrawsIt) {
    Sdl::SdlPlatform::Options o;
    o.headless = true;
    o.width = 120;
    o.height = 140;
    o.drawEveryCommand = true;
    auto plain = Sdl::SdlPlatform::Create(o);
    ASSERT_TRUE(plain) << plain.error();
    o.drawEveryCommand = false;
    o.keepUnchangedFrames = false;
    auto own = Sdl::SdlPlatform::Create(o);
    ASSERT_TRUE(own) << own.error();
    auto& platform = *own;
    auto picture = std::make_shared<Texture2D>(24, 12);
    std::mt19937 rnd(5);
    Repaint(*picture, rnd, false);
    struct Frame {
        const char* what;
        std::vector<int> rowsChanged;  // -1: every row
        Color tint = Color::White();
        Color below = {0.9f, 0.1f, 0.3f, 1};
        Rect rect = {10.4f, 45, 100, 40};
        int rowsMixed;  // -1: not drawn from the texture
    };
    const Frame frames[] = {
        {.what = "first drawn", .rowsChanged = {}, .rowsMixed = -1},
        {.what = "every row changed", .rowsChanged = {-1}, .rowsMixed = 12},
        {.what = "two rows changed", .rowsChanged = {3, 7}, .rowsMixed = 2},
        {.what = "one row changed", .rowsChanged = {11}, .rowsMixed = 1},
        {.what = "nothing changed", .rowsChanged = {}, .rowsMixed = 0},
        // Alphas 200 and 72 differ in their top bit alone.
        {.what = "faded", .rowsChanged = {}, .tint = {1, 1, 1, 0.7845f}, .rowsMixed = 12},
        {.what = "fainter", .rowsChanged = {}, .tint = {1, 1, 1, 0.2825f}, .rowsMixed = 12},
        {.what = "a new tint", .rowsChanged = {0}, .tint = {0.3f, 0.9f, 0.5f, 0.7f}, .rowsMixed = 12},
        {.what = "the same tint again", .rowsChanged = {5}, .tint = {0.3f, 0.9f, 0.5f, 0.7f}, .rowsMixed = 1},
        {.what = "a new colour below", .rowsChanged = {}, .below = {0.1f, 0.8f, 0.2f, 1}, .rowsMixed = 12},
        // Shown at another place and size, the picture is another quad with rows of its own.
        {.what = "partly off the screen", .rowsChanged = {4}, .rect = {-30, 45, 100, 40}, .rowsMixed = -1},
        {.what = "there, changed", .rowsChanged = {6}, .rect = {-30, 45, 100, 40}, .rowsMixed = 12},
        {.what = "there, one row changed", .rowsChanged = {9}, .rect = {-30, 45, 100, 40}, .rowsMixed = 1},
        // Its own rows were last mixed over the green.
        {.what = "back, over red again", .rowsChanged = {1, 8}, .rowsMixed = 12},
        {.what = "back, two rows changed", .rowsChanged = {2, 10}, .rowsMixed = 2},
    };
    for (const Frame& f : frames) {
        for (int row : f.rowsChanged)
            for (int y = 0; y < picture->height(); ++y)
                if (row < 0 || row == y)
                    for (int x = 0; x < picture->width(); ++x)
                        picture->SetPixel(x, y, {static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()),
                                                 static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd() % 3 == 0 ? 255 : rnd())});
        if (!f.rowsChanged.empty()) picture->Apply();
        UI::DrawList list = PictureFrame(picture, f.rect, f.tint);
        list[1].color = f.below;
        (*plain)->Render(list);
        platform->Render(list);
        auto want = (*plain)->ReadPixels();
        auto got = platform->ReadPixels();
        ASSERT_TRUE(want && got);
        EXPECT_EQ(Differing(*got, *want), 0u) << f.what;
        auto stats = platform->lastFrameStats();
        if (f.rowsMixed < 0) {
            EXPECT_EQ(stats.drawnFromTexture, 0u) << f.what;
            continue;
        }
        EXPECT_EQ(stats.drawnFromTexture, 1u) << f.what;
        EXPECT_EQ(stats.rowsMixed, static_cast<size_t>(f.rowsMixed)) << f.what;
    }
}

// On the home screen every see-through draw (the title, the buttons' rounded edges, the text
// lines, the intro world's picture) is blended by our own code, the intro world's picture
// straight from its texture and mixed with the black backdrop below it as it goes down, and
// the clear, covered by the backdrop, is left out.
TEST(DrawPath, TheHomeScreensSeeThroughDrawsAreAllBlendedByOurOwnCode) {
    App::PlayOptions o = ScreenOptions(4, "own");
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    auto& platform = (*session)->platform();
    for (int i = 0; i < 3; ++i) (*session)->Frame();
    UI::DrawList list;
    UI::BuildDrawList(list, Color::Black());
    size_t lines = 0;
    for (const auto& c : list)
        if (c.kind == UI::DrawCommand::Kind::Text)
            for (const auto& line : c.lines) lines += !line.empty();
    ASSERT_GE(lines, 5u);
    platform.Render(list);
    auto stats = platform.lastFrameStats();
    EXPECT_EQ(stats.blendedBySdl, 0u);
    EXPECT_GE(stats.blendedHere, lines + 1);
    EXPECT_GE(stats.drawnFromTexture, 1u);
    EXPECT_GE(stats.mixedOverFill, 1u);
    EXPECT_GE(stats.leftOut, 1u);
    session->reset();
    fs::remove_all(o.dataDir);
}


// A list the same as the last one drawn is not drawn again (the offscreen surface holds its
// picture); any change of a command, a texture's pixels or the screen is drawn.
TEST(DrawPath, TheSameListAgainKeepsThePictureAndAnyChangeIsDrawn) {
    auto textures = BusyTextures();
    auto plain = PlainPlatform(120, 140);
    ASSERT_TRUE(plain) << plain.error();
    auto platform = Platform(120, 140);
    ASSERT_TRUE(platform);
    UI::DrawList list = BusyFrame(7, textures);
    UI::DrawCommand text;
    text.kind = UI::DrawCommand::Kind::Text;
    text.rect = {0, 40, 120, 40};
    text.fontSize = 16;
    text.lines = {"Sand"};
    list.push_back(text);
    const size_t textAt = list.size() - 1;
    auto check = [&](const char* what, bool reused) {
        size_t before = platform->framesKept();
        platform->Render(list);
        (*plain)->Render(list);
        EXPECT_EQ(platform->framesKept(), before + (reused ? 1 : 0)) << what;
        EXPECT_EQ(Differing(platform->ReadPixels().value(), (*plain)->ReadPixels().value()), 0u) << what;
    };
    check("first frame", false);
    check("the same list", true);
    check("the same list again", true);
    textures[0]->SetPixel(3, 3, {1, 2, 3, 255});
    textures[0]->Apply();
    check("a texture's pixels", false);
    check("the same list after the change", true);
    list[textAt].lines = {"Water"};
    check("a text line", false);
    list[textAt].color = {1, 0, 0, 1};
    check("a colour", false);
    list[textAt].rect.x = 1;
    check("a rectangle", false);
    textures[1]->filterMode = FilterMode::Bilinear;
    check("a texture's filter", false);
    list.Add(UI::DrawCommand::Kind::Rect).rect = {0, 0, 10, 10};
    check("one more command", false);
    check("settled", true);
    // Drawing every command, the plain path keeps nothing.
    EXPECT_EQ((*plain)->framesKept(), 0u);
}

// Told to draw every frame as a window does (the frame benchmark's windowed figures), a
// settled palette is drawn afresh each frame, to the same picture.
TEST(DrawPath, DrawingEveryFrameKeepsNoFrameAndDrawsTheSamePicture) {
    App::PlayOptions o = ScreenOptions(3, "every");
    o.drawEveryFrame = true;
    auto session = App::OpenGameScreen(App::GameScreen::Palette, o);
    ASSERT_TRUE(session) << session.error();
    auto& platform = (*session)->platform();
    (*session)->Frame();
    auto before = platform.ReadPixels();
    ASSERT_TRUE(before) << before.error();
    for (int i = 0; i < 5; ++i) (*session)->Frame();
    EXPECT_EQ(platform.framesKept(), 0u) << "a frame was kept although every frame is to be drawn";
    auto after = platform.ReadPixels();
    ASSERT_TRUE(after) << after.error();
    EXPECT_EQ(Differing(*before, *after), 0u);
    session->reset();
    fs::remove_all(o.dataDir);
}

// On the real palette: a settled palette is not drawn again, and drawn afresh it goes
// through the own paths (covered draws left out, the panel's translucent fill and the
// see-through quads blended by our own code) with the same pixels as drawing every command.
TEST(DrawPath, ThePaletteGoesThroughTheOwnPathsAndASettledOneIsKept) {
    App::PlayOptions o = ScreenOptions(3, "palette");
    auto session = App::OpenGameScreen(App::GameScreen::Palette, o);
    ASSERT_TRUE(session) << session.error();
    auto& platform = (*session)->platform();
    const size_t kept = platform.framesKept();
    for (int i = 0; i < 5; ++i) (*session)->Frame();
    EXPECT_EQ(platform.framesKept(), kept + 5) << "a settled palette was drawn again";
    UI::DrawList list;
    UI::BuildDrawList(list, Color::Black());
    ASSERT_GT(list.size(), 100u);

    auto fresh = Platform(platform.width(), platform.height());
    ASSERT_TRUE(fresh);
    auto plain = PlainPlatform(platform.width(), platform.height());
    ASSERT_TRUE(plain) << plain.error();
    fresh->Render(list);
    (*plain)->Render(list);
    const auto stats = fresh->lastFrameStats();
    EXPECT_GE(stats.leftOut, 1u) << "the clear under the backdrop";
    EXPECT_GE(stats.blendedHere, 2u) << "the translucent panel and the see-through icons";
    EXPECT_EQ(stats.blendedBySdl, 0u);
    auto shown = platform.ReadPixels().value();
    EXPECT_EQ(Differing(fresh->ReadPixels().value(), (*plain)->ReadPixels().value()), 0u);
    EXPECT_EQ(Differing(shown, (*plain)->ReadPixels().value()), 0u) << "the kept picture is not the palette's";
    session->reset();
    fs::remove_all(o.dataDir);
}

// What changes on the palette is drawn, not kept: an item pressed shows its pressed tint,
// and the grid dragged scrolls, each in the frame it happens.
TEST(DrawPath, APressedItemAndAScrolledPaletteAreDrawnInTheirFrame) {
    App::PlayOptions o = ScreenOptions(5, "press");
    auto session = App::OpenGameScreen(App::GameScreen::Palette, o);
    ASSERT_TRUE(session) << session.error();
    auto& s = **session;
    auto& platform = s.platform();
    for (int i = 0; i < 3; ++i) s.Frame();
    const PngImage settled = platform.ReadPixels().value();
    // A button wholly inside the middle of the screen: one of the grid's items.
    Rect item{};
    for (auto* button : s.loop().scenes().FindObjectsOfType<UI::Button>()) {
        Rect r = UI::ScreenRect(button->gameObject());
        if (r.width > 10 && r.y > platform.height() * 0.4f && r.yMax() < platform.height() * 0.6f) {
            item = r;
            break;
        }
    }
    ASSERT_GT(item.width, 10.f) << "no palette item in the middle of the screen";
    const float x = item.center().x, y = static_cast<float>(platform.height()) - item.center().y;
    auto frameDrawn = [&](std::vector<App::ScriptEvent> events, const char* what) {
        size_t kept = platform.framesKept();
        s.Frame(events);
        EXPECT_EQ(platform.framesKept(), kept) << what << " was not drawn";
        return platform.ReadPixels().value();
    };
    PngImage pressed = frameDrawn({{.kind = App::ScriptEvent::Kind::Down, .x = x, .y = y}}, "the press");
    EXPECT_GT(Differing(pressed, settled), 0u) << "the pressed item does not show";
    PngImage scrolled = pressed;
    for (int step = 1; step <= 6; ++step)
        scrolled = frameDrawn({{.kind = App::ScriptEvent::Kind::Move, .x = x, .y = y - 30.f * step}}, "the drag");
    EXPECT_GT(Differing(scrolled, pressed), 0u) << "the grid did not scroll";
    session->reset();
    fs::remove_all(o.dataDir);
}

namespace {

// A layered frame as the game's panels draw it: a backdrop, opaque bars across, a picture (its
// pixels new each frame) over part of it, translucent panels over both (one within another),
// small opaque and see-through items and text between and above them; positions vary by seed.
UI::DrawList LayeredFrame(uint32_t seed, const std::shared_ptr<Texture2D>& picture, const std::shared_ptr<Texture2D>& second,
                          const std::vector<std::shared_ptr<Texture2D>>& textures) {
    std::mt19937 rnd(seed);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rnd); };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
    auto coord = [&](float lo, float hi) { return whole(0, 1) ? std::round(real(lo, hi)) : real(lo, hi); };
    auto colour = [&](float a) { return Color{real(0, 1), real(0, 1), real(0, 1), a}; };
    UI::DrawList list;
    list.Add(UI::DrawCommand::Kind::Clear).color = colour(1);
    auto rect = [&](Rect r, Color c) {
        UI::DrawCommand& d = list.Add(UI::DrawCommand::Kind::Rect);
        d.rect = r;
        d.color = c;
    };
    auto quad = [&](Rect r, const std::shared_ptr<Texture2D>& t, Color c) {
        UI::DrawCommand& d = list.Add(UI::DrawCommand::Kind::Quad);
        d.rect = r;
        d.texture = t;
        d.color = c;
    };
    auto item = [&] {
        switch (whole(0, 3)) {
            case 0: rect({coord(-5, 110), coord(-5, 130), coord(2, 30), coord(2, 30)}, colour(whole(0, 1) ? 1 : real(0.1f, 0.9f))); break;
            case 1:
                quad({coord(-5, 110), coord(-5, 130), coord(4, 40), coord(4, 40)},
                     textures[whole(0, static_cast<int>(textures.size()) - 1)], whole(0, 1) ? Color::White() : colour(1));
                break;
            case 2: {
                UI::DrawCommand& t = list.Add(UI::DrawCommand::Kind::Text);
                t.rect = {coord(-10, 90), coord(-10, 130), 60, 24};
                t.fontSize = 13;
                t.lines = {whole(0, 1) ? "Sand" : "Вода"};
                t.color = colour(1);
                break;
            }
            default: break;  // nothing in between
        }
    };
    // A backdrop over the whole screen, either a fill or a one-colour picture.
    if (whole(0, 1)) rect({-2, -2, 124, 144}, colour(1));
    else quad({-40, -40, 200, 220}, textures[0], Color::Black());
    if (whole(0, 2) == 0) {
        // Two opaque bands, a picture across each, one translucent panel over both.
        float a = std::round(real(10, 30)), b = std::round(real(65, 85));
        rect({0, a, 120, 30}, colour(1));
        rect({0, b, 120, 30}, colour(1));
        quad({-3, a + 3, 126, 20}, picture, Color::White());
        quad({-3, b + 3, 126, 20}, second, whole(0, 1) ? Color::White() : colour(real(0.5f, 1)));
        rect({0, a - 5, 120, b - a + 40}, colour(real(0.3f, 0.95f)));
        for (int i = whole(0, 4); i > 0; --i) item();
        return list;
    }
    // Opaque bars across the bottom, the top or down one side.
    if (whole(0, 2)) rect({0, coord(0, 30), 120, coord(8, 20)}, colour(1));
    if (whole(0, 2) == 0) rect({0, coord(100, 130), 120, coord(6, 15)}, colour(1));
    if (whole(0, 2) == 0) rect({whole(0, 1) ? coord(-2, 0) : coord(100, 110), -2, coord(10, 22), 144}, colour(1));
    if (whole(0, 1)) quad({coord(-5, 10), coord(20, 40), coord(60, 130), coord(50, 90)}, picture, whole(0, 2) ? Color::White() : colour(real(0.5f, 1)));
    item();
    // Panels: each across the screen, nearly, or beside a bar down one side, the second within
    // the first, bars and items between.
    float y0 = coord(15, 45), h0 = coord(50, 90);
    int across = whole(0, 3);
    rect(across == 0 ? Rect{coord(0, 8), y0, 120, h0} : across == 1 ? Rect{coord(22, 30), y0, 98, h0} : Rect{0, y0, 120, h0},
         colour(real(0.3f, 0.95f)));
    if (whole(0, 1)) rect({0, y0 + h0 - 10, 120, 10}, colour(1));
    item();
    rect({0, y0 + coord(0, 10), 120, h0 - coord(10, 20)}, colour(real(0.3f, 0.95f)));
    for (int i = whole(0, 6); i > 0; --i) item();
    if (whole(0, 1)) rect({0, coord(0, 100), 120, coord(10, 40)}, colour(real(0.3f, 0.95f)));
    for (int i = whole(0, 4); i > 0; --i) item();
    return list;
}

}  // namespace

// Translucent fills over one colour alone are put down as plain fills of the blended colour, and
// over a picture mixed into it as it goes down: every pixel stays as SDL draws it, frame by
// frame (the picture's pixels new each frame, so it is drawn from its copy first, then straight
// from its texture), with bars, items and text between the layers.
TEST(DrawPath, FillsOverOneColourOrAPictureAreMixedInAsTheyGoDownWithNoPixelChanged) {
    auto textures = BusyTextures();
    auto plain = PlainPlatform(120, 140);
    ASSERT_TRUE(plain) << plain.error();
    auto platform = Platform(120, 140);
    ASSERT_TRUE(platform);
    size_t mixedIn = 0, overFill = 0, fromTexture = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        auto picture = std::make_shared<Texture2D>(17 + static_cast<int>(seed % 5), 11 + static_cast<int>(seed % 7));
        auto second = std::make_shared<Texture2D>(13, 9);
        std::mt19937 rnd(seed);
        for (int frame = 0; frame < 3; ++frame) {
            Repaint(*picture, rnd, seed % 4 == 0);
            Repaint(*second, rnd, false);
            UI::DrawList list = LayeredFrame(seed, picture, second, textures);
            (*plain)->Render(list);
            platform->Render(list);
            EXPECT_EQ(Differing(platform->ReadPixels().value(), (*plain)->ReadPixels().value()), 0u)
                << "seed " << seed << ", frame " << frame;
            auto stats = platform->lastFrameStats();
            mixedIn += stats.fillsMixedIn;
            overFill += stats.mixedOverFill;
            fromTexture += stats.drawnFromTexture > 0 && stats.mixedOverFill > 0 && stats.fillsMixedIn > 0;
        }
    }
    // Each way was taken, often.
    EXPECT_GT(mixedIn, 100u);
    EXPECT_GT(overFill, 30u);
    EXPECT_GT(fromTexture, 10u) << "fills mixed into a picture drawn straight from its texture";
}

// The real palette over a sandbox with sand in it, opened by taps, then an item pressed and the
// grid dragged: each frame drawn by the own paths (its panels mixed in as they go down) is the
// one drawing every command through SDL gives.
TEST(DrawPath, ThePaletteOverSandIsDrawnAsSdlDrawsItPressedAndScrolled) {
    App::PlayOptions o = ScreenOptions(6, "sand_palette");
    o.drawEveryFrame = true;
    auto session = App::OpenGameScreen(App::GameScreen::Palette, o, [](App::GameScreen at, App::HeadlessSession& s) {
        if (at != App::GameScreen::SandboxHud) return;
        // Sand poured in the middle of the world, dragged across it.
        const float w = static_cast<float>(s.platform().width()), h = static_cast<float>(s.platform().height());
        s.Frame({{.kind = App::ScriptEvent::Kind::Down, .x = w * 0.3f, .y = h * 0.45f}});
        for (int i = 1; i <= 20; ++i) s.Frame({{.kind = App::ScriptEvent::Kind::Move, .x = w * (0.3f + 0.02f * i), .y = h * 0.45f}});
        s.Frame({{.kind = App::ScriptEvent::Kind::Up, .x = w * 0.7f, .y = h * 0.45f}});
        for (int i = 0; i < 30; ++i) s.Frame();
    });
    ASSERT_TRUE(session) << session.error();
    auto& s = **session;
    auto& platform = s.platform();
    auto plain = PlainPlatform(platform.width(), platform.height());
    ASSERT_TRUE(plain) << plain.error();
    UI::DrawList list;
    size_t mixedIn = 0;
    auto check = [&](const char* what) {
        UI::BuildDrawList(list, Color::Black());
        platform.Render(list);
        (*plain)->Render(list);
        mixedIn += platform.lastFrameStats().fillsMixedIn;
        EXPECT_EQ(platform.lastFrameStats().blendedBySdl, 0u) << what;
        EXPECT_EQ(Differing(platform.ReadPixels().value(), (*plain)->ReadPixels().value()), 0u) << what;
    };
    check("settled");
    // The world's picture shows sand under the panels.
    const PngImage settled = platform.ReadPixels().value();
    const float x = static_cast<float>(platform.width()) / 2, y = static_cast<float>(platform.height()) * 0.45f;
    s.Frame({{.kind = App::ScriptEvent::Kind::Down, .x = x, .y = y}});
    check("pressed");
    for (int step = 1; step <= 6; ++step) {
        s.Frame({{.kind = App::ScriptEvent::Kind::Move, .x = x, .y = y - 25.f * step}});
        check("dragged");
    }
    s.Frame({{.kind = App::ScriptEvent::Kind::Up, .x = x, .y = y - 150.f}});
    for (int i = 0; i < 3; ++i) {
        s.Frame();
        check("let go");
    }
    EXPECT_GT(Differing(platform.ReadPixels().value(), settled), 0u) << "the grid did not scroll";
    EXPECT_GE(mixedIn, 2u * 11) << "the panels were not mixed in as they went down";
    session->reset();
    fs::remove_all(o.dataDir);
}

// An opaque bar across a fill (along the top or bottom, or down a side) leaves the fill its
// larger part, and a translucent panel within that part goes down as a plain fill; a draw over
// all of the fill that is not one colour (triangles) leaves it nothing, and so does a panel for
// a second one that lies partly over it.
TEST(DrawPath, APanelBesideABarAcrossTheBackdropStillGoesDownAsAPlainFill) {
    struct Case {
        const char* name;
        Rect bar, panel;
        bool triangles;
        size_t mixed;
        Rect second{};
    };
    const Case cases[] = {
        {"bar along the top", {0, 110, 120, 20}, {0, 10, 120, 80}, false, 1},
        {"bar along the bottom", {0, 5, 120, 20}, {0, 40, 120, 80}, false, 1},
        {"bar down the left", {-2, -2, 20, 144}, {30, 10, 90, 100}, false, 1},
        {"bar down the right", {100, -2, 22, 144}, {0, 10, 90, 100}, false, 1},
        {"triangles over it all", {}, {0, 10, 120, 80}, true, 0},
        {"a second panel partly over the first", {0, 5, 120, 20}, {0, 80, 120, 40}, false, 1, {0, 50, 120, 50}},
    };
    auto plain = PlainPlatform(120, 140);
    ASSERT_TRUE(plain) << plain.error();
    auto platform = Platform(120, 140);
    ASSERT_TRUE(platform);
    for (const Case& c : cases) {
        UI::DrawList list;
        list.Add(UI::DrawCommand::Kind::Clear).color = {0.3f, 0.2f, 0.1f, 1};
        auto rect = [&](Rect r, Color colour) {
            UI::DrawCommand& d = list.Add(UI::DrawCommand::Kind::Rect);
            d.rect = r;
            d.color = colour;
        };
        if (c.triangles)
            list.push_back(Triangles({{-5, -5}, {125, -5}, {125, 145}, {-5, -5}, {125, 145}, {-5, 145}}, {0.9f, 0.9f, 0.2f, 0.5f}));
        else
            rect(c.bar, {0.9f, 0.9f, 0.2f, 1});
        rect(c.panel, {0.1f, 0.2f, 0.6f, 0.7f});
        if (c.second.width > 0) rect(c.second, {0.7f, 0.1f, 0.3f, 0.6f});
        platform->Render(list);
        (*plain)->Render(list);
        EXPECT_EQ(platform->lastFrameStats().fillsMixedIn, c.mixed) << c.name;
        EXPECT_EQ(Differing(platform->ReadPixels().value(), (*plain)->ReadPixels().value()), 0u) << c.name;
    }
}

// Reached as a player reaches it and drawn every frame as a window draws it, the home screen
// shows its intro world running: the world steps once a frame, the picture changes from frame
// to frame, and every frame is exactly what drawing each command through SDL gives.
TEST(DrawPath, TheHomeScreenShowsItsIntroWorldRunningFrameByFrame) {
    App::PlayOptions o = ScreenOptions(6, "running");
    o.drawEveryFrame = true;
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    auto* intro = s.loop().scenes().FindObjectOfType<FakePixelWorld>(true);
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->gameObject().activeInHierarchy());
    auto plain = PlainPlatform(s.platform().width(), s.platform().height());
    ASSERT_TRUE(plain) << plain.error();
    std::optional<PngImage> last;
    int changed = 0;
    for (int i = 0; i < 8; ++i) {
        const int steps = intro->Simulation().FrameCount();
        s.Frame();
        EXPECT_EQ(intro->Simulation().FrameCount(), steps + 1) << "frame " << i;
        auto got = s.platform().ReadPixels();
        UI::DrawList list;
        UI::BuildDrawList(list, Color::Black());
        (*plain)->Render(list);
        auto want = (*plain)->ReadPixels();
        ASSERT_TRUE(got && want);
        EXPECT_EQ(Differing(*got, *want), 0u) << "frame " << i;
        if (last) changed += Differing(*got, *last) > 0;
        last = *got;
    }
    EXPECT_EQ(changed, 7);
    session->reset();
    fs::remove_all(o.dataDir);
}
