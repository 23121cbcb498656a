// Frames drawn only where they changed: the software canvas keeps the last frame and a new
// one draws again only the rows its changes touch. Frame by frame the canvas must hold
// exactly what drawing every command through SDL gives, and the rows drawn must really be
// few when little changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrameCompare.h"
#include "app/HeadlessScreens.h"
#include "engine/core/FrameLoop.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UI.h"
#include "meta/Calendar/DailyRewardHandler.h"
#include "world/FakePixelWorld.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/LockableButton.h"
#include "world/Hud/PauseBtnUI.h"
#include "world/Hud/ThermalViewBtnUI.h"
#include "world/Palette/ElementOptionPanel.h"

using namespace Tessark;
using namespace Tessark::Engine;
namespace EUI = Tessark::Engine::UI;
namespace fs = std::filesystem;
using Testing::Differing;

namespace {

// Drawn by SDL command by command (`plain`) or by our renderer.
std::unique_ptr<Sdl::SdlPlatform> Make(int w, int h, bool plain, bool keep = true) {
    return Testing::HeadlessPlatform(w, h, plain, keep);
}

void Paint(Texture2D& t, std::mt19937& rnd, int row, bool opaque) {
    for (int x = 0; x < t.width(); ++x) {
        uint32_t pick = rnd() % 3;
        uint8_t a = opaque || pick == 0 ? 255 : pick == 1 ? 0 : static_cast<uint8_t>(rnd());
        t.SetPixel(x, row, {static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()), a});
    }
}

std::shared_ptr<Texture2D> Picture(int w, int h, std::mt19937& rnd, bool opaque, bool filtered = false) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) Paint(*t, rnd, y, opaque);
    if (filtered) t->filterMode = FilterMode::Bilinear;
    t->Apply();
    return t;
}

// A frame as the game's screens draw it: a clear, a backdrop, a running world's picture,
// bars, translucent panels, items, text, triangles and a clip with items inside.
struct Layers {
    std::vector<std::shared_ptr<Texture2D>> textures;
    EUI::DrawList list;

    explicit Layers(std::mt19937& rnd) {
        textures = {Picture(24, 40, rnd, false), Picture(30, 30, rnd, true), Picture(8, 8, rnd, false),
                    Picture(8, 8, rnd, true, true), Picture(12, 10, rnd, false)};
        list.Add(EUI::DrawCommand::Kind::Clear).color = {0.1f, 0.2f, 0.3f, 1};
        Rect(list, {-2, -2, 124, 144}, {0.05f, 0.05f, 0.07f, 1});
        Quad(list, {-3.5f, 10.25f, 126, 120}, textures[0], Color::White());
        Quad(list, {10, 60, 50, 50}, textures[1], {0.9f, 0.8f, 0.7f, 1});
        Rect(list, {0, 0, 120, 18}, {0.6f, 0.2f, 0.2f, 1});
        Rect(list, {0, 20, 120, 70}, {0.2f, 0.3f, 0.8f, 0.55f});
        Rect(list, {0, 35, 120, 30}, {0.9f, 0.9f, 0.1f, 0.35f});
        Text(list, {-4, 70, 130, 30}, "Sand Вода", {1, 1, 1, 1});
        Quad(list, {80.5f, 100.3f, 20, 20}, textures[2], {1, 1, 1, 0.8f});
        Quad(list, {5, 120, 16, 16}, textures[3], Color::White());
        EUI::DrawCommand& tri = list.Add(EUI::DrawCommand::Kind::Triangles);
        tri.color = {0.2f, 0.9f, 0.4f, 0.6f};
        for (Vector2 v : {Vector2{60, 5}, Vector2{110, 5}, Vector2{85, 30}}) tri.vertices.push_back({v, {}});
        list.Add(EUI::DrawCommand::Kind::PushClip).rect = {10, 40, 70, 40};
        Quad(list, {0, 30, 60, 60}, textures[4], Color::White());
        Rect(list, {20, 45, 80, 10}, {1, 0.5f, 0, 0.7f});
        Text(list, {10, 40, 70, 40}, "Cài đặt", {0.1f, 0.1f, 0.1f, 1});
        list.Add(EUI::DrawCommand::Kind::PopClip);
        Text(list, {0, 0, 120, 18}, "Paramètres", {1, 1, 0.8f, 1});
    }
    static void Rect(EUI::DrawList& l, Engine::Rect r, Color c) {
        EUI::DrawCommand& d = l.Add(EUI::DrawCommand::Kind::Rect);
        d.rect = r;
        d.color = c;
    }
    static void Quad(EUI::DrawList& l, Engine::Rect r, const std::shared_ptr<Texture2D>& t, Color c) {
        EUI::DrawCommand& d = l.Add(EUI::DrawCommand::Kind::Quad);
        d.rect = r;
        d.texture = t;
        d.color = c;
    }
    static void Text(EUI::DrawList& l, Engine::Rect r, const char* line, Color c) {
        EUI::DrawCommand& d = l.Add(EUI::DrawCommand::Kind::Text);
        d.rect = r;
        d.fontSize = 13;
        d.lines = {line};
        d.color = c;
    }
};

}  // namespace

