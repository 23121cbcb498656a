// The backend's draw path: textures keep their orientation without a flipped copy, text
// runs are kept while drawn and dropped when unused, a texture goes up once per change,
// and a settled screen is drawn without any allocation of ours.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <new>

#include "app/HeadlessScreens.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UI.h"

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
namespace fs = std::filesystem;

namespace {

std::unique_ptr<Sdl::SdlPlatform> Platform(int w, int h) {
    Sdl::SdlPlatform::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    auto p = Sdl::SdlPlatform::Create(o);
    EXPECT_TRUE(p) << p.error();
    return p ? std::move(*p) : nullptr;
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

TEST(DrawPath, TheHomeScreenIsDrawnWithoutAllocatingOnceDrawnBefore) {
    App::PlayOptions o;
    o.seed = 3;
    o.threads = 0;
    o.width = 270;
    o.height = 480;
    o.dataDir = (fs::temp_directory_path() / "tessark_draw_path_home").string();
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