// A frame edited a little at a time as a screen changes (a command moved, recoloured, given
// another picture or text, a picture's rows changed, the clip moved, a command added or
// removed): each frame drawn where it changed is the full redraw's and SDL's, pixel for
// pixel, and most frames draw only part of the screen.
TEST(Damage, AFrameEditedALittleAtATimeEqualsAFullRedrawEveryFrame) {
    const int w = 120, h = 140;
    auto plain = Make(w, h, true);
    auto whole = Make(w, h, false, false);
    auto tracked = Make(w, h, false);
    ASSERT_TRUE(plain && whole && tracked);
    std::mt19937 rnd(17);
    Layers scene(rnd);
    auto pick = [&](int n) { return static_cast<int>(rnd() % static_cast<uint32_t>(n)); };
    size_t limited = 0, kept = 0, frames = 0;
    for (int frame = 0; frame < 400; ++frame) {
        EUI::DrawList& l = scene.list;
        const size_t keptBefore = tracked->framesKept();
        bool still = false;
        switch (pick(10)) {
            case 0: {  // a command moved
                auto& c = l[static_cast<size_t>(1 + pick(static_cast<int>(l.size()) - 1))];
                c.rect.x += static_cast<float>(pick(7) - 3) * (pick(2) ? 1.f : 0.37f);
                c.rect.y += static_cast<float>(pick(7) - 3) * (pick(2) ? 1.f : 0.61f);
                for (auto& v : c.vertices) v.position.y += 1.5f;
                break;
            }
            case 1: {  // recoloured
                auto& c = l[static_cast<size_t>(1 + pick(static_cast<int>(l.size()) - 1))];
                c.color = {static_cast<float>(pick(256)) / 255, static_cast<float>(pick(256)) / 255,
                           static_cast<float>(pick(256)) / 255, pick(2) ? 1.f : static_cast<float>(pick(256)) / 255};
                break;
            }
            case 2:
            case 3: {  // a running picture's rows: a few, one, or none that really differ
                auto& t = scene.textures[static_cast<size_t>(pick(2) ? 0 : pick(5))];
                for (int n = pick(4); n > 0; --n) Paint(*t, rnd, pick(t->height()), t.get() == scene.textures[1].get());
                t->Apply();
                break;
            }
            case 4: {  // a few texels of its rows, as a running world changes them
                auto& t = scene.textures[static_cast<size_t>(pick(3) ? 0 : pick(5))];
                const bool opaque = t.get() == scene.textures[1].get();
                for (int n = 1 + pick(4); n > 0; --n)
                    t->SetPixel(pick(t->width()), pick(t->height()),
                                {static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()),
                                 opaque || pick(2) ? uint8_t{255} : static_cast<uint8_t>(rnd())});
                t->Apply();
                break;
            }
            case 5: {  // another picture or text
                for (auto& c : l) {
                    if (c.kind == EUI::DrawCommand::Kind::Quad && pick(4) == 0)
                        c.texture = scene.textures[static_cast<size_t>(pick(5))];
                    if (c.kind == EUI::DrawCommand::Kind::Text && pick(3) == 0) c.lines = {pick(2) ? "Sand" : "Вода"};
                }
                break;
            }
            case 6:  // the clip moved
                for (auto& c : l)
                    if (c.kind == EUI::DrawCommand::Kind::PushClip) c.rect.y += static_cast<float>(pick(9) - 4);
                break;
            case 7:  // a command added or removed
                if (l.size() > 14 && pick(2)) {
                    EUI::DrawList shorter;
                    for (size_t k = 0; k + 1 < l.size(); ++k) shorter.push_back(l[k]);
                    l = std::move(shorter);
                } else {
                    Layers::Rect(l, {static_cast<float>(pick(100)), static_cast<float>(pick(120)), 15, 12}, {1, 0, 1, 0.5f});
                }
                break;
            default: still = true; break;
        }
        plain->Render(l);
        whole->Render(l);
        tracked->Render(l);
        const PngImage want = plain->ReadPixels().value();
        ASSERT_EQ(Differing(tracked->ReadPixels().value(), want), 0u) << "frame " << frame;
        ASSERT_EQ(Differing(whole->ReadPixels().value(), want), 0u) << "frame " << frame;
        ++frames;
        if (tracked->framesKept() > keptBefore) ++kept;
        else if (tracked->lastFrameStats().rowsDrawn < static_cast<size_t>(h)) ++limited;
        if (still && frame > 0) {
            EXPECT_EQ(tracked->framesKept(), keptBefore + 1) << "an unchanged frame was drawn, frame " << frame;
        }
    }
    EXPECT_GT(limited, frames / 3) << "frames drawn only in part";
    EXPECT_GT(kept, frames / 10);
    EXPECT_EQ(whole->framesKept(), 0u);
}

// A large picture with one texel row changed draws the screen rows showing that row (and,
// filtered, a few around it), scaled up or down, and looks as SDL draws it; a row that is
// not on the screen (left out by the scaling down, or off the screen) draws nothing.
TEST(Damage, OneChangedTexelRowDrawsOnlyTheRowsShowingIt) {
    struct Case {
        const char* name;
        int texW, texH;
        Engine::Rect rect;
        bool filtered;
        size_t most;  // rows drawn at most
    };
    const Case cases[] = {
        {"scaled up", 24, 40, {0, 0, 120, 140}, false, 20},
        {"scaled down", 60, 280, {0, 0, 120, 140}, false, 8},
        {"at its size", 40, 60, {7, 9, 40, 60}, false, 8},
        {"filtered", 24, 40, {0, 0, 120, 140}, true, 20},
        {"part off the screen", 30, 30, {-20, -50, 160, 200}, false, 28},
    };
    for (const Case& c : cases) {
        auto plain = Make(120, 140, true);
        auto tracked = Make(120, 140, false);
        ASSERT_TRUE(plain && tracked);
        std::mt19937 rnd(static_cast<uint32_t>(c.texW * 7 + c.texH));
        auto t = Picture(c.texW, c.texH, rnd, false, c.filtered);
        EUI::DrawList l;
        l.Add(EUI::DrawCommand::Kind::Clear).color = {0.3f, 0.6f, 0.2f, 1};
        Layers::Quad(l, c.rect, t, Color::White());
        Layers::Text(l, {0, 60, 120, 20}, "Sand", Color::White());
        for (int frame = 0; frame < 6; ++frame) {
            // The edge rows (the picture's bottom and top on screen) among them.
            const int row = frame == 0   ? -1
                            : frame == 2 ? 0
                            : frame == 3 ? c.texH - 1
                                         : static_cast<int>(rnd() % static_cast<uint32_t>(c.texH));
            if (row >= 0) {
                Paint(*t, rnd, row, false);
                t->Apply();
            }
            const PngImage was = plain->ReadPixels().value_or(PngImage{});
            plain->Render(l);
            const size_t drawn = tracked->framesDrawn();
            tracked->Render(l);
            const PngImage want = plain->ReadPixels().value();
            EXPECT_EQ(Differing(tracked->ReadPixels().value(), want), 0u) << c.name << ", frame " << frame;
            const size_t rows = tracked->framesDrawn() > drawn ? tracked->lastFrameStats().rowsDrawn : 0;
            if (frame == 0) {
                EXPECT_EQ(rows, 140u) << c.name << ": the first frame is drawn whole";
            } else if (frame > 1) {
                EXPECT_LE(rows, c.most) << c.name << ", texel row " << row;
            }
            // The bottom texel row of the picture partly off the screen is not on it.
            if (frame > 0 && c.rect.y < 0 && row == 0) {
                EXPECT_EQ(rows, 0u) << c.name << ", texel row " << row;
            }
            // Point-filtered, rows are drawn exactly when the texel row shows (its new texels
            // change the screen), once the picture's texels are kept to compare with.
            if (frame > 1 && !c.filtered) {
                EXPECT_EQ(rows > 0, Differing(want, was) > 0) << c.name << ", texel row " << row;
            }
        }
        // A new version with the same pixels draws nothing.
        t->Apply();
        const size_t kept = tracked->framesKept();
        tracked->Render(l);
        EXPECT_EQ(tracked->framesKept(), kept + 1) << c.name;
    }
}

namespace {

App::PlayOptions Options(const std::string& name) {
    App::PlayOptions o;
    o.seed = 9;
    o.threads = 0;
    o.dataDir = (fs::temp_directory_path() / ("tessark_damage_" + name + "_" + std::to_string(::getpid()))).string();
    return o;
}

// The session's frames, each compared with SDL drawing every command of the same list.
struct Checked {
    App::HeadlessSession& s;
    std::unique_ptr<Sdl::SdlPlatform> plain;
    EUI::DrawList list;
    std::vector<size_t> rows;  // rows drawn in each frame that drew

    explicit Checked(App::HeadlessSession& session)
        : s(session), plain(Make(session.platform().width(), session.platform().height(), true)) {}

    void Frame(const std::string& what, std::vector<App::ScriptEvent> events = {}) {
        const size_t drawn = s.platform().framesDrawn();
        s.Frame(events);
        if (s.platform().framesDrawn() > drawn) rows.push_back(s.platform().lastFrameStats().rowsDrawn);
        EUI::BuildDrawList(list, Color::Black());
        plain->Render(list);
        const PngImage canvas = s.platform().ReadPixels().value();
        EXPECT_EQ(Differing(canvas, plain->ReadPixels().value()), 0u) << what;
        // Presented, the stand-in for the window's back buffer holds the whole frame.
        if (s.platform().framesPresented() > 0) {
            EXPECT_EQ(Differing(s.platform().ReadPresented().value(), canvas), 0u) << what << ", as presented";
        }
    }
    void Tap(const EUI::Button* button, const std::string& what, int frames) {
        ASSERT_NE(button, nullptr) << what;
        ASSERT_TRUE(button->gameObject().activeInHierarchy()) << what;
        Vector2 c = EUI::ScreenRect(button->gameObject()).center();
        s.Tap(c.x, static_cast<float>(s.platform().height()) - c.y);
        for (int i = 0; i < frames; ++i) Frame(what + ", frame " + std::to_string(i));
    }
    size_t Median() {
        if (rows.empty()) return 0;
        std::vector<size_t> r = rows;
        std::nth_element(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(r.size() / 2), r.end());
        return r[r.size() / 2];
    }
};

template <class T>
T* Find(App::HeadlessSession& s) {
    return s.loop().scenes().FindObjectOfType<T>(true);
}

}  // namespace

// The home screen as a player sees it: its intro world running draws only the rows where
// the world's picture changed, then the calendar popup appears and goes, and the sandbox
// button is tapped (the screen changes over to the sandbox): every frame as SDL draws it.
TEST(Damage, TheHomeScreenRunningAPopupAndTheWayToTheSandboxAreDrawnAsSdlDrawsThem) {
    App::PlayOptions o = Options("home");
    auto session = App::OpenGameScreen(App::GameScreen::Home, o);
    ASSERT_TRUE(session) << session.error();
    App::HeadlessSession& s = **session;
    auto* intro = Find<FakePixelWorld>(s);
    ASSERT_TRUE(intro && intro->gameObject().activeInHierarchy());
    Checked check(s);
    const int h = s.platform().height();
    for (int i = 0; i < 20; ++i) check.Frame("home, frame " + std::to_string(i));
    ASSERT_GE(check.rows.size(), 15u) << "the running intro world changes the screen";
    EXPECT_GT(check.Median(), 0u);
    EXPECT_LT(check.Median(), static_cast<size_t>(h) / 2) << "the settled home screen redraws most of the screen";
    auto* calendar = Find<Handlers::DailyRewardHandler>(s);
    ASSERT_NE(calendar, nullptr);
    check.Tap(calendar->_openBtn, "the calendar opening", 40);
    check.Tap(calendar->_closeBtn, "the calendar closing", 40);
    auto* ui = Find<Tessark::UI::GameUI>(s);
    ASSERT_NE(ui, nullptr);
    check.Tap(ui->playSandboxBtn, "to the sandbox", 60);
    session->reset();
    fs::remove_all(o.dataDir);
}

// The sandbox with its HUD while sand is poured and the pause and heat buttons are toggled,
// then the palette opened, pressed, dragged and scrolled over the sand and closed: every
// frame as SDL draws it; a settled palette draws nothing, and drawn as a window draws it
// (presented every frame) it is still presented.
TEST(Damage, TheSandboxAndItsPaletteDrawnAsAPlayerUsesThemAreDrawnAsSdlDrawsThem) {
    for (bool present : {false, true}) {
        App::PlayOptions o = Options(present ? "palette_window" : "palette");
        o.drawEveryFrame = present;
        auto session = App::OpenGameScreen(App::GameScreen::SandboxHud, o);
        ASSERT_TRUE(session) << session.error();
        App::HeadlessSession& s = **session;
        Checked check(s);
        const float w = static_cast<float>(s.platform().width()), h = static_cast<float>(s.platform().height());
        using K = App::ScriptEvent::Kind;
        check.Frame("pouring", {{.kind = K::Down, .x = w * 0.3f, .y = h * 0.45f}});
        for (int i = 1; i <= 15; ++i) check.Frame("pouring", {{.kind = K::Move, .x = w * (0.3f + 0.02f * i), .y = h * 0.45f}});
        check.Frame("poured", {{.kind = K::Up, .x = w * 0.6f, .y = h * 0.45f}});
        for (int i = 0; i < 10; ++i) check.Frame("falling sand");
        auto* ui = Find<Tessark::UI::GameUI>(s);
        ASSERT_TRUE(ui && ui->pauseBtn && ui->thermalViewBtn);
        check.Tap(ui->pauseBtn->button, "paused", 6);
        check.Tap(ui->thermalViewBtn->button, "heat view", 6);
        check.Tap(ui->thermalViewBtn->button, "colour view", 6);
        check.Tap(ui->pauseBtn->button, "running", 6);
        auto* palette = Find<Tessark::UI::ElementOptionPanel>(s);
        ASSERT_NE(palette, nullptr);
        check.Tap(palette->openBtn, "the palette opening", 40);
        ASSERT_TRUE(palette->IsDisplay());
        for (int i = 0; i < 20; ++i) check.Frame("settling");
        // Settled: nothing to draw; a window still presents the frame.
        const size_t drawn = s.platform().framesDrawn(), presented = s.platform().framesPresented();
        for (int i = 0; i < 3; ++i) check.Frame("settled");
        EXPECT_EQ(s.platform().framesDrawn(), drawn) << "a settled palette drew rows";
        EXPECT_EQ(s.platform().framesPresented(), presented + (present ? 3 : 0));
        const float x = w / 2, y = h * 0.45f;
        check.Frame("pressed", {{.kind = K::Down, .x = x, .y = y}});
        for (int step = 1; step <= 6; ++step) check.Frame("dragged", {{.kind = K::Move, .x = x, .y = y - 25.f * step}});
        check.Frame("let go", {{.kind = K::Up, .x = x, .y = y - 150.f}});
        for (int i = 0; i < 20; ++i) check.Frame("gliding");
        check.Tap(palette->_closeBtn, "the palette closing", 40);
        EXPECT_LT(check.Median(), static_cast<size_t>(h)) << "every frame redrew the whole screen";
        session->reset();
        fs::remove_all(o.dataDir);
    }
}

// A window without an accelerated renderer (here on SDL's display-less driver) composes its
// frames in a canvas of its own, drawing only what changed, and copies the whole canvas to
// the window's surface every frame, changed or not.
TEST(Damage, AWindowWithoutAnAcceleratedRendererPresentsItsKeptCanvasEveryFrame) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Sdl::SdlPlatform::Options o;
    o.width = 120;
    o.height = 140;
    o.audio = false;
    auto created = Sdl::SdlPlatform::Create(o);
    // The reference: a window of the same kind drawing every command through SDL (the
    // canvas takes the window's pixel layout, whose blends SDL rounds its own way).
    o.drawEveryCommand = true;
    auto reference = Sdl::SdlPlatform::Create(o);
    ::unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(created) << created.error();
    ASSERT_TRUE(reference) << reference.error();
    auto& window = **created;
    auto& plain = *reference;
    ASSERT_EQ(window.width(), 120);
    std::mt19937 rnd(3);
    Layers layers(rnd);
    for (int frame = 0; frame < 30; ++frame) {
        if (frame % 3 == 1) {
            Paint(*layers.textures[0], rnd, static_cast<int>(rnd() % 40), false);
            layers.textures[0]->Apply();
        } else if (frame % 3 == 2) {
            layers.list[7].rect.x += 1;
        }
        window.Render(layers.list);
        plain->Render(layers.list);
        EXPECT_EQ(Differing(window.ReadPixels().value(), plain->ReadPixels().value()), 0u) << "frame " << frame;
        auto shown = window.ReadPresented();
        ASSERT_TRUE(shown) << shown.error();
        EXPECT_EQ(Differing(*shown, plain->ReadPresented().value()), 0u) << "frame " << frame << " as presented";
        EXPECT_EQ(window.framesPresented(), static_cast<size_t>(frame + 1));
        if (frame > 0 && frame % 3 != 0) {
            EXPECT_LT(window.lastFrameStats().rowsDrawn, 140u) << "frame " << frame;
        }
    }
    EXPECT_EQ(window.framesDrawn(), 21u) << "the unchanged frames drew rows";
    EXPECT_EQ(window.framesKept(), 0u);
}

// A picture's rows changed in a frame drawn whole (the list changed too) are taken as drawn:
// changed back in the next frame, they are drawn again.
TEST(Damage, RowsChangedInAFrameDrawnWholeAndChangedBackAreDrawnAgain) {
    auto plain = Make(120, 140, true);
    auto tracked = Make(120, 140, false);
    ASSERT_TRUE(plain && tracked);
    std::mt19937 rnd(8);
    auto t = Picture(24, 40, rnd, true);
    EUI::DrawList l;
    l.Add(EUI::DrawCommand::Kind::Clear).color = {0.3f, 0.6f, 0.2f, 1};
    Layers::Quad(l, {0, 0, 120, 140}, t, Color::White());
    auto frame = [&](const char* what) {
        plain->Render(l);
        tracked->Render(l);
        EXPECT_EQ(Differing(tracked->ReadPixels().value(), plain->ReadPixels().value()), 0u) << what;
    };
    frame("first");
    Paint(*t, rnd, 3, true);
    t->Apply();
    frame("a row changed");  // the picture's texels are kept from here on
    const std::vector<Color32> was = [&] {
        std::vector<Color32> row;
        for (int x = 0; x < t->width(); ++x) row.push_back(t->GetPixel(x, 20));
        return row;
    }();
    Paint(*t, rnd, 20, true);
    t->Apply();
    Layers::Rect(l, {0, 0, 5, 5}, {1, 0, 0, 1});  // with one more command: drawn whole
    frame("changed in a frame drawn whole");
    EXPECT_EQ(tracked->lastFrameStats().rowsDrawn, 140u);
    for (int x = 0; x < t->width(); ++x) t->SetPixel(x, 20, was[static_cast<size_t>(x)]);
    t->Apply();
    frame("changed back");
    EXPECT_GT(tracked->lastFrameStats().rowsDrawn, 0u);
    EXPECT_LT(tracked->lastFrameStats().rowsDrawn, 140u);
}

// A running world's picture (point-filtered, scaled, over a backdrop) with a few scattered
// texels changed a frame, under see-through pictures, text, a translucent panel and a clip:
// only the pixels showing those texels are drawn again, in small patches apart from the
// bands, and every frame is SDL's; a frame that also moves a picture over them draws a band
// where the patches meet it, and one with changes everywhere goes back to bands.
TEST(Damage, ScatteredChangedTexelsAreDrawnAsPatchesOfTheirPixels) {
    const int w = 160, h = 200;
    auto plain = Make(w, h, true);
    auto tracked = Make(w, h, false);
    ASSERT_TRUE(plain && tracked);
    std::mt19937 rnd(23);
    auto world = Picture(120, 100, rnd, true);
    auto over = Picture(12, 10, rnd, false);
    auto inside = Picture(8, 8, rnd, false);
    EUI::DrawList l;
    l.Add(EUI::DrawCommand::Kind::Clear).color = {0.1f, 0.2f, 0.3f, 1};
    Layers::Rect(l, {0, 0, 160, 200}, {0.02f, 0.03f, 0.05f, 1});
    Layers::Quad(l, {0, 4.6f, 160, 190}, world, Color::White());
    Layers::Quad(l, {20, 100, 70, 50}, over, {1, 1, 1, 0.85f});
    Layers::Text(l, {0, 40, 160, 30}, "Sand Вода", {1, 1, 0.7f, 1});
    Layers::Rect(l, {90, 10, 60, 180}, {0.9f, 0.2f, 0.1f, 0.4f});
    l.Add(EUI::DrawCommand::Kind::PushClip).rect = {100, 120, 40, 50};
    Layers::Quad(l, {90, 110, 50, 50}, inside, Color::White());
    l.Add(EUI::DrawCommand::Kind::PopClip);
    auto check = [&](const std::string& what) {
        plain->Render(l);
        tracked->Render(l);
        EXPECT_EQ(Differing(tracked->ReadPixels().value(), plain->ReadPixels().value()), 0u) << what;
    };
    auto texel = [&] {
        return Color32{static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()), static_cast<uint8_t>(rnd()), 255};
    };
    check("first frame");
    for (int y = 0; y < world->height(); ++y) Paint(*world, rnd, y, true);  // from here on its texels are kept
    world->Apply();
    check("all changed");
    size_t patched = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const int n = 1 + static_cast<int>(rnd() % 6);
        for (int k = 0; k < n; ++k) world->SetPixel(static_cast<int>(rnd() % 120), static_cast<int>(rnd() % 100), texel());
        world->Apply();
        const bool moved = frame % 5 == 4;
        if (moved) l[3].rect.x += frame % 10 == 4 ? 3.f : -3.f;
        check("frame " + std::to_string(frame));
        const Sdl::SdlPlatform::DrawStats st = tracked->lastFrameStats();
        if (!moved) {
            // A changed texel shows in about 1 x 2 pixels; up to six of them.
            EXPECT_EQ(st.bands, 0u) << "frame " << frame;
            EXPECT_LE(st.rowsDrawn, static_cast<size_t>(4 * n)) << "frame " << frame;
            patched += st.patches > 0;
        } else {
            EXPECT_GE(st.bands, 1u) << "frame " << frame;
        }
    }
    EXPECT_GT(patched, 30u);
    // A texel changed in ten rows one above the other, and two texels side by side in one
    // row: each one patch.
    for (int y = 20; y < 30; ++y) world->SetPixel(10, y, texel());
    world->SetPixel(60, 80, texel());
    world->SetPixel(61, 80, texel());
    world->Apply();
    check("a column of texels");
    EXPECT_EQ(tracked->lastFrameStats().patches, 2u);
    EXPECT_EQ(tracked->lastFrameStats().bands, 0u);
    // Twelve texels apart under the translucent panel: a command drawn in many patches is
    // counted once.
    for (int x = 80; x < 110; x += 5)
        for (int y : {30, 50}) world->SetPixel(x, y, texel());
    world->Apply();
    check("texels under the panel");
    const Sdl::SdlPlatform::DrawStats under = tracked->lastFrameStats();
    EXPECT_EQ(under.patches, 12u);
    EXPECT_LE(under.blendedHere + under.blendedBySdl, l.size());
    EXPECT_EQ(under.drawnFromTexture, 1u);
    // A texel under the see-through picture as it moves: the band drawn for the picture holds
    // its pixels, no patch is left.
    world->SetPixel(41, 62, texel());
    world->Apply();
    l[3].rect.x += 2;
    check("a texel under the moved picture");
    EXPECT_GE(tracked->lastFrameStats().bands, 1u);
    EXPECT_EQ(tracked->lastFrameStats().patches, 0u);
    // Changes all over, none alike above each other (too many patches), then everywhere (too
    // many runs of changed texels to keep): drawn in bands.
    for (int rows : {60, 100}) {
        for (int y = 0; y < rows; ++y)
            for (int x = y % 2 * 2; x < world->width(); x += 4) world->SetPixel(x, y, texel());
        world->Apply();
        check("changes in " + std::to_string(rows) + " rows");
        EXPECT_GE(tracked->lastFrameStats().bands, 1u) << rows;
        EXPECT_EQ(tracked->lastFrameStats().patches, 0u) << rows;
    }
}

// Changes far apart make more bands than are drawn: the bands closest together are joined,
// so the rows drawn stay near the rows changed.
TEST(Damage, ManyChangesApartJoinTheBandsClosestTogether) {
    auto plain = Make(60, 200, true);
    auto tracked = Make(60, 200, false);
    ASSERT_TRUE(plain && tracked);
    std::mt19937 rnd(4);
    // Shown at its size (a texel row is a screen row), filtered: its changed rows are marked
    // with the rows around them.
    auto t = Picture(10, 200, rnd, true, true);
    EUI::DrawList l;
    Layers::Quad(l, {0, 0, 10, 200}, t, Color::White());
    plain->Render(l);
    tracked->Render(l);
    Paint(*t, rnd, 0, true);  // from here on the picture's texels are kept
    t->Apply();
    tracked->Render(l);
    // Ten changed rows 16 apart (each dirties a few rows around it), the last two (the top ones on screen) 60 apart.
    std::vector<int> rows;
    for (int k = 0; k < 10; ++k) rows.push_back(10 + 16 * k + (k >= 9 ? 44 : 0));
    for (int r : rows) Paint(*t, rnd, r, true);
    t->Apply();
    plain->Render(l);
    tracked->Render(l);
    EXPECT_EQ(Differing(tracked->ReadPixels().value(), plain->ReadPixels().value()), 0u);
    const size_t drawn = tracked->lastFrameStats().rowsDrawn;
    // Each change dirties at most 7 rows; joining two 16 apart adds at most 16.
    EXPECT_LE(drawn, 10u * 7 + 2 * 16) << "bands far apart were joined";
    EXPECT_GE(drawn, 10u);
    EXPECT_EQ(tracked->lastFrameStats().bands, 8u);
    // Two rows changed a few rows apart are drawn as one band.
    Paint(*t, rnd, 100, true);
    Paint(*t, rnd, 110, true);
    t->Apply();
    plain->Render(l);
    tracked->Render(l);
    EXPECT_EQ(Differing(tracked->ReadPixels().value(), plain->ReadPixels().value()), 0u);
    EXPECT_EQ(tracked->lastFrameStats().bands, 1u);
    EXPECT_EQ(tracked->lastFrameStats().rowsDrawn, 17u) << "rows 100 and 110 with three either side";
}

// Text in each of its nine anchors, its line changed frame by frame over a picture, a panel
// and a backdrop: the rows and columns its runs take are drawn again, as SDL draws them.
TEST(Damage, ChangedTextInEveryAnchorIsDrawnAgainWhereItsLinesLie) {
    auto plain = Make(160, 140, true);
    auto tracked = Make(160, 140, false);
    ASSERT_TRUE(plain && tracked);
    std::mt19937 rnd(12);
    auto t = Picture(16, 14, rnd, false);
    const char* lines[] = {"Sand", "Вода", "Cài đặt", "W", "Paramètres"};
    for (int anchor = 0; anchor < 9; ++anchor) {
        EUI::DrawList l;
        l.Add(EUI::DrawCommand::Kind::Clear).color = {0.2f, 0.2f, 0.25f, 1};
        Layers::Quad(l, {0, 0, 160, 140}, t, Color::White());
        Layers::Rect(l, {0, 30, 160, 80}, {0.1f, 0.3f, 0.8f, 0.6f});
        EUI::DrawCommand& text = l.Add(EUI::DrawCommand::Kind::Text);
        text.rect = {30.5f, 10.25f, 90, 120};  // tall: each anchor puts the lines far from the others
        text.fontSize = 15;
        text.alignment = static_cast<EUI::TextAnchor>(anchor);
        for (int frame = 0; frame < 6; ++frame) {
            l[3].lines = {lines[frame % 5]};
            if (frame % 2) l[3].lines.push_back(lines[(frame + 2) % 5]);
            plain->Render(l);
            tracked->Render(l);
            EXPECT_EQ(Differing(tracked->ReadPixels().value(), plain->ReadPixels().value()), 0u)
                << "anchor " << anchor << ", frame " << frame;
            if (frame > 0) {
                EXPECT_LT(tracked->lastFrameStats().rowsDrawn, 140u) << "anchor " << anchor;
            }
        }
    }
}
