#include "engine/sdl/SdlPlatform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <numeric>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameProfile.h"
#include "engine/input/Input.h"

namespace Tessark::Engine::Sdl {
namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

// A run of text in one font: the key of the measured widths and of the rendered runs. The
// view form finds an entry without copying the text.
struct RunKey {
    std::string text;
    int px = 0;
    bool bold = false;
};
struct RunKeyView {
    std::string_view text;
    int px = 0;
    bool bold = false;
};
struct RunHash {
    using is_transparent = void;
    size_t operator()(const RunKeyView& k) const {
        return std::hash<std::string_view>{}(k.text) ^ (static_cast<size_t>(k.px) * 2654435761u) ^ (k.bold ? 0x9e37u : 0);
    }
    size_t operator()(const RunKey& k) const { return (*this)(RunKeyView{k.text, k.px, k.bold}); }
};
struct RunEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return a.px == b.px && a.bold == b.bold && std::string_view(a.text) == std::string_view(b.text);
    }
};
template <class V>
using RunMap = std::unordered_map<RunKey, V, RunHash, RunEqual>;

int FontPixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 4, 400); }

// Row y of 32-bit pixels stored `pitch` bytes apart.
uint32_t* PixelRow(void* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
}

class TtfMeasurer final : public UI::ITextMeasurer {
public:
    std::function<TTF_Font*(float, bool)> font;
    float Width(const std::string& text, float size, bool bold) override {
        if (text.empty()) return 0;
        RunKeyView key{text, FontPixels(size), bold};
        if (auto it = _widths.find(key); it != _widths.end()) return it->second;
        TTF_Font* f = font(size, bold);
        int w = 0, h = 0;
        if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
        // Wrapping measures every growing prefix of a text; a text that changes every frame
        // would fill the cache without end, so it starts afresh past a bound.
        if (_widths.size() >= 16384) _widths.clear();
        _widths.emplace(RunKey{text, key.px, bold}, static_cast<float>(w));
        return static_cast<float>(w);
    }
    float LineHeight(float size) override {
        TTF_Font* f = font(size, false);
        return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.2f;
    }

private:
    RunMap<float> _widths;
};

void AudioCallback(void*, Uint8* stream, int len) {
    AudioMixer::Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}
}  // namespace

struct SdlPlatform::Impl {
    Options options;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_AudioDeviceID audio = 0;
    SDL_Sensor* accel = nullptr;
    bool sdlStarted = false;
    bool ttfStarted = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
        std::weak_ptr<Texture2D> source;
    };
    std::map<uint64_t, CachedTexture> textures;
    size_t uploads = 0;
    // How SDL's software renderer rounds a kind of see-through blit (BlendRow). Sdl: none of
    // ours gives exactly its result, so SDL draws that kind.
    enum class Rounding : uint8_t { Unknown, Sdl, Modulated, Direct, Shifted };
    // The texel of every column and row of a nearest-neighbour scaled picture, taken from
    // SDL's own scaling of a picture whose every texel holds its coordinates; `separable`
    // when each column and each row keeps one texel throughout.
    struct ScaleMaps {
        int texW = 0, texH = 0, w = 0, h = 0;
        SDL_Rect part{0, 0, 0, 0};
        std::vector<int> column, row;
        bool separable = false;
        bool ascending = false;  // separable, and neither map goes back (a texel's pixels lie together)
        // Ascending: the first column (row) of the image showing texel column (row) v or one
        // after it, for v up to the texture's width (height).
        std::vector<int> columnOf, rowOf;
        uint64_t lastUsed = 0;
    };
    struct Shifts {
        int r, g, b, a;
    };
    struct InkRun {
        int x0 = 0, x1 = 0;
        bool whole = false;
    };
    static constexpr int inkGap = 4;  // empty pixels that end a run

    // The runs of ready pixels (alpha at `as`) that are not empty, row by row.
    static void FindInkRuns(const std::vector<uint32_t>& ready, int w, int h, unsigned as, std::vector<InkRun>& runs,
                            std::vector<uint32_t>& rowRuns) {
        runs.clear();
        rowRuns.assign(static_cast<size_t>(h) + 1, 0);
        for (int y = 0; y < h; ++y) {
            rowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
            const uint32_t* row = ready.data() + static_cast<size_t>(y) * w;
            auto alpha = [&](int x) { return (row[x] >> as) & 255u; };
            for (int x = 0; x < w; ++x) {
                if (alpha(x) == 0) continue;
                InkRun run{x, x + 1, true};
                for (int n = x; n < w && n - (run.x1 - 1) <= inkGap; ++n) {
                    if (alpha(n) == 0) continue;
                    // An empty pixel inside makes the run mixed too.
                    const bool next = n == x || n == run.x1;
                    run.whole = run.whole && next && alpha(n) == 255u;
                    run.x1 = n + 1;
                }
                runs.push_back(run);
                x = run.x1 - 1;
            }
        }
        rowRuns[static_cast<size_t>(h)] = static_cast<uint32_t>(runs.size());
    }
    // A translucent fill mixed into a picture's rows [y0, y1) as it goes down.
    struct BlendTable;
    struct MixedFill {
        const BlendTable* table = nullptr;
        int y0 = 0, y1 = 0;
    };
    static Shifts ShiftsOf(const SDL_PixelFormat* f) { return {f->Rshift, f->Gshift, f->Bshift, f->Ashift}; }
    size_t framesKept = 0, framesPresented = 0, framesDrawn = 0;
    // Headless, presenting every frame: the window's back buffer the canvas is copied into.
    SDL_Surface* backBuffer = nullptr;

    // A window without an accelerated renderer: the canvas at the window surface's size.
    bool windowCanvas = false;
    bool MakeWindowCanvas() {
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws) return false;
        const Uint32 f = ws->format->format;
        // The window's own layout when it has one with alpha; XRGB takes ARGB (a plain copy).
        const Uint32 format = f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888 ? Uint32(SDL_PIXELFORMAT_ARGB8888)
                              : ws->format->BytesPerPixel == 4 && ws->format->Amask ? f
                                                                                     : Uint32(SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, ws->w, ws->h, 32, format);
        SDL_Renderer* r = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
        if (!r) {
            SDL_FreeSurface(canvas);
            return false;
        }
        if (renderer) {
            // Everything made for the old renderer goes with it.
            for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
            textures.clear();
            for (auto& [key, run] : runs) run.Free();
            runs.clear();
            for (auto& [key, q] : quads) q.Free();
            quads.clear();
            lastQuads.clear();
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(surface);
        surface = canvas;
        renderer = r;
        windowCanvas = true;
        drawnCount = 0;  // drawn whole next
        return true;
    }

    // A resized window surface takes a canvas of its size.
    void FollowWindowSize() {
        SDL_Surface* ws = windowCanvas ? SDL_GetWindowSurface(window) : nullptr;
        if (!ws || (ws->w == surface->w && ws->h == surface->h)) return;
        if (!MakeWindowCanvas()) Log::Error(std::string("window canvas failed: ") + SDL_GetError());
    }

    void PresentToWindow() {
        SDL_RenderFlush(renderer);
        SDL_Surface* ws = SDL_GetWindowSurface(window);
        if (!ws) return;
        if (CopyCanvas(ws) && SDL_UpdateWindowSurface(window) == 0) ++framesPresented;
    }

    // The canvas copied whole into `to` (of its size): rows copied as they are when the
    // colours lie alike (XRGB takes ARGB as it is), else converted by SDL.
    bool CopyCanvas(SDL_Surface* to) {
        const SDL_PixelFormat* a = surface->format;
        const SDL_PixelFormat* b = to->format;
        if (to->w == surface->w && to->h == surface->h && a->BytesPerPixel == 4 && b->BytesPerPixel == 4 &&
            a->Rmask == b->Rmask && a->Gmask == b->Gmask && a->Bmask == b->Bmask && (b->Amask == 0 || b->Amask == a->Amask)) {
            if (SDL_MUSTLOCK(to) && SDL_LockSurface(to) != 0) return false;
            const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
            for (int y = 0; y < surface->h; ++y)
                std::memcpy(PixelRow(to->pixels, to->pitch, y), PixelRow(surface->pixels, surface->pitch, y), rowBytes);
            if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
            return true;
        }
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        return SDL_BlitSurface(surface, nullptr, to, nullptr) == 0;
    }

    // The whole canvas copied out, as a window presents its frame, changed or not.
    void Present() {
        SDL_RenderFlush(renderer);
        if (!surface) return;
        if (backBuffer && (backBuffer->w != surface->w || backBuffer->h != surface->h)) {
            SDL_FreeSurface(backBuffer);
            backBuffer = nullptr;
        }
        if (!backBuffer) {
            backBuffer = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, surface->format->format);
            if (!backBuffer) return;
        }
        if (CopyCanvas(backBuffer)) ++framesPresented;
    }
    // Quads of the software renderer, by texture, part, size and filter.
    struct QuadKey {
        uint64_t id = 0;
        int x = 0, y = 0, w = 0, h = 0, dstW = 0, dstH = 0;
        int cropX = 0, cropY = 0, cropW = 0, cropH = 0;  // the part on the screen
        bool linear = false;
        bool operator==(const QuadKey&) const = default;
    };
    struct QuadHash {
        size_t operator()(const QuadKey& k) const {
            size_t h = std::hash<uint64_t>{}(k.id);
            for (int v : {k.x, k.y, k.w, k.h, k.dstW, k.dstH, k.cropX, k.cropY, k.cropW, k.cropH, int(k.linear)})
                h = h * 1000003u ^ static_cast<size_t>(v);
            return h;
        }
    };
    struct ScaledQuad {
        SDL_Surface* source = nullptr;     // over the texture's own pixels
        const void* sourcePixels = nullptr;
        SDL_Surface* stretched = nullptr;  // bilinear: the stretch in the texture's format
        SDL_Surface* scaled = nullptr;     // the picture at its final size
        SDL_Texture* picture = nullptr;    // its part on the screen, flipped, as drawn
        Uint32 format = 0;
        bool opaque = false;
        SDL_Rect ink{0, 0, 0, 0};  // the part of the picture with any alpha
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        std::weak_ptr<Texture2D> owner;  // the quad goes with its texture
        int prepares = 0;
        // Drawn straight from the texture's pixels through the scale maps, without a scaled
        // copy: a point-filtered picture whose pixels change (a running world's), for which
        // the copy would be made anew every frame.
        bool direct = false;
        std::shared_ptr<const ScaleMaps> maps;
        int cropX = 0, cropY = 0, imageH = 0;  // the part shown, in the scaled image
        // The picture in the tints it was drawn in lately (buttons of one size in two colours
        // share a quad): an opaque one as a copy in that tint in the screen's format
        // (`tinted`; `uniform` when it is one colour all over), a see-through one made ready
        // for the blend (ReadyPixel).
        struct Tint {
            uint32_t rgba = 0;
            uint64_t lastUsed = 0;  // 0: free
            bool tintDone = false;
            SDL_Texture* tinted = nullptr;
            bool uniform = false;
            Uint8 colour[4] = {0, 0, 0, 0};
            std::vector<uint32_t> ready;
            Rounding readyHow = Rounding::Unknown;
            // Per row of `ready`, the runs of its pixels that are not empty (a few empty ones
            // between may be taken in), whole when every pixel has whole alpha: the row's runs
            // are runs[rowRuns[y]] up to runs[rowRuns[y + 1]].
            std::vector<InkRun> runs;
            std::vector<uint32_t> rowRuns;
        };
        std::array<Tint, 4> tints;
        // A direct quad over one colour: each texel row as last mixed with that colour for
        // the columns shown, and the texels it was mixed from; a row whose texels are the same
        // again is copied down as it is (a running world changes few of its rows a frame).
        struct MixedRows {
            uint64_t key[4] = {0, 0, 0, 0};  // what else the mix depends on
            int width = 0, texW = 0;
            std::vector<uint32_t> texels;  // texW a row
            std::vector<uint32_t> mixed;   // width a row
            std::vector<uint8_t> made;     // per texel row
            std::vector<uint64_t> checked; // per texel row, the draw that found it current
            std::shared_ptr<const ScaleMaps> maps;
        };
        MixedRows mixedRows;
        Tint& TintSlot(Uint8 r, Uint8 g, Uint8 b, Uint8 a, uint64_t frame) {
            uint32_t rgba = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
            Tint* oldest = &tints[0];
            for (Tint& t : tints) {
                if (t.lastUsed && t.rgba == rgba) {
                    t.lastUsed = frame + 1;
                    return t;
                }
                if (t.lastUsed < oldest->lastUsed) oldest = &t;
            }
            if (oldest->tinted) SDL_DestroyTexture(oldest->tinted);
            *oldest = {};
            oldest->rgba = rgba;
            oldest->lastUsed = frame + 1;
            return *oldest;
        }
        void DropTints() {
            for (Tint& t : tints) {
                if (t.tinted) SDL_DestroyTexture(t.tinted);
                t = {};
            }
        }
        void Free() {
            SDL_FreeSurface(source);
            SDL_FreeSurface(stretched);
            SDL_FreeSurface(scaled);
            if (picture) SDL_DestroyTexture(picture);
            DropTints();
            *this = {};
        }
    };
    std::unordered_map<QuadKey, ScaledQuad, QuadHash> quads;
    static constexpr uint64_t quadUnusedFrames = 120;
    bool software = false;
    // Rendered text runs, white, tinted when drawn; dropped once unused for a while.
    struct CachedRun {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        SDL_Surface* pixels = nullptr;  // the run as rendered, in the texture's format
        // Made ready for the blend in the last tint (ReadyPixel).
        std::vector<uint32_t> ready;
        uint32_t readyTint = 0;
        Rounding readyHow = Rounding::Unknown;
        void Free() {
            if (texture) SDL_DestroyTexture(texture);
            SDL_FreeSurface(pixels);
            texture = nullptr;
            pixels = nullptr;
        }
    };
    RunMap<CachedRun> runs;
    uint64_t frame = 0;
    static constexpr uint64_t runUnusedFrames = 300;
    static constexpr size_t maxRuns = 4096;
    TtfMeasurer measurer;
    DrawStats stats, lastStats;
    std::vector<SDL_Rect> clips;
    int outW = 0, outH = 0;
    SDL_Rect visible{0, 0, 0, 0};  // the screen within the current clip
    bool cull = true;
    std::vector<SDL_Vertex> vertices;

    ~Impl() {
        UI::SetTextMeasurer(nullptr);
        for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
        for (auto& [key, r] : runs) r.Free();
        for (auto& [key, q] : quads) q.Free();
        if (blendRenderer) SDL_DestroyRenderer(blendRenderer);
        SDL_FreeSurface(blendScratch);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (audio) SDL_CloseAudioDevice(audio);
        if (accel) SDL_SensorClose(accel);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        SDL_FreeSurface(backBuffer);
        if (window) SDL_DestroyWindow(window);
        if (ttfStarted) TTF_Quit();
        if (sdlStarted) SDL_Quit();
    }

    int OutputHeight() const {
        int w = 0, h = 0;
        if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
        return h;
    }

    TTF_Font* Font(float size, bool bold) {
        int px = FontPixels(size);
        auto key = std::make_pair(px, bold);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont((bold ? options.boldFontPath : options.fontPath).c_str(), px);
        if (!f && bold) f = TTF_OpenFont(options.fontPath.c_str(), px);
        if (!f) Log::Error(std::string("Font not loaded: ") + TTF_GetError());
        fonts[key] = f;
        return f;
    }

    SDL_FRect ToSdl(const Rect& r, int outH) const {
        return {r.x, static_cast<float>(outH) - (r.y + r.height), r.width, r.height};
    }

    SDL_Texture* Upload(const std::shared_ptr<Texture2D>& t) {
        auto& c = textures[t->id()];
        if (c.texture && (c.w != t->width() || c.h != t->height())) {
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
        if (!c.texture) {
            c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, t->width(),
                                          t->height());
            if (!c.texture) return nullptr;
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            c.w = t->width();
            c.h = t->height();
            c.version = 0;
            c.source = t;
        }
        SDL_SetTextureScaleMode(c.texture, t->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (c.version != t->version()) {
            FrameProfile::Scope upload(FramePart::TextureUpload);
            // Rows go up as they are (row 0 first) and the picture is drawn flipped.
            SDL_UpdateTexture(c.texture, nullptr, t->GetRawTextureData().data(), t->width() * 4);
            c.version = t->version();
            ++uploads;
        }
        return c.texture;
    }

    // A textured quad on the software renderer. Drawn flipped, that renderer scales the
    // picture into a scratch surface, flips it into another and blends that, allocating
    // and clearing both on every draw. Here the same steps run only when the texture's
    // pixels, the part shown, the size or the filter changed, into surfaces kept for the
    // quad, and a frame costs the final blend alone. A point-filtered picture whose pixels
    // have changed since it was first made is drawn straight from the texture instead,
    // when `tint` (r, g, b, a) is blended here (`direct`). Null when nothing of it is on
    // screen; `shown` is where the picture goes.
    // Where a quad's picture lies: the texture's `part` shown, the whole scaled image on the
    // screen (`full`, which may reach past it) and whether it is scaled; false when nothing
    // of it is drawn.
    static bool PlaceQuad(const Texture2D& t, const SDL_Rect& src, const SDL_FRect& dstF, SDL_Rect& part, SDL_Rect& full,
                          bool& scaled) {
        SDL_Rect dst{static_cast<int>(dstF.x), static_cast<int>(dstF.y), static_cast<int>(dstF.w), static_cast<int>(dstF.h)};
        if (dst.w <= 0 || dst.h <= 0) return false;
        SDL_Rect whole{0, 0, t.width(), t.height()};
        if (!SDL_IntersectRect(&src, &whole, &part)) return false;
        scaled = !(part.x == 0 && part.y == 0 && part.w == t.width() && part.h == t.height() && dst.w == part.w &&
                   dst.h == part.h);
        full = {dst.x, dst.y, scaled ? dst.w : part.w, scaled ? dst.h : part.h};
        return true;
    }

    // The quad each command of the list used last (`slot`: its place in the list): the same
    // key again finds it without the table. Emptied whenever quads go.
    struct LastQuad {
        QuadKey key;
        ScaledQuad* quad = nullptr;
    };
    std::vector<LastQuad> lastQuads;
    ScaledQuad& QuadFor(const QuadKey& key, size_t slot) {
        if (slot == noSlot) return quads[key];
        if (slot >= lastQuads.size()) lastQuads.resize(slot + 1);
        LastQuad& last = lastQuads[slot];
        if (!last.quad || !(last.key == key)) {
            last.key = key;
            last.quad = &quads[key];
        }
        return *last.quad;
    }
    static constexpr size_t noSlot = ~size_t{0};

    ScaledQuad* PlanScaledQuad(const std::shared_ptr<Texture2D>& t, SDL_Rect src, const SDL_FRect& dstF, SDL_Rect& shown,
                               const Uint8* tint = nullptr, bool direct = false, size_t slot = noSlot) {
        SDL_Rect part, full;
        bool scaled = false;
        if (!PlaceQuad(*t, src, dstF, part, full, scaled)) return nullptr;
        const SDL_Rect dst{full.x, full.y, static_cast<int>(dstF.w), static_cast<int>(dstF.h)};
        bool linear = t->filterMode != FilterMode::Point;
        // Only the part on the screen is kept and blended (a picture may be far larger).
        SDL_Rect screen{0, 0, outW, outH};
        if (!SDL_IntersectRect(&full, &screen, &shown)) return nullptr;
        if (cull && !SDL_HasIntersection(&shown, &visible)) return nullptr;
        SDL_Rect crop{shown.x - full.x, shown.y - full.y, shown.w, shown.h};
        QuadKey key{t->id(), part.x, part.y, part.w, part.h, dst.w, dst.h, crop.x, crop.y, crop.w, crop.h, linear};
        ScaledQuad& q = QuadFor(key, slot);
        q.lastUsed = frame;
        bool changed = q.version != t->version() ||
                       (q.direct && (q.maps->texW != t->width() || q.maps->texH != t->height()));
        // A picture made once and then changed is taken to change again.
        bool wantDirect = direct && tint && !linear && surface && surface->format->BytesPerPixel == 4 &&
                          (q.direct || (changed && q.prepares > 0)) &&
                          RoundingFor(scaled ? Uint32(SDL_PIXELFORMAT_ARGB8888) : Uint32(SDL_PIXELFORMAT_RGBA32),
                                      tint[0] != 255 || tint[1] != 255 || tint[2] != 255, tint[3] != 255) != Rounding::Sdl;
        if (wantDirect && (changed || !q.direct)) {
            FrameProfile::Scope upload(FramePart::TextureUpload);
            if (auto maps = MapsFor(*t, part, full.w, full.h, scaled); maps && maps->separable) {
                // The mixed rows check their texels themselves: they stay for the changed picture.
                ScaledQuad::MixedRows mixedRows = std::move(q.mixedRows);
                q.Free();
                q.mixedRows = std::move(mixedRows);
                q.lastUsed = frame;
                q.direct = true;
                q.maps = std::move(maps);
                q.cropX = crop.x;
                q.cropY = crop.y;
                q.imageH = full.h;
                q.format = scaled ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
                ScanTexels(q, *t, crop);
                q.version = t->version();
                q.owner = t;
                q.prepares = 1;
                ++uploads;
            } else {
                wantDirect = false;
            }
        }
        if (q.direct && wantDirect) return &q;
        if (!q.picture || changed || q.direct) {
            FrameProfile::Scope upload(FramePart::TextureUpload);
            int prepares = q.prepares;
            if (q.direct) q.Free();
            q.lastUsed = frame;
            if (!PrepareQuad(q, *t, part, dst.w, dst.h, crop, scaled, linear)) return nullptr;
            q.version = t->version();
            q.owner = t;
            q.prepares = prepares + 1;
            ++uploads;
        }
        return &q;
    }

    // The scale maps of a picture part drawn at w x h (kept while used).
    std::vector<std::shared_ptr<ScaleMaps>> scaleMaps;
    std::shared_ptr<const ScaleMaps> MapsFor(const Texture2D& t, const SDL_Rect& part, int w, int h, bool scaled) {
        for (auto& m : scaleMaps)
            if (m->texW == t.width() && m->texH == t.height() && m->w == w && m->h == h && SameRect(m->part, part)) {
                m->lastUsed = frame;
                return m;
            }
        auto m = std::make_shared<ScaleMaps>();
        m->texW = t.width();
        m->texH = t.height();
        m->w = w;
        m->h = h;
        m->part = part;
        m->lastUsed = frame;
        m->column.resize(w);
        m->row.resize(h);
        if (!scaled) {
            std::iota(m->column.begin(), m->column.end(), part.x);
            std::iota(m->row.begin(), m->row.end(), part.y);
            m->separable = true;
        } else {
            // The same scaling as PrepareQuad's, of texels holding their own coordinates.
            SDL_Surface* coded = SDL_CreateRGBSurfaceWithFormat(0, t.width(), t.height(), 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Surface* out = SDL_CreateRGBSurface(0, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
            if (coded && out && t.width() <= 65536 && t.height() <= 65536) {
                SDL_SetSurfaceBlendMode(coded, SDL_BLENDMODE_NONE);
                for (int y = 0; y < t.height(); ++y) {
                    auto* row = PixelRow(coded->pixels, coded->pitch, y);
                    for (int x = 0; x < t.width(); ++x)
                        row[x] = SDL_MapRGBA(coded->format, Uint8(x & 255), Uint8(x >> 8), Uint8(y & 255), Uint8(y >> 8));
                }
                SDL_Rect from = part, to{0, 0, w, h};
                m->separable = SDL_BlitScaled(coded, &from, out, &to) == 0;
                for (int y = 0; y < h && m->separable; ++y) {
                    const auto* row = PixelRow(out->pixels, out->pitch, y);
                    for (int x = 0; x < w; ++x) {
                        Uint8 xl, xh, yl, yh;
                        SDL_GetRGBA(row[x], out->format, &xl, &xh, &yl, &yh);
                        int tx = xl | xh << 8, ty = yl | yh << 8;
                        if (y == 0) m->column[x] = tx;
                        if (x == 0) m->row[y] = ty;
                        if (tx != m->column[x] || ty != m->row[y] || tx >= t.width() || ty >= t.height()) {
                            m->separable = false;
                            break;
                        }
                    }
                }
            }
            SDL_FreeSurface(coded);
            SDL_FreeSurface(out);
        }
        m->ascending = m->separable && std::is_sorted(m->column.begin(), m->column.end()) &&
                       std::is_sorted(m->row.begin(), m->row.end());
        if (m->ascending) {
            auto firsts = [](const std::vector<int>& map, int n, std::vector<int>& of) {
                of.resize(static_cast<size_t>(n) + 1);
                for (int v = 0; v <= n; ++v)
                    of[static_cast<size_t>(v)] = static_cast<int>(std::lower_bound(map.begin(), map.end(), v) - map.begin());
            };
            firsts(m->column, t.width(), m->columnOf);
            firsts(m->row, t.height(), m->rowOf);
        }
        if (scaleMaps.size() >= 32)
            scaleMaps.erase(std::min_element(scaleMaps.begin(), scaleMaps.end(),
                                             [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; }));
        scaleMaps.push_back(m);
        return m;
    }

    // Whether the texels a direct quad shows are all opaque, and whether any has alpha (its
    // ink is then the whole part shown, none otherwise).
    void ScanTexels(ScaledQuad& q, const Texture2D& t, const SDL_Rect& crop) {
        const ScaleMaps& m = *q.maps;
        // The picture's rows are the scaled image's, flipped.
        auto [x0, x1] = std::minmax_element(m.column.begin() + crop.x, m.column.begin() + crop.x + crop.w);
        auto [y0, y1] = std::minmax_element(m.row.begin() + (q.imageH - crop.y - crop.h), m.row.begin() + (q.imageH - crop.y));
        auto texels = t.GetRawTextureData();
        uint8_t alphaAnd = 255, alphaOr = 0;
        for (int y = *y0; y <= *y1; ++y) {
            const Color32* row = texels.data() + static_cast<size_t>(y) * t.width();
            for (int x = *x0; x <= *x1; ++x) {
                alphaAnd &= row[x].a;
                alphaOr |= row[x].a;
            }
        }
        q.opaque = alphaAnd == 255;
        q.ink = alphaOr ? SDL_Rect{0, 0, crop.w, crop.h} : SDL_Rect{0, 0, 0, 0};
    }

    // A picture put down straight from its texture, `mixedIn` fills mixed into it, over a fill
    // or not.
    void CountDirectBlend(size_t mixedIn, bool overFill) {
        stats.fillsMixedIn += mixedIn;
        ++stats.blendedHere;
        ++stats.drawnFromTexture;
        stats.mixedOverFill += overFill;
    }

    // Blends the planned quad's part `keep` (of `shown`; the rest is covered later or
    // clipped away). Only the picture's inked part is put down: fully transparent pixels
    // leave the screen as it is.
    // `hole`: left out of a one-colour fill; `under`: with `overFill`, the one colour a
    // direct quad goes down over.
    // `mixed`: with `under`, the translucent fills mixed in as well.
    // `planKeep`: `keep` before a damage-limited draw cut it (null: the same).
    void BlendScaledQuad(ScaledQuad& q, const Texture2D& t, const SDL_Rect& shown, const SDL_Rect& keep, Uint8 r,
                         Uint8 g, Uint8 b, Uint8 a, const SDL_Rect& hole = {0, 0, 0, 0}, const uint32_t* under = nullptr,
                         std::span<const MixedFill> mixed = {}, const SDL_Rect* planKeep = nullptr) {
        SDL_Rect ink{shown.x + q.ink.x, shown.y + q.ink.y, q.ink.w, q.ink.h}, to;
        if (!SDL_IntersectRect(&ink, &keep, &to)) return;
        if (q.direct) {
            SDL_Rect whole = to;
            if (planKeep && !SDL_IntersectRect(&ink, planKeep, &whole)) whole = to;
            BlendDirect(q, t, shown, std::span(&to, 1), whole, r, g, b, a, under, under ? mixed : std::span<const MixedFill>{});
            CountDirectBlend(under ? mixed.size() : 0, under != nullptr);
            return;
        }
        SDL_Rect from{to.x - shown.x, to.y - shown.y, to.w, to.h};
        SDL_Texture* drawn = q.picture;
        ScaledQuad::Tint* tinted = nullptr;
        // An opaque picture at full alpha covers what is below: blending it gives its own
        // (tinted) colours, so the tinted copy is put down without the per-pixel blend.
        if (q.opaque && a == 255) {
            tinted = &q.TintSlot(r, g, b, 255, frame);
            if (!tinted->tintDone) TintQuad(q, *tinted, r, g, b);
            drawn = tinted->tinted;
        }
        if (drawn && drawn != q.picture) {
            if (tinted->uniform) {
                const Uint8* u = tinted->colour;
                if (exactBlend && FillHere(to, hole, u[0], u[1], u[2], u[3])) return;
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, u[0], u[1], u[2], u[3]);
                SDL_RenderFillRect(renderer, &to);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                return;
            }
            SDL_RenderCopy(renderer, drawn, &from, &to);
            return;
        }
        if (!(q.opaque && a == 255) && exactBlend && OwnBlend(q, from, to, r, g, b, a, under, mixed)) {
            ++stats.blendedHere;
            stats.mixedOverFill += under != nullptr;
            stats.fillsMixedIn += under ? mixed.size() : 0;
            return;
        }
        if (under) {
            // Planned to go down mixed but left to SDL after all: the fill's colour first, the
            // mixed fills after.
            Uint8 u[4];
            SDL_GetRGBA(*under, surface->format, &u[0], &u[1], &u[2], &u[3]);
            FillHere(to, {0, 0, 0, 0}, u[0], u[1], u[2], u[3]);
        }
        if (!(q.opaque && a == 255)) ++stats.blendedBySdl;
        SDL_SetTextureBlendMode(q.picture, q.opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(q.picture, r, g, b);
        SDL_SetTextureAlphaMod(q.picture, a);
        SDL_RenderCopy(renderer, q.picture, &from, &to);
        for (const MixedFill& m : under ? mixed : std::span<const MixedFill>{}) {
            SDL_Rect rows{to.x, m.y0, to.w, m.y1 - m.y0}, none{0, 0, 0, 0}, part;
            if (SDL_IntersectRect(&rows, &to, &part)) BlendFill(part, none, *m.table);
        }
    }

    // A direct quad's part `to` of the screen, from the texels the scale maps give each
    // pixel; rows of the picture showing the same texel row are read once.
    std::vector<uint32_t> readyRow;
    // With `under`, every pixel of `to` is known to hold that one colour: the picture's rows
    // are mixed with it once per texel and copied down whole, and a texel row that is the
    // same as when it was last mixed this way is copied down again without mixing.
    // The fills in `mixed` are then blended into each such row whose screen row they span.
    // `whole` (holding `to`): the part the plan draws, of which a damage-limited draw puts down
    // `to`; the kept rows are made for all of its columns.
    // Several parts `tos` of one plan (the patches) are put down in one go.
    void BlendDirect(ScaledQuad& q, const Texture2D& t, const SDL_Rect& shown, std::span<const SDL_Rect> tos,
                     const SDL_Rect& whole, Uint8 r, Uint8 g, Uint8 b, Uint8 a, const uint32_t* under,
                     std::span<const MixedFill> mixed) {
        if (tos.empty()) return;
        Rounding how = RoundingFor(q.format, r != 255 || g != 255 || b != 255, a != 255);
        SDL_RenderFlush(renderer);
        const ScaleMaps& m = *q.maps;
        auto texels = t.GetRawTextureData();
        static_assert(sizeof(Color32) == 4);
        // The texture's pixels are RGBA bytes in memory.
        const Shifts in = TexelShifts(), out = ShiftsOf(surface->format);
        const bool keepable = under && static_cast<size_t>(t.height()) * static_cast<size_t>(whole.w) <= (size_t{1} << 22);
        if (!keepable && tos.size() > 1) {
            // Rows made for each part's own columns.
            for (const SDL_Rect& to : tos) BlendDirect(q, t, shown, std::span(&to, 1), whole, r, g, b, a, under, mixed);
            return;
        }
        const SDL_Rect& madeFor = keepable ? whole : tos[0];  // the columns a row is made for
        const int columnsFrom = q.cropX + (madeFor.x - shown.x);
        const int* columns = m.column.data() + columnsFrom;
        auto throughFills = [&](uint32_t v, unsigned fills) { return ThroughFills(mixed, fills, v, out); };
        auto mix = [&](uint32_t texel, unsigned fills) {
            uint32_t v = ReadyPixel(how, texel, in, out, r, g, b, a);
            if (!under) return v;
            uint32_t onFill = *under;
            BlendReady(how, &v, &onFill, 1, out);
            return throughFills(onFill, fills);
        };
        // `was`: the texels `row` was last made from; only the columns whose texel changed
        // are made again (a running world changes a few texels of a row), found texel by
        // texel when the maps tell each texel's columns.
        auto makeRow = [&](const uint32_t* texRow, uint32_t* row, unsigned fills, const uint32_t* was = nullptr) {
            if (was && !m.columnOf.empty() && madeFor.w > 0) {
                const int lo = columnsFrom, hi = columnsFrom + madeFor.w;
                for (int tx = columns[0]; tx <= columns[madeFor.w - 1]; ++tx) {
                    if (texRow[tx] == was[tx]) continue;
                    const int x0 = std::max(m.columnOf[static_cast<size_t>(tx)], lo) - lo;
                    const int x1 = std::min(m.columnOf[static_cast<size_t>(tx) + 1], hi) - lo;
                    if (x0 < x1) std::fill(row + x0, row + x1, mix(texRow[tx], fills));
                }
                return;
            }
            for (int x = 0; x < madeFor.w; ++x) {
                if (was && texRow[columns[x]] == was[columns[x]]) continue;
                if (x > 0 && columns[x] == columns[x - 1]) {
                    row[x] = row[x - 1];
                    continue;
                }
                row[x] = mix(texRow[columns[x]], fills);
            }
        };
        // Kept for pictures up to 4M mixed pixels (16 MB), without the fills.
        ScaledQuad::MixedRows* kept = nullptr;
        if (keepable) {
            kept = &q.mixedRows;
            const uint64_t key[4] = {uint64_t{*under} | uint64_t{r} << 32 | uint64_t{g} << 40 | uint64_t{b} << 48 | uint64_t{a} << 56,
                                     static_cast<uint64_t>(how) | uint64_t{surface->format->format} << 8,
                                     uint64_t{static_cast<uint32_t>(columnsFrom)}, static_cast<uint64_t>(t.height())};
            if (!std::equal(std::begin(key), std::end(key), std::begin(kept->key)) || kept->maps != q.maps ||
                kept->texW != t.width() || kept->width != madeFor.w) {
                std::copy(std::begin(key), std::end(key), std::begin(kept->key));
                kept->maps = q.maps;
                kept->texW = t.width();
                kept->width = madeFor.w;
                kept->texels.assign(static_cast<size_t>(t.height()) * static_cast<size_t>(t.width()), 0);
                kept->mixed.assign(static_cast<size_t>(t.height()) * static_cast<size_t>(madeFor.w), 0);
                kept->made.assign(static_cast<size_t>(t.height()), 0);
                kept->checked.assign(static_cast<size_t>(t.height()), 0);
            }
        }
        readyRow.resize(static_cast<size_t>(madeFor.w));
        for (const SDL_Rect& to : tos) {
        const int dx = to.x - madeFor.x;
        const uint32_t* row = readyRow.data();
        int lastTexelRow = -1;
        unsigned lastFills = 0;
        for (int y = 0; y < to.h; ++y) {
            // Flipped: the screen's top row shows the scaled image's last row.
            int imageRow = q.imageH - 1 - (q.cropY + (to.y - shown.y) + y);
            int texelRow = m.row[imageRow];
            const unsigned fills = FillsOnRow(mixed, to.y + y);
            if (texelRow != lastTexelRow || fills != lastFills) {
                lastTexelRow = texelRow;
                lastFills = fills;
                const auto* texRow = reinterpret_cast<const uint32_t*>(texels.data() + static_cast<size_t>(texelRow) * t.width());
                if (kept) {
                    const size_t texBytes = static_cast<size_t>(t.width()) * 4;
                    uint32_t* was = kept->texels.data() + static_cast<size_t>(texelRow) * static_cast<size_t>(t.width());
                    uint32_t* base = kept->mixed.data() + static_cast<size_t>(texelRow) * static_cast<size_t>(madeFor.w);
                    uint8_t& made = kept->made[static_cast<size_t>(texelRow)];
                    // Texels do not change within a draw: a row found current is not compared
                    // again in the other bands and patches.
                    uint64_t& checked = kept->checked[static_cast<size_t>(texelRow)];
                    if (!made || (checked != drawCalls && std::memcmp(was, texRow, texBytes) != 0)) {
                        makeRow(texRow, base, 0, made ? was : nullptr);
                        std::memcpy(was, texRow, texBytes);
                        made = 1;
                        ++stats.rowsMixed;
                    }
                    checked = drawCalls;
                    row = base + dx;
                    if (fills != 0) {
                        const int* shownColumns = columns + dx;
                        for (int x = 0; x < to.w; ++x)
                            readyRow[x] = x > 0 && shownColumns[x] == shownColumns[x - 1] ? readyRow[x - 1]
                                                                                          : throughFills(base[dx + x], fills);
                        row = readyRow.data();
                    }
                } else {
                    makeRow(texRow, readyRow.data(), fills);
                    row = readyRow.data();
                    if (under) ++stats.rowsMixed;
                }
            }
            auto* dst = PixelRow(surface->pixels, surface->pitch, to.y + y) + to.x;
            if (under)
                std::memcpy(dst, row, static_cast<size_t>(to.w) * 4);
            else
                BlendReady(how, row, dst, to.w, out);
        }
        }
    }

    // Where each channel of a texel (r, g, b, a bytes in memory) lies in a 32-bit read.
    static Shifts TexelShifts() {
        uint32_t v = 0;
        const uint8_t bytes[4] = {0, 1, 2, 3};
        std::memcpy(&v, bytes, 4);
        int shift[4] = {0, 8, 16, 24};
        for (int k = 0; k < 4; ++k) shift[(v >> (8 * k)) & 255] = 8 * k;
        return {shift[0], shift[1], shift[2], shift[3]};
    }

    // The blend of a see-through picture, done here rather than by SDL's general blitters
    // (which read and write every pixel through its colour mapping). Three ways of rounding
    // are known; a kind of blit (picture format, tinted or not, faded or not) is done here
    // only in the one that gave exactly SDL's result on a test picture over a test screen.
    std::map<uint32_t, Rounding> roundings;
    bool exactBlend = true;  // set while planning: the offscreen surface is drawn into


    // A picture's pixel made ready for the blend of its kind, in the screen's channel order:
    // for the modulated rounding tinted, faded and premultiplied (0 when it leaves the
    // screen as it is), for the others as it is.
    static uint32_t ReadyPixel(Rounding how, uint32_t s, Shifts in, Shifts out, unsigned mr, unsigned mg, unsigned mb,
                               unsigned ma) {
        unsigned sr = (s >> in.r) & 255u, sg = (s >> in.g) & 255u, sb = (s >> in.b) & 255u, sa = (s >> in.a) & 255u;
        if (how == Rounding::Modulated) {
            if (sa == 0) return 0;
            sr = sr * mr / 255u, sg = sg * mg / 255u, sb = sb * mb / 255u, sa = sa * ma / 255u;
            if (sa < 255u) sr = sr * sa / 255u, sg = sg * sa / 255u, sb = sb * sa / 255u;
        }
        return sr << out.r | sg << out.g | sb << out.b | sa << out.a;
    }

    // Blends ready pixels over the screen's: a whole-alpha one replaces it, an empty one leaves
    // it, the others mix in the kind's rounding.
    template <Rounding how>
    static uint32_t MixReady(uint32_t s, uint32_t d, unsigned sa, unsigned as) {
        auto lane = [](uint32_t v, unsigned sh) { return (v >> sh) & 255u; };
        uint32_t result = 0;
        if constexpr (how == Rounding::Modulated) {
            const unsigned k = 255u - sa;
            for (unsigned sh = 0; sh < 32; sh += 8) result |= (lane(s, sh) + k * lane(d, sh) / 255u) << sh;
        } else if constexpr (how == Rounding::Shifted) {
            for (unsigned sh = 0; sh < 32; sh += 8) {
                int dc = static_cast<int>(lane(d, sh));
                result |= (static_cast<uint32_t>(dc + ((static_cast<int>(lane(s, sh)) - dc) * static_cast<int>(sa) >> 8)) & 255u) << sh;
            }
            result = (result & ~(255u << as)) | ((sa + ((lane(d, as) * (255u - sa)) >> 8)) & 255u) << as;
        } else {
            const int A = static_cast<int>(sa);
            for (unsigned sh = 0; sh < 32; sh += 8) {
                int dc = static_cast<int>(lane(d, sh));
                result |= static_cast<uint32_t>(static_cast<uint8_t>((static_cast<int>(lane(s, sh)) - dc) * A / 255 + dc)) << sh;
            }
            const int D = static_cast<int>(lane(d, as));
            result = (result & ~(255u << as)) | static_cast<uint32_t>(static_cast<uint8_t>(A + D - A * D / 255)) << as;
        }
        return result;
    }

    template <Rounding how>
    static void BlendReadyAs(const uint32_t* src, uint32_t* dst, int n, Shifts out) {
        const unsigned as = static_cast<unsigned>(out.a);
        // Scaled pictures repeat their pixels, and often over one colour: the last mix is kept.
        uint32_t lastS = 0, lastD = 0, lastOut = 0;
        bool have = false;
        for (int x = 0; x < n; ++x) {
            uint32_t s = src[x];
            unsigned sa = (s >> as) & 255u;
            if (sa == 0) continue;
            if (sa == 255u) {
                dst[x] = s;
                continue;
            }
            uint32_t d = dst[x];
            if (!have || s != lastS || d != lastD) {
                lastS = s;
                lastD = d;
                lastOut = MixReady<how>(s, d, sa, as);
                have = true;
            }
            dst[x] = lastOut;
        }
    }

    static void BlendReady(Rounding how, const uint32_t* src, uint32_t* dst, int n, Shifts out) {
        switch (how) {
            case Rounding::Modulated: BlendReadyAs<Rounding::Modulated>(src, dst, n, out); break;
            case Rounding::Shifted: BlendReadyAs<Rounding::Shifted>(src, dst, n, out); break;
            case Rounding::Direct: BlendReadyAs<Rounding::Direct>(src, dst, n, out); break;
            default: break;
        }
    }

    // One row of a picture blended over the screen in a rounding, tinted and faded.
    static void BlendRow(Rounding how, const uint32_t* src, Shifts in, uint32_t* dst, Shifts out, int n, unsigned mr,
                         unsigned mg, unsigned mb, unsigned ma) {
        for (int x = 0; x < n; ++x) {
            uint32_t ready = ReadyPixel(how, src[x], in, out, mr, mg, mb, ma);
            BlendReady(how, &ready, dst + x, 1, out);
        }
    }

    // Which rounding SDL's software renderer uses for this kind of blit, found by blending a
    // test picture of every alpha over a test screen both ways.
    uint32_t lastRoundingKey = 0;
    Rounding lastRounding = Rounding::Unknown;  // Unknown: none looked up yet
    Rounding RoundingFor(Uint32 format, bool tinted, bool faded) {
        uint32_t key = format ^ (tinted ? 0x40000000u : 0) ^ (faded ? 0x80000000u : 0);
        if (lastRounding != Rounding::Unknown && key == lastRoundingKey) return lastRounding;
        if (auto it = roundings.find(key); it != roundings.end()) {
            lastRoundingKey = key;
            lastRounding = it->second;
            return it->second;
        }
        Rounding found = Rounding::Sdl;
        const int n = 64;
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, format);
        SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, surface->format->format);
        SDL_Renderer* r = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
        if (pic && screen && r) {
            uint32_t seed = 12345;
            auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return seed >> 8;
            };
            for (int i = 0; i < n * n; ++i) {
                static_cast<uint32_t*>(pic->pixels)[i] = next() ^ (next() << 8);
                static_cast<uint32_t*>(screen->pixels)[i] = next() ^ (next() << 8);
            }
            // Whole-alpha and empty pixels are tested too.
            static_cast<uint32_t*>(pic->pixels)[0] |= pic->format->Amask;
            static_cast<uint32_t*>(pic->pixels)[1] &= ~pic->format->Amask;
            std::vector<uint32_t> before(static_cast<uint32_t*>(screen->pixels), static_cast<uint32_t*>(screen->pixels) + n * n);
            SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, n, n);
            Uint8 mr = tinted ? 201 : 255, mg = tinted ? 77 : 255, mb = tinted ? 13 : 255, ma = faded ? 150 : 255;
            if (t && SDL_UpdateTexture(t, nullptr, pic->pixels, pic->pitch) == 0) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(t, mr, mg, mb);
                SDL_SetTextureAlphaMod(t, ma);
                SDL_RenderCopy(r, t, nullptr, nullptr);
                SDL_RenderFlush(r);
                for (Rounding how : {Rounding::Modulated, Rounding::Direct, Rounding::Shifted}) {
                    // The direct and shifted roundings take no tint or fade.
                    if (how != Rounding::Modulated && (tinted || faded)) continue;
                    std::vector<uint32_t> mine = before;
                    for (int y = 0; y < n; ++y)
                        BlendRow(how, static_cast<uint32_t*>(pic->pixels) + y * n, ShiftsOf(pic->format), mine.data() + y * n,
                                 ShiftsOf(screen->format), n, mr, mg, mb, ma);
                    if (std::memcmp(mine.data(), screen->pixels, mine.size() * 4) == 0) {
                        found = how;
                        break;
                    }
                }
            }
            if (t) SDL_DestroyTexture(t);
        }
        if (r) SDL_DestroyRenderer(r);
        SDL_FreeSurface(screen);
        SDL_FreeSurface(pic);
        roundings[key] = found;
        return found;
    }

    // The quad's picture made ready for the blend in this tint (once, while the tint is
    // drawn); null when SDL is to blend it.
    ScaledQuad::Tint* ReadyTint(ScaledQuad& q, Uint8 r, Uint8 g, Uint8 b, Uint8 a, Rounding& how) {
        if (!surface || surface->format->BytesPerPixel != 4 || !q.picture) return nullptr;
        bool tinted = r != 255 || g != 255 || b != 255, faded = a != 255;
        how = RoundingFor(q.format, tinted, faded);
        if (how == Rounding::Sdl) return nullptr;
        Shifts so = ShiftsOf(surface->format);
        int w = 0, h = 0;
        SDL_QueryTexture(q.picture, nullptr, nullptr, &w, &h);
        ScaledQuad::Tint& tint = q.TintSlot(r, g, b, a, frame);
        if (tint.readyHow != how || tint.ready.size() != static_cast<size_t>(w) * h) {
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(q.picture, nullptr, &pixels, &pitch) != 0) return nullptr;
            const SDL_PixelFormat* in = SDL_AllocFormat(q.format);
            if (!in) {
                SDL_UnlockTexture(q.picture);
                return nullptr;
            }
            Shifts si = ShiftsOf(in);
            SDL_FreeFormat(const_cast<SDL_PixelFormat*>(in));
            tint.ready.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                const auto* src = PixelRow(pixels, pitch, y);
                uint32_t* ready = tint.ready.data() + static_cast<size_t>(y) * w;
                for (int x = 0; x < w; ++x) ready[x] = ReadyPixel(how, src[x], si, so, r, g, b, a);
            }
            SDL_UnlockTexture(q.picture);
            tint.readyHow = how;
            FindInkRuns(tint.ready, w, h, static_cast<unsigned>(so.a), tint.runs, tint.rowRuns);
        }
        return &tint;
    }

    // With `under`, every pixel of `to` is known to hold that one colour: each pixel is
    // mixed with it and with the fills in `mixed` whose rows it is on, and a row the same as
    // the one above (a scaled picture repeats its rows) is copied.
    bool OwnBlend(ScaledQuad& q, const SDL_Rect& from, const SDL_Rect& to, Uint8 r, Uint8 g, Uint8 b, Uint8 a,
                  const uint32_t* under = nullptr, std::span<const MixedFill> mixed = {}) {
        Rounding how = Rounding::Sdl;
        ScaledQuad::Tint* ready = ReadyTint(q, r, g, b, a, how);
        if (!ready) return false;
        const ScaledQuad::Tint& tint = *ready;
        const Shifts so = ShiftsOf(surface->format);
        int w = 0;
        SDL_QueryTexture(q.picture, nullptr, nullptr, &w, nullptr);
        SDL_RenderFlush(renderer);
        const uint32_t* lastSrc = nullptr;
        const uint32_t* lastDst = nullptr;
        unsigned lastFills = 0;
        for (int y = 0; y < to.h; ++y) {
            const uint32_t* src = tint.ready.data() + static_cast<size_t>(from.y + y) * w + from.x;
            auto* dst = PixelRow(surface->pixels, surface->pitch, to.y + y) + to.x;
            if (!under) {
                // Only the row's inked runs: whole ones are copied, the others blended.
                const int rowY = from.y + y;
                for (uint32_t k = tint.rowRuns[static_cast<size_t>(rowY)]; k < tint.rowRuns[static_cast<size_t>(rowY) + 1]; ++k) {
                    const InkRun& run = tint.runs[k];
                    const int x0 = std::max(run.x0, from.x), x1 = std::min(run.x1, from.x + to.w);
                    if (x0 >= x1) continue;
                    if (run.whole) std::memcpy(dst + (x0 - from.x), src + (x0 - from.x), static_cast<size_t>(x1 - x0) * 4);
                    else BlendReady(how, src + (x0 - from.x), dst + (x0 - from.x), x1 - x0, so);
                }
                continue;
            }
            const unsigned fills = FillsOnRow(mixed, to.y + y);
            if (lastSrc && fills == lastFills && std::memcmp(src, lastSrc, static_cast<size_t>(to.w) * 4) == 0) {
                std::memcpy(dst, lastDst, static_cast<size_t>(to.w) * 4);
                continue;
            }
            uint32_t lastS = 0, lastOut = 0;
            for (int x = 0; x < to.w; ++x) {
                if (x == 0 || src[x] != lastS) {
                    lastS = src[x];
                    lastOut = *under;
                    BlendReady(how, &lastS, &lastOut, 1, so);
                    lastOut = ThroughFills(mixed, fills, lastOut, so);
                }
                dst[x] = lastOut;
            }
            lastSrc = src;
            lastDst = dst;
            lastFills = fills;
        }
        return true;
    }

    bool PrepareQuad(ScaledQuad& q, Texture2D& t, const SDL_Rect& part, int w, int h, const SDL_Rect& crop, bool scaled,
                     bool linear) {
        auto pixels = t.GetRawTextureData();
        if (!q.source || q.sourcePixels != pixels.data() || q.source->w != t.width() || q.source->h != t.height()) {
            SDL_FreeSurface(q.source);
            q.source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), t.width(), t.height(), 32, t.width() * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
            q.sourcePixels = pixels.data();
            if (!q.source) return false;
            SDL_SetSurfaceBlendMode(q.source, SDL_BLENDMODE_NONE);
        }
        SDL_Surface* flatten = q.source;
        if (scaled) {
            if (!q.scaled) {
                q.scaled = SDL_CreateRGBSurface(0, w, h, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
                if (!q.scaled) return false;
                SDL_SetSurfaceBlendMode(q.scaled, SDL_BLENDMODE_NONE);
            }
            SDL_Rect from = part, to{0, 0, w, h};
            if (linear) {
                if (!q.stretched) {
                    q.stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
                    if (!q.stretched) return false;
                    SDL_SetSurfaceBlendMode(q.stretched, SDL_BLENDMODE_NONE);
                }
                SDL_SoftStretchLinear(q.source, &from, q.stretched, nullptr);
                SDL_Rect all{0, 0, w, h};
                SDL_LowerBlit(q.stretched, &all, q.scaled, &to);
            } else {
                SDL_BlitScaled(q.source, &from, q.scaled, &to);
            }
            flatten = q.scaled;
        }
        if (!q.picture) {
            q.picture = SDL_CreateTexture(renderer, flatten->format->format, SDL_TEXTUREACCESS_STREAMING, crop.w, crop.h);
            if (!q.picture) return false;
            SDL_SetTextureBlendMode(q.picture, SDL_BLENDMODE_BLEND);
        }
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(q.picture, nullptr, &out, &pitch) != 0) return false;
        // Flipped: the picture's top row is the last row of the scaled image.
        const size_t rowBytes = static_cast<size_t>(crop.w) * 4;
        uint32_t alphaAnd = 0xff000000u;
        int inkX0 = crop.w, inkX1 = 0, inkY0 = crop.h, inkY1 = 0;
        for (int y = 0; y < crop.h; ++y) {
            const auto* row = PixelRow(flatten->pixels, flatten->pitch, flatten->h - 1 - (crop.y + y)) + crop.x;
            std::memcpy(static_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitch, row, rowBytes);
            // Both formats in use keep alpha in the top byte of the pixel.
            uint32_t alphaOr = 0;
            for (int x = 0; x < crop.w; ++x) {
                alphaAnd &= row[x];
                alphaOr |= row[x];
            }
            if ((alphaOr & 0xff000000u) == 0) continue;
            inkY0 = std::min(inkY0, y);
            inkY1 = y + 1;
            int x0 = 0, x1 = crop.w;
            while (x0 < inkX0 && (row[x0] & 0xff000000u) == 0) ++x0;
            while (x1 > inkX1 && (row[x1 - 1] & 0xff000000u) == 0) --x1;
            inkX0 = std::min(inkX0, x0);
            inkX1 = std::max(inkX1, x1);
        }
        SDL_UnlockTexture(q.picture);
        q.opaque = (alphaAnd & 0xff000000u) == 0xff000000u;
        q.ink = inkY1 > inkY0 ? SDL_Rect{inkX0, inkY0, inkX1 - inkX0, inkY1 - inkY0} : SDL_Rect{0, 0, 0, 0};
        q.format = flatten->format->format;
        q.DropTints();
        return true;
    }

    // The opaque picture with the colour tint applied as the blend would apply it.
    void TintQuad(ScaledQuad& q, ScaledQuad::Tint& tint, Uint8 r, Uint8 g, Uint8 b) {
        // Done once per tint; when the copy cannot be made the picture is blended by SDL.
        tint.tintDone = true;
        auto fail = [&tint] {
            if (tint.tinted) SDL_DestroyTexture(tint.tinted);
            tint.tinted = nullptr;
        };
        int w = 0, h = 0;
        SDL_QueryTexture(q.picture, nullptr, nullptr, &w, &h);
        // Kept in the screen's own format, it goes down as a plain copy of rows.
        Uint32 format = surface ? surface->format->format : q.format;
        if (!tint.tinted) {
            tint.tinted = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!tint.tinted) return fail();
            SDL_SetTextureBlendMode(tint.tinted, SDL_BLENDMODE_NONE);
        }
        void* from = nullptr;
        void* to = nullptr;
        int fromPitch = 0, toPitch = 0;
        if (SDL_LockTexture(q.picture, nullptr, &from, &fromPitch) != 0) return fail();
        if (SDL_LockTexture(tint.tinted, nullptr, &to, &toPitch) != 0) {
            SDL_UnlockTexture(q.picture);
            return fail();
        }
        const SDL_PixelFormat* f = SDL_AllocFormat(q.format);
        const SDL_PixelFormat* out = SDL_AllocFormat(format);
        uint32_t first = 0;
        bool uniform = true;
        for (int y = 0; y < h; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) + static_cast<size_t>(y) * fromPitch);
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) + static_cast<size_t>(y) * toPitch);
            for (int x = 0; x < w; ++x) {
                Uint8 pr, pg, pb, pa;
                SDL_GetRGBA(src[x], f, &pr, &pg, &pb, &pa);
                dst[x] = SDL_MapRGBA(out, static_cast<Uint8>(pr * r / 255), static_cast<Uint8>(pg * g / 255),
                                     static_cast<Uint8>(pb * b / 255), pa);
                if (x == 0 && y == 0) first = dst[x];
                uniform = uniform && dst[x] == first;
            }
        }
        // One colour all over (a picture tinted black): put down as a plain fill.
        tint.uniform = uniform && w > 0 && h > 0;
        if (tint.uniform) SDL_GetRGBA(first, out, &tint.colour[0], &tint.colour[1], &tint.colour[2], &tint.colour[3]);
        SDL_FreeFormat(const_cast<SDL_PixelFormat*>(out));
        SDL_FreeFormat(const_cast<SDL_PixelFormat*>(f));
        SDL_UnlockTexture(tint.tinted);
        SDL_UnlockTexture(q.picture);
    }

    static constexpr uint64_t deadTextureSweep = 16;  // frames drawn between looks
    void DropDeadTextures() {
        for (auto it = quads.begin(); it != quads.end();) {
            // A quad not drawn for a while (a size passed in an animation) goes too.
            if (it->second.owner.expired() || it->second.lastUsed + quadUnusedFrames < frame) {
                it->second.Free();
                it = quads.erase(it);
                lastQuads.clear();
            } else {
                ++it;
            }
        }
        for (auto it = texelCopies.begin(); it != texelCopies.end();) {
            if (it->second.owner.expired() || it->second.lastUsed + quadUnusedFrames < frame) it = texelCopies.erase(it);
            else ++it;
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // SDL's clip: the current clip within the rows being redrawn. An empty clip is passed as
    // it is (SDL then draws nothing).
    void ApplyClip() {
        const bool limited = !SameRect(damage, SDL_Rect{0, 0, outW, outH});
        if (clips.empty()) {
            SDL_RenderSetClipRect(renderer, limited ? &damage : nullptr);
        } else if (!limited || Empty(clips.back())) {
            SDL_RenderSetClipRect(renderer, &clips.back());
        } else {
            SDL_Rect r;
            if (!SDL_IntersectRect(&clips.back(), &damage, &r)) r = {0, 0, 0, 0};
            SDL_RenderSetClipRect(renderer, &r);
        }
        SetVisible();
    }

    // `r` within the rows being redrawn.
    SDL_Rect Damaged(const SDL_Rect& r) const {
        SDL_Rect out;
        if (Empty(r) || !SDL_IntersectRect(&r, &damage, &out)) return {0, 0, 0, 0};
        return out;
    }

    void SetVisible() {
        SDL_Rect screen{0, 0, outW, outH};
        cull = clips.empty() || (clips.back().w > 0 && clips.back().h > 0);
        if (!clips.empty() && !SDL_IntersectRect(&clips.back(), &screen, &visible)) visible = {0, 0, 0, 0};
        if (clips.empty()) visible = screen;
    }

    // Whether a rectangle lies wholly outside the screen and clip by more than rounding can
    // bridge: drawing it would change no pixel, so it is skipped (a long scrolled list
    // keeps most of its items out of view).
    bool Unseen(const SDL_FRect& r) const {
        if (!cull || r.w <= 0 || r.h <= 0) return false;
        return r.x >= visible.x + visible.w + 1 || r.x + r.w <= visible.x - 1 || r.y >= visible.y + visible.h + 1 ||
               r.y + r.h <= visible.y - 1;
    }

    // `keep`: where the plan knows the lines may go (they are then blended here), or null.
    void DrawText(const UI::DrawCommand& c, int outH, const SDL_Rect* keep) {
        TTF_Font* f = Font(c.fontSize, c.bold);
        if (!f) return;
        const Uint8 mr = Uint8(c.color.r * 255), mg = Uint8(c.color.g * 255), mb = Uint8(c.color.b * 255),
                    ma = Uint8(std::clamp(c.color.a, 0.f, 1.f) * 255);
        float lineH = static_cast<float>(TTF_FontLineSkip(f));
        float blockH = lineH * c.lines.size();
        int row = static_cast<int>(c.alignment) / 3, col = static_cast<int>(c.alignment) % 3;
        float top = row == 0 ? c.rect.yMax() : row == 1 ? c.rect.center().y + blockH / 2 : c.rect.yMin() + blockH;
        // A line's run is no taller than the font; a line above or below the clip is not
        // looked up at all.
        float runH = 2 * std::max(static_cast<float>(TTF_FontHeight(f)), lineH);
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            if (Unseen({static_cast<float>(visible.x), static_cast<float>(outH) - (top - lineH * i), static_cast<float>(visible.w), runH}))
                continue;
            CachedRun* run = Run(f, c.lines[i], FontPixels(c.fontSize), c.bold);
            if (!run) continue;
            float w = static_cast<float>(run->w), h = static_cast<float>(run->h);
            float x = col == 0 ? c.rect.x : col == 1 ? c.rect.center().x - w / 2 : c.rect.xMax() - w;
            float yTop = top - lineH * i;
            SDL_FRect dst{x, static_cast<float>(outH) - yTop, w, h};
            if (Unseen(dst)) continue;
            if (keep && BlendRun(*run, dst, *keep, mr, mg, mb, ma)) {
                ++stats.blendedHere;
                continue;
            }
            ++stats.blendedBySdl;
            SDL_SetTextureColorMod(run->texture, mr, mg, mb);
            SDL_SetTextureAlphaMod(run->texture, ma);
            SDL_RenderCopyF(renderer, run->texture, nullptr, &dst);
        }
    }

    // The pixels a text's lines may touch (within the screen and clip), laid out as DrawText
    // lays them out.
    SDL_Rect TextArea(const UI::DrawCommand& c) {
        TTF_Font* f = Font(c.fontSize, c.bold);
        if (!f) return {0, 0, 0, 0};
        float lineH = static_cast<float>(TTF_FontLineSkip(f));
        float blockH = lineH * c.lines.size();
        int row = static_cast<int>(c.alignment) / 3, col = static_cast<int>(c.alignment) % 3;
        float top = row == 0 ? c.rect.yMax() : row == 1 ? c.rect.center().y + blockH / 2 : c.rect.yMin() + blockH;
        SDL_Rect area{0, 0, 0, 0};
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            CachedRun* run = Run(f, c.lines[i], FontPixels(c.fontSize), c.bold);
            if (!run) continue;
            float w = static_cast<float>(run->w), h = static_cast<float>(run->h);
            float x = col == 0 ? c.rect.x : col == 1 ? c.rect.center().x - w / 2 : c.rect.xMax() - w;
            SDL_Rect line = TouchedRect({x, static_cast<float>(outH) - (top - lineH * i), w, h});
            if (Empty(line)) continue;
            if (Empty(area)) area = line;
            else SDL_UnionRect(&area, &line, &area);
        }
        return area;
    }

    // A text run blended here over its part in `keep`, at the whole pixels SDL's software
    // renderer puts it (the corner truncated); false when its kind is left to SDL.
    bool BlendRun(CachedRun& run, const SDL_FRect& dstF, const SDL_Rect& keep, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        if (!run.pixels || !surface || surface->format->BytesPerPixel != 4) return false;
        Rounding how = RoundingFor(run.pixels->format->format, r != 255 || g != 255 || b != 255, a != 255);
        if (how == Rounding::Sdl) return false;
        SDL_Rect dst{static_cast<int>(dstF.x), static_cast<int>(dstF.y), run.w, run.h}, to;
        if (!SDL_IntersectRect(&dst, &keep, &to)) return true;
        Shifts so = ShiftsOf(surface->format);
        uint32_t tint = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
        if (run.readyHow != how || run.readyTint != tint || run.ready.empty()) {
            Shifts si = ShiftsOf(run.pixels->format);
            run.ready.resize(static_cast<size_t>(run.w) * run.h);
            for (int y = 0; y < run.h; ++y) {
                const auto* src = PixelRow(run.pixels->pixels, run.pixels->pitch, y);
                uint32_t* ready = run.ready.data() + static_cast<size_t>(y) * run.w;
                for (int x = 0; x < run.w; ++x) ready[x] = ReadyPixel(how, src[x], si, so, r, g, b, a);
            }
            run.readyHow = how;
            run.readyTint = tint;
        }
        SDL_RenderFlush(renderer);
        for (int y = 0; y < to.h; ++y) {
            const uint32_t* src = run.ready.data() + static_cast<size_t>(to.y - dst.y + y) * run.w + (to.x - dst.x);
            auto* out = PixelRow(surface->pixels, surface->pitch, to.y + y) + to.x;
            BlendReady(how, src, out, to.w, so);
        }
        return true;
    }

    // The line rendered once (by SDL2_ttf, which shapes every script the fonts cover) and
    // kept as a texture while it is drawn; null when it cannot be rendered.
    CachedRun* Run(TTF_Font* f, const std::string& line, int px, bool bold) {
        if (auto it = runs.find(RunKeyView{line, px, bold}); it != runs.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (!t) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        CachedRun run;
        run.texture = t;
        run.w = s->w;
        run.h = s->h;
        run.lastUsed = frame;
        // Kept for the blend here when the texture holds the same pixels.
        Uint32 format = 0;
        if (surface && SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) == 0 && format == s->format->format &&
            s->format->BytesPerPixel == 4)
            run.pixels = s;
        else
            SDL_FreeSurface(s);
        return &runs.emplace(RunKey{line, px, bold}, std::move(run)).first->second;
    }

    void DropUnusedRuns() {
        ++frame;
        if (frame % 60 != 0 && runs.size() < maxRuns) return;
        // Past the bound, runs not drawn this very frame go too.
        uint64_t keepFrom = runs.size() >= maxRuns ? frame - 1 : (frame > runUnusedFrames ? frame - runUnusedFrames : 0);
        for (auto it = runs.begin(); it != runs.end();) {
            if (it->second.lastUsed < keepFrom) {
                it->second.Free();
                it = runs.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What a command does to the screen, worked out before anything is drawn: the pixels it
    // may touch (a superset of them), the part of those no later opaque draw covers, and,
    // for an opaque command, the pixels it surely covers itself.
    struct Plan {
        SDL_Rect touch{0, 0, 0, 0};
        SDL_Rect keep{0, 0, 0, 0};
        SDL_Rect cover{0, 0, 0, 0};
        bool trusted = true;  // drawn under a clip whose pixels are known
        ScaledQuad* quad = nullptr;
        SDL_Rect shown{0, 0, 0, 0};
        // An opaque fill of one colour, `pixel`, leaves out `hole`: a later picture drawn
        // straight from its texture puts down every pixel there, mixed with that colour
        // (`overFill`, `under`) instead of over what the fill left.
        uint32_t pixel = 0;
        SDL_Rect hole{0, 0, 0, 0};
        bool overFill = false;
        uint32_t under = 0;
        // Such a picture also mixes in the translucent fills that come after it, in their
        // order, when nothing in between draws there; those fills then leave that part (`hole`).
        std::array<MixedFill, 4> mixedFills{};
        int mixedFillCount = 0;
        // A translucent fill over one colour alone: put down as the plain fill of `pixel`,
        // that colour blended with it.
        bool solid = false;
    };
    std::vector<Plan> plans;
    std::vector<SDL_Rect> covers;
    // Only large opaque draws are looked at as covers: they are what hides much.
    static constexpr int minCoverArea = 4096;

    static bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

    // The pixels [lo, hi) along one axis that a float span may touch, whatever the rounding:
    // exact for whole numbers, one pixel wider each side otherwise.
    static void Touched(float v, float len, int& lo, int& hi) {
        v = std::clamp(v, -1e6f, 1e6f);
        len = std::clamp(len, 0.f, 2e6f);
        if (v == std::floor(v) && len == std::floor(len)) {
            lo = static_cast<int>(v);
            hi = lo + std::max(static_cast<int>(len), 1);
            return;
        }
        lo = static_cast<int>(std::floor(v)) - 1;
        hi = static_cast<int>(std::ceil(v + len)) + 1;
    }

    SDL_Rect TouchedRect(const SDL_FRect& r) const {
        int x0, x1, y0, y1;
        Touched(r.x, r.w, x0, x1);
        Touched(r.y, r.h, y0, y1);
        SDL_Rect t{x0, y0, x1 - x0, y1 - y0}, out;
        if (!SDL_IntersectRect(&t, &visible, &out)) return {0, 0, 0, 0};
        return out;
    }

    // The pixels SDL's software renderer fills for a float rectangle: its corner and size
    // truncated, at least one pixel each way; within the clip.
    SDL_Rect FilledRect(const SDL_FRect& r) const {
        auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
        SDL_Rect f{whole(r.x), whole(r.y), std::max(whole(r.w), 1), std::max(whole(r.h), 1)}, out;
        if (!SDL_IntersectRect(&f, &visible, &out)) return {0, 0, 0, 0};
        return out;
    }

    // Takes from `keep` what the covers hide, edge by edge: a cover as wide as what is left
    // takes rows off its top or bottom, one as tall takes columns off a side.
    void Uncover(SDL_Rect& k) const {
        for (int pass = 0; pass < 4; ++pass) {
            bool changed = false;
            for (const SDL_Rect& c : covers) {
                if (c.x <= k.x && c.x + c.w >= k.x + k.w) {
                    int bottom = k.y + k.h;
                    if (c.y <= k.y && c.y + c.h > k.y) {
                        k.y = std::min(c.y + c.h, bottom);
                        k.h = bottom - k.y;
                        changed = true;
                    } else if (c.y < bottom && c.y + c.h >= bottom) {
                        k.h = c.y - k.y;
                        changed = true;
                    }
                }
                if (Empty(k)) {
                    k = {0, 0, 0, 0};
                    return;
                }
                if (c.y <= k.y && c.y + c.h >= k.y + k.h) {
                    int right = k.x + k.w;
                    if (c.x <= k.x && c.x + c.w > k.x) {
                        k.x = std::min(c.x + c.w, right);
                        k.w = right - k.x;
                        changed = true;
                    } else if (c.x < right && c.x + c.w >= right) {
                        k.w = c.x - k.x;
                        changed = true;
                    }
                }
                if (Empty(k)) {
                    k = {0, 0, 0, 0};
                    return;
                }
            }
            if (!changed) return;
        }
    }

    static SDL_Rect QuadSource(const UI::DrawCommand& c) {
        int tw = c.texture->width(), th = c.texture->height();
        return {static_cast<int>(std::lround(c.uv.x * tw)), static_cast<int>(std::lround(c.uv.y * th)),
                std::max(1, static_cast<int>(std::lround(c.uv.width * tw))),
                std::max(1, static_cast<int>(std::lround(c.uv.height * th)))};
    }

    static Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); }

    // Every command's plan: the clips walked forward, then the covers gathered backward, so
    // that what a later opaque draw hides is not drawn at all.
    void PlanDraws(const UI::DrawList& list) {
        plans.assign(list.size(), Plan{});
        clips.clear();
        SetVisible();
        SDL_Rect screen{0, 0, outW, outH};
        for (size_t i = 0; i < list.size(); ++i) {
            const UI::DrawCommand& c = list[i];
            Plan& p = plans[i];
            p.trusted = cull;
            switch (c.kind) {
                case UI::DrawCommand::Kind::Clear:
                    p.touch = p.cover = screen;
                    break;
                case UI::DrawCommand::Kind::Rect: {
                    SDL_FRect r = ToSdl(c.rect, outH);
                    if (Unseen(r)) break;
                    if (!cull) {
                        p.touch = screen;
                        break;
                    }
                    p.touch = FilledRect(r);
                    if (Byte(c.color.a) == 255) p.cover = p.touch;
                    break;
                }
                case UI::DrawCommand::Kind::Quad: {
                    if (!c.texture) break;
                    SDL_FRect dst = ToSdl(c.rect, outH);
                    const Uint8 tint[4] = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
                    p.quad = PlanScaledQuad(c.texture, QuadSource(c), dst, p.shown, tint, cull, i);
                    if (!p.quad) break;
                    if (!cull) {
                        p.touch = p.shown;
                        break;
                    }
                    SDL_IntersectRect(&p.shown, &visible, &p.touch);
                    if (p.quad->opaque && Byte(c.color.a) == 255) p.cover = p.touch;
                    break;
                }
                case UI::DrawCommand::Kind::Triangles: {
                    if (!cull || c.vertices.empty()) {
                        p.touch = screen;
                        break;
                    }
                    float x0 = 1e6f, y0 = 1e6f, x1 = -1e6f, y1 = -1e6f;
                    for (const auto& v : c.vertices) {
                        float y = static_cast<float>(outH) - v.position.y;
                        x0 = std::min(x0, v.position.x);
                        x1 = std::max(x1, v.position.x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
                    p.touch = TouchedRect({x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2});
                    break;
                }
                case UI::DrawCommand::Kind::Text:
                    p.touch = cull ? TextArea(c) : screen;
                    break;
                case UI::DrawCommand::Kind::PushClip:
                    PushClip(c);
                    SetVisible();
                    break;
                case UI::DrawCommand::Kind::PopClip:
                    if (!clips.empty()) clips.pop_back();
                    SetVisible();
                    break;
            }
        }
        covers.clear();
        for (size_t i = list.size(); i-- > 0;) {
            Plan& p = plans[i];
            p.keep = p.touch;
            if (Empty(p.keep)) continue;
            Uncover(p.keep);
            if (!Empty(p.cover) && p.cover.w * p.cover.h >= minCoverArea) covers.push_back(p.cover);
        }
        if (surface && surface->format->BytesPerPixel == 4) PlanMixesOverFills(list);
    }

    // The pixels a planned quad puts down: its inked part within `keep`.
    static SDL_Rect QuadArea(const Plan& p) {
        SDL_Rect ink{p.shown.x + p.quad->ink.x, p.shown.y + p.quad->ink.y, p.quad->ink.w, p.quad->ink.h}, to;
        if (!SDL_IntersectRect(&ink, &p.keep, &to)) return {0, 0, 0, 0};
        return to;
    }

    static bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }

    // Whether the planned command fills its drawn pixels (`area`) with one opaque colour.
    bool OneColourFill(const UI::DrawCommand& c, Plan& p, SDL_Rect& area) {
        if (!p.trusted) return false;
        switch (c.kind) {
            case UI::DrawCommand::Kind::Clear:
                p.pixel = SDL_MapRGBA(surface->format, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255);
                area = p.keep;
                return true;
            case UI::DrawCommand::Kind::Rect:
                if (Byte(c.color.a) != 255) return false;
                p.pixel = SDL_MapRGBA(surface->format, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255);
                area = p.keep;
                return true;
            case UI::DrawCommand::Kind::Quad: {
                ScaledQuad* q = p.quad;
                if (!q || q->direct || !q->opaque || Byte(c.color.a) != 255) return false;
                Uint8 r = Byte(c.color.r), g = Byte(c.color.g), b = Byte(c.color.b);
                ScaledQuad::Tint& tint = q->TintSlot(r, g, b, 255, frame);
                if (!tint.tintDone) TintQuad(*q, tint, r, g, b);
                if (!tint.tinted || !tint.uniform) return false;
                p.pixel = SDL_MapRGBA(surface->format, tint.colour[0], tint.colour[1], tint.colour[2], tint.colour[3]);
                area = QuadArea(p);
                return true;
            }
            default: return false;
        }
    }

    // A picture drawn straight from its texture over a one-colour fill that no command in
    // between touches is mixed with that colour as it goes down, and the fill leaves its
    // part: each pixel is written once, and a scaled picture's repeated pixels are mixed once.
    void PlanMixesOverFills(const UI::DrawList& list) {
        // The one-colour fills that nothing has drawn over since (the latest last).
        struct OneColour {
            size_t at;
            SDL_Rect area;
        };
        std::array<OneColour, 8> fills;
        size_t count = 0;
        auto add = [&](size_t at, const SDL_Rect& area) {
            if (count == fills.size()) std::move(fills.begin() + 1, fills.end(), fills.begin()), --count;
            fills[count++] = {at, area};
        };
        auto drop = [&](size_t k) { std::move(fills.begin() + k + 1, fills.begin() + count--, fills.begin() + k); };
        // What a later draw covers of a fill is no longer its to show: the larger part left
        // on one side of a draw across it stays, any other overlap drops it.
        auto drawnOver = [&](const SDL_Rect& drawn) {
            for (size_t k = count; k-- > 0;)
                if (SDL_HasIntersection(&drawn, &fills[k].area) && !Beside(fills[k].area, drawn)) drop(k);
        };
        // The latest fill holding all of `r` with no part left out yet, or count.
        auto under = [&](const SDL_Rect& r) {
            for (size_t k = count; k-- > 0;)
                if (Contains(fills[k].area, r)) return Empty(plans[fills[k].at].hole) ? k : count;
            return count;
        };
        const Shifts shifts = ShiftsOf(surface->format);
        for (size_t i = 0; i < list.size(); ++i) {
            Plan& p = plans[i];
            if (Empty(p.keep)) continue;
            SDL_Rect area;
            if (size_t k = under(p.keep); k < count) {
                if (const BlendTable* table = BlendedHere(list[i], p)) {
                    // What it leaves is again one colour for what comes next.
                    Plan& below = plans[fills[k].at];
                    p.solid = true;
                    p.pixel = ThroughTable(*table, below.pixel, shifts);
                    below.hole = p.keep;
                    drop(k);
                    add(i, p.keep);
                    continue;
                }
            }
            if (OneColourFill(list[i], p, area)) {
                drawnOver(area);
                add(i, area);
                continue;
            }
            if (count > 0 && p.trusted && list[i].kind == UI::DrawCommand::Kind::Quad && p.quad) {
                SDL_Rect to = QuadArea(p);
                size_t k = Empty(to) ? count : under(to);
                if (k < count && (p.quad->direct || BlendsHere(list[i], *p.quad))) {
                    Plan& below = plans[fills[k].at];
                    p.overFill = true;
                    p.under = below.pixel;
                    below.hole = to;
                    drop(k);
                    PlanMixedFills(list, i);
                    continue;
                }
            }
            // A quad puts down only its inked part (an empty world's picture none).
            drawnOver(DrawnArea(list[i], p));
        }
    }

    // Cuts `area` to its larger part above or below `by` when `by` spans its columns (left
    // or right of it when it spans its rows); false when no such part is left.
    static bool Beside(SDL_Rect& area, const SDL_Rect& by) {
        auto cut = [](int& lo, int& len, int byLo, int byLen) {
            int before = byLo - lo, after = lo + len - (byLo + byLen);
            if (before <= 0 && after <= 0) return false;
            if (before >= after) len = before;
            else lo += len - after, len = after;
            return true;
        };
        if (by.x <= area.x && by.x + by.w >= area.x + area.w) return cut(area.y, area.h, by.y, by.h);
        if (by.y <= area.y && by.y + by.h >= area.y + area.h) return cut(area.x, area.w, by.x, by.w);
        return false;
    }

    // Whether a kept (not direct) quad's picture is blended by our own code (OwnBlend), made
    // ready for it now.
    bool BlendsHere(const UI::DrawCommand& c, ScaledQuad& q) {
        const Uint8 a = Byte(c.color.a);
        if (q.opaque && a == 255) return false;
        Rounding how = Rounding::Sdl;
        return ReadyTint(q, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), a, how) != nullptr;
    }

    // The table of a translucent fill that the draw blends here (see Draw), with no part left
    // out yet; null for any other command.
    const BlendTable* BlendedHere(const UI::DrawCommand& c, const Plan& p) {
        const Uint8 a = Byte(c.color.a);
        if (c.kind != UI::DrawCommand::Kind::Rect || a == 255 || !p.trusted || p.keep.w * p.keep.h < minCoverArea ||
            !Empty(p.hole) || p.solid)
            return nullptr;
        return TableFor(Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), a);
    }

    // The pixels a planned command may put down.
    static SDL_Rect DrawnArea(const UI::DrawCommand& c, const Plan& p) {
        return c.kind == UI::DrawCommand::Kind::Quad && p.quad ? QuadArea(p) : p.keep;
    }

    // The translucent fills after the direct picture `at` (mixed with the fill below it) that
    // it mixes into its pixels as it goes down: each spans the picture's columns, and no
    // command between the picture and the fill draws where it is mixed in.
    void PlanMixedFills(const UI::DrawList& list, size_t at) {
        Plan& q = plans[at];
        const SDL_Rect to = QuadArea(q);
        SDL_Rect drawnOver{0, 0, 0, 0};  // around what later commands draw over the picture
        for (size_t j = at + 1; j < list.size() && q.mixedFillCount < static_cast<int>(q.mixedFills.size()); ++j) {
            const UI::DrawCommand& c = list[j];
            Plan& p = plans[j];
            SDL_Rect area = DrawnArea(c, p), over;
            if (Empty(area) || !SDL_IntersectRect(&area, &to, &over)) continue;
            // Over all of the picture's columns.
            bool mixable = over.x == to.x && over.w == to.w && (Empty(drawnOver) || !SDL_HasIntersection(&over, &drawnOver));
            const BlendTable* table = mixable ? BlendedHere(c, p) : nullptr;
            if (table) {
                q.mixedFills[static_cast<size_t>(q.mixedFillCount++)] = {table, over.y, over.y + over.h};
                p.hole = over;
                continue;
            }
            if (Empty(drawnOver)) drawnOver = over;
            else SDL_UnionRect(&drawnOver, &over, &drawnOver);
            if (Contains(drawnOver, to)) return;
        }
    }

    // A clip command's screen rectangle, within the clip it is nested in (the top of `stack`).
    SDL_Rect NestedClip(const UI::DrawCommand& c, const std::vector<SDL_Rect>& stack) const {
        SDL_FRect f = ToSdl(c.rect, outH);
        SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                   static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
        if (!stack.empty()) {
            SDL_Rect inter;
            if (!SDL_IntersectRect(&stack.back(), &r, &inter)) inter = {0, 0, 0, 0};
            r = inter;
        }
        return r;
    }

    void PushClip(const UI::DrawCommand& c) { clips.push_back(NestedClip(c, clips)); }

    // A translucent fill's blend of each channel value, taken from SDL's own blend of every
    // value, so that the table gives SDL's result exactly.
    struct BlendTable {
        uint32_t colour = 0;
        uint64_t lastUsed = 0;
        uint8_t channel[4][256];
    };
    // Held by pointer, so that a table found while planning stays put for the frame.
    std::vector<std::unique_ptr<BlendTable>> blendTables;
    SDL_Surface* blendScratch = nullptr;  // one pixel of every value, blended by SDL's renderer
    SDL_Renderer* blendRenderer = nullptr;

    const BlendTable* TableFor(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        uint32_t colour = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
        for (auto& t : blendTables)
            if (t->colour == colour) {
                t->lastUsed = frame;
                return t.get();
            }
        if (!blendScratch) {
            blendScratch = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, surface->format->format);
            if (blendScratch) blendRenderer = SDL_CreateSoftwareRenderer(blendScratch);
            if (!blendRenderer) return nullptr;
            SDL_SetRenderDrawBlendMode(blendRenderer, SDL_BLENDMODE_BLEND);
        }
        auto* px = static_cast<uint32_t*>(blendScratch->pixels);
        for (int v = 0; v < 256; ++v) px[v] = SDL_MapRGBA(blendScratch->format, Uint8(v), Uint8(v), Uint8(v), Uint8(v));
        SDL_SetRenderDrawColor(blendRenderer, r, g, b, a);
        if (SDL_RenderFillRect(blendRenderer, nullptr) != 0 || SDL_RenderFlush(blendRenderer) != 0) return nullptr;
        // The table unused longest goes, unless every one was used in this frame.
        if (blendTables.size() >= 16) {
            auto oldest = std::min_element(blendTables.begin(), blendTables.end(),
                                           [](const auto& x, const auto& y) { return x->lastUsed < y->lastUsed; });
            if ((*oldest)->lastUsed < frame) blendTables.erase(oldest);
        }
        BlendTable& t = *blendTables.emplace_back(std::make_unique<BlendTable>());
        t.colour = colour;
        t.lastUsed = frame;
        for (int v = 0; v < 256; ++v)
            SDL_GetRGBA(px[v], blendScratch->format, &t.channel[0][v], &t.channel[1][v], &t.channel[2][v], &t.channel[3][v]);
        return &t;
    }

    // A translucent fill of the area, straight into the offscreen surface: SDL's own fill of
    // that format reads and writes every pixel through its generic colour mapping.
    // A pixel blended with a translucent fill's colour through its table.
    static uint32_t ThroughTable(const BlendTable& t, uint32_t v, const Shifts& s) {
        return uint32_t(t.channel[0][(v >> s.r) & 0xff]) << s.r | uint32_t(t.channel[1][(v >> s.g) & 0xff]) << s.g |
               uint32_t(t.channel[2][(v >> s.b) & 0xff]) << s.b | uint32_t(t.channel[3][(v >> s.a) & 0xff]) << s.a;
    }

    // Which of the fills mixed into a picture lie over screen row `y`, one bit each.
    static unsigned FillsOnRow(std::span<const MixedFill> mixed, int y) {
        unsigned fills = 0;
        for (size_t k = 0; k < mixed.size(); ++k)
            if (y >= mixed[k].y0 && y < mixed[k].y1) fills |= 1u << k;
        return fills;
    }

    // `v` blended through the fills of `fills` (FillsOnRow), in their order.
    static uint32_t ThroughFills(std::span<const MixedFill> mixed, unsigned fills, uint32_t v, const Shifts& s) {
        for (size_t k = 0; k < mixed.size(); ++k)
            if (fills >> k & 1u) v = ThroughTable(*mixed[k].table, v, s);
        return v;
    }

    // `hole` (within the area, or empty) is left as it is: a picture below has mixed the
    // fill into its pixels as it went down.
    bool BlendFill(const SDL_Rect& area, const SDL_Rect& hole, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        if (!surface || surface->format->BytesPerPixel != 4) return false;
        const BlendTable* t = TableFor(r, g, b, a);
        if (!t) return false;
        BlendFill(area, hole, *t);
        return true;
    }

    void BlendFill(const SDL_Rect& area, const SDL_Rect& hole, const BlendTable& table) {
        const BlendTable* t = &table;
        SDL_RenderFlush(renderer);
        const Shifts shifts = ShiftsOf(surface->format);
        auto blend = [&](int x0, int y0, int w, int h) {
            for (int y = y0; y < y0 + h; ++y) {
                auto* row = PixelRow(surface->pixels, surface->pitch, y) + x0;
                // Panels are mostly one colour: the last pixel's result is kept.
                uint32_t last = ~row[0], lastOut = 0;
                for (int x = 0; x < w; ++x) {
                    uint32_t v = row[x];
                    if (v != last) {
                        last = v;
                        lastOut = ThroughTable(*t, v, shifts);
                    }
                    row[x] = lastOut;
                }
            }
        };
        ForEachOutside(area, hole, blend);
    }

    // `part(x, y, w, h)` for the pieces of `area` outside `hole` (the whole area when the
    // hole is empty or not within it). The pieces' fields are passed by value: pixel stores
    // could otherwise alias them.
    template <class F>
    static void ForEachOutside(const SDL_Rect& area, const SDL_Rect& holeIn, F&& part) {
        auto piece = [&part](int x0, int y0, int w, int h) {
            if (w > 0 && h > 0) part(x0, y0, w, h);
        };
        // A damage-limited draw cuts the area; the hole is cut with it.
        SDL_Rect hole;
        if (Empty(holeIn) || !SDL_IntersectRect(&area, &holeIn, &hole)) {
            piece(area.x, area.y, area.w, area.h);
            return;
        }
        piece(area.x, area.y, area.w, hole.y - area.y);
        piece(area.x, hole.y + hole.h, area.w, area.y + area.h - (hole.y + hole.h));
        piece(area.x, hole.y, hole.x - area.x, hole.h);
        piece(hole.x + hole.w, hole.y, area.x + area.w - (hole.x + hole.w), hole.h);
    }

    // An opaque fill of the area straight into the offscreen surface: SDL's fill of it is
    // several times slower than a plain fill of rows.
    // The part `hole` (within the area, or empty) is left as it is.
    bool FillHere(const SDL_Rect& area, const SDL_Rect& hole, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
        if (!surface || surface->format->BytesPerPixel != 4) return false;
        FillHere(area, hole, SDL_MapRGBA(surface->format, r, g, b, a));
        return true;
    }

    // `pixel` in the surface's format (planned: the surface holds 32-bit pixels).
    void FillHere(const SDL_Rect& area, const SDL_Rect& hole, uint32_t pixel) {
        SDL_RenderFlush(renderer);
        ForEachOutside(area, hole, [&](int x0, int y0, int w, int h) {
            for (int y = y0; y < y0 + h; ++y) std::fill_n(PixelRow(surface->pixels, surface->pitch, y) + x0, w, pixel);
        });
    }

    static bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    }

    // Runs `draw` clipped to `keep` when that is less than what the command touches.
    template <class F>
    void Within(const Plan& p, F&& draw) {
        const SDL_Rect keep = Damaged(p.keep);
        bool crop = p.trusted && !SameRect(keep, p.touch);
        if (crop) SDL_RenderSetClipRect(renderer, &keep);
        draw();
        if (crop) ApplyClip();
    }

    // Draws the list; false when nothing needed drawing (the canvas holds the frame already).
    bool Draw(const UI::DrawList& list) {
        stats = {};
        ++drawCalls;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        const SDL_Rect screen{0, 0, outW, outH};
        damage = screen;
        // Planning needs the software renderer's quads; elsewhere every command is drawn.
        bool planned = software && !options.drawEveryCommand;
        // The canvas keeps the last frame: only the rows where the list or its pictures
        // changed are drawn again.
        bool tracked = planned && surface && surface->format->BytesPerPixel == 4 && options.keepUnchangedFrames;
        spans.clear();
        patches.clear();
        patchSource = noPatchSource;
        if (tracked) FindDamage(list);
        else spans.push_back(screen);
        if (spans.empty() && patches.empty()) {
            RememberDrawn(list);
            return false;
        }
        if (planned) PlanDraws(list);
        drewCommand.assign(list.size(), 0);
        if (planned)
            for (size_t i = 0; i < list.size(); ++i)
                if (Empty(plans[i].keep) && list[i].kind != UI::DrawCommand::Kind::PushClip &&
                    list[i].kind != UI::DrawCommand::Kind::PopClip)
                    ++stats.leftOut;
        rowDrawn.assign(static_cast<size_t>(outH), 0);
        auto drawRows = [this](const SDL_Rect& r) {
            std::fill_n(rowDrawn.begin() + std::clamp(r.y, 0, outH), std::clamp(r.y + r.h, 0, outH) - std::clamp(r.y, 0, outH), 1);
        };
        for (const SDL_Rect& span : spans) {
            damage = span;
            drawRows(span);
            clips.clear();
            ApplyClip();
            for (size_t i = 0; i < list.size(); ++i) {
                const UI::DrawCommand& c = list[i];
                static const Plan unplanned{};
                const Plan& p = planned ? plans[i] : unplanned;
                if (c.kind == UI::DrawCommand::Kind::PushClip) {
                    PushClip(c);
                    ApplyClip();
                    continue;
                }
                if (c.kind == UI::DrawCommand::Kind::PopClip) {
                    if (!clips.empty()) clips.pop_back();
                    ApplyClip();
                    continue;
                }
                if (planned && (Empty(p.keep) || (p.trusted && Empty(Damaged(p.keep))))) continue;
                DrawCountedOnce(c, p, planned, i);
            }
        }
        if (!patches.empty()) DrawPatches(list);
        for (const SDL_Rect& r : patches) drawRows(r);
        const size_t rowsDrawn = static_cast<size_t>(std::count(rowDrawn.begin(), rowDrawn.end(), 1));
        damage = screen;
        clips.clear();
        ApplyClip();
        // What went unused is looked for now and then: the walk over every kept picture
        // would cost each frame more than what lingers a few frames longer.
        if (frame % deadTextureSweep == 0) DropDeadTextures();
        DropUnusedRuns();
        stats.rowsDrawn = rowsDrawn;
        stats.bands = spans.size();
        stats.patches = patches.size();
        lastStats = stats;
        ++framesDrawn;
        if (tracked) RememberDrawn(list);
        return true;
    }

    // The patches, command by command: each command is drawn in every patch it may touch
    // (they lie apart, so the order within a command does not matter).
    void DrawPatches(const UI::DrawList& list) {
        clips.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const UI::DrawCommand& c = list[i];
            if (c.kind == UI::DrawCommand::Kind::PushClip) {
                PushClip(c);
                continue;
            }
            if (c.kind == UI::DrawCommand::Kind::PopClip) {
                if (!clips.empty()) clips.pop_back();
                continue;
            }
            const Plan& p = plans[i];
            if (Empty(p.keep)) continue;
            // Where it may draw: a quad its inked part; nothing in its hole (what a later
            // picture puts down whole).
            const SDL_Rect k = c.kind == UI::DrawCommand::Kind::Quad && p.quad ? QuadArea(p) : p.keep;
            if (p.trusted && Empty(k)) continue;
            const SDL_Rect& hole = p.hole;
            const bool direct = c.kind == UI::DrawCommand::Kind::Quad && p.quad && p.quad->direct && c.texture;
            // A picture drawn straight from its texture puts down all its patches in one go.
            const bool together = direct && p.trusted;
            patchTos.clear();
            // The patches go down the screen: those that may reach the area's rows.
            size_t from = 0;
            if (p.trusted)
                from = static_cast<size_t>(std::lower_bound(patches.begin(), patches.end(), k.y - tallestPatch + 1,
                                                            [](const SDL_Rect& r, int y) { return r.y < y; }) -
                                           patches.begin());
            for (size_t n = from; n < patches.size(); ++n) {
                const SDL_Rect& r = patches[n];
                if (p.trusted) {
                    if (r.y >= k.y + k.h) break;
                    if (r.x >= k.x + k.w || k.x >= r.x + r.w || k.y >= r.y + r.h) continue;
                    if (r.x >= hole.x && r.y >= hole.y && r.x + r.w <= hole.x + hole.w && r.y + r.h <= hole.y + hole.h) continue;
                }
                if (together) {
                    // `k` is its inked part within what it keeps: what it puts down there.
                    SDL_Rect to;
                    if (SDL_IntersectRect(&k, &r, &to)) patchTos.push_back(to);
                    continue;
                }
                damage = r;
                // A picture drawn straight from its texture is put down by our own code,
                // within `damage`: SDL's clip is left as it is.
                if (!direct) ApplyClip();
                DrawCountedOnce(c, p, true, i);
            }
            if (!patchTos.empty()) {
                const bool again = drewCommand[i] != 0;
                const size_t mixedIn = p.overFill ? static_cast<size_t>(p.mixedFillCount) : 0;
                BlendDirect(*p.quad, *c.texture, p.shown, patchTos, k, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b),
                            Byte(c.color.a), p.overFill ? &p.under : nullptr, std::span(p.mixedFills.data(), mixedIn));
                drewCommand[i] = 1;
                if (!again) CountDirectBlend(mixedIn, p.overFill);
            }
        }
    }

    // Command i drawn now; one drawn in several bands or patches counts once in the stats
    // (its texel rows mixed, each time).
    void DrawCountedOnce(const UI::DrawCommand& c, const Plan& p, bool planned, size_t i) {
        const bool again = drewCommand[i] != 0;
        const DrawStats before = stats;
        DrawCommandNow(c, p, planned);
        drewCommand[i] = 1;
        if (again) {
            const size_t rows = stats.rowsMixed;
            stats = before;
            stats.rowsMixed = rows;
        }
    }

    void DrawCommandNow(const UI::DrawCommand& c, const Plan& p, bool planned) {
        const SDL_Rect screen{0, 0, outW, outH};
        const SDL_Rect keep = planned ? Damaged(p.keep) : SDL_Rect{0, 0, 0, 0};
        switch (c.kind) {
            case UI::DrawCommand::Kind::Clear:
                if (planned && FillHere(keep, p.hole, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255)) break;
                SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), 255);
                if (!planned || SameRect(keep, screen)) {
                    SDL_RenderClear(renderer);
                    break;
                }
                // Partly covered: the same colour put down where it still shows.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderSetClipRect(renderer, &keep);
                SDL_RenderFillRect(renderer, &keep);
                ApplyClip();
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                break;
            case UI::DrawCommand::Kind::Rect: {
                SDL_FRect r = ToSdl(c.rect, outH);
                if (Unseen(r)) break;
                Uint8 a = Byte(c.color.a);
                if (planned && p.solid) {
                    FillHere(keep, p.hole, p.pixel);
                    ++stats.blendedHere;
                    ++stats.fillsMixedIn;
                    break;
                }
                // A large translucent fill is blended here (its pixels left to draw are
                // exactly `keep`).
                if (planned && a < 255 && p.trusted && p.keep.w * p.keep.h >= minCoverArea &&
                    BlendFill(keep, p.hole, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), a)) {
                    ++stats.blendedHere;
                    break;
                }
                // An opaque one is put down here: its pixels left to draw are `keep` too.
                if (planned && a == 255 && p.trusted && FillHere(keep, p.hole, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), a))
                    break;
                if (a < 255) ++stats.blendedBySdl;
                SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), a);
                // Blending at full alpha puts the colour down as it is: a plain fill does the same, faster.
                if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                Within(p, [&] { SDL_RenderFillRectF(renderer, &r); });
                if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                break;
            }
            case UI::DrawCommand::Kind::Quad: {
                if (!c.texture) break;
                SDL_FRect dst = ToSdl(c.rect, outH);
                if (software) {
                    SDL_Rect shown = p.shown;
                    ScaledQuad* q = planned ? p.quad : PlanScaledQuad(c.texture, QuadSource(c), dst, shown);
                    // Blended here only where the plan knows the pixels lie within the clip.
                    exactBlend = planned && p.trusted;
                    if (q) BlendScaledQuad(*q, *c.texture, shown, planned ? keep : shown, Byte(c.color.r), Byte(c.color.g),
                                           Byte(c.color.b), Byte(c.color.a), p.hole, p.overFill ? &p.under : nullptr,
                                           std::span(p.mixedFills.data(), static_cast<size_t>(p.mixedFillCount)),
                                           planned ? &p.keep : nullptr);
                    break;
                }
                SDL_Rect src = QuadSource(c);
                SDL_Texture* t = Upload(c.texture);
                if (!t) break;
                SDL_SetTextureColorMod(t, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
                SDL_SetTextureAlphaMod(t, Byte(c.color.a));
                SDL_RenderCopyExF(renderer, t, &src, &dst, 0, nullptr, SDL_FLIP_VERTICAL);
                break;
            }
            case UI::DrawCommand::Kind::Triangles: {
                SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
                vertices.clear();
                SDL_Color col{Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
                for (auto& v : c.vertices)
                    vertices.push_back({{v.position.x, static_cast<float>(outH) - v.position.y}, col, {v.uv.x, v.uv.y}});
                Within(p, [&] {
                    SDL_RenderGeometry(renderer, t, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
                });
                break;
            }
            case UI::DrawCommand::Kind::Text:
                Within(p, [&] { DrawText(c, outH, planned && p.trusted ? &keep : nullptr); });
                break;
            case UI::DrawCommand::Kind::PushClip:
            case UI::DrawCommand::Kind::PopClip: break;
        }
    }

    // Damage: which rows of the canvas the new list changes against the last one drawn.
    // Each command's rows (within the screen and its clip) as it may touch them, whatever the
    // path that draws it.
    struct Rows {
        int y0 = 0, y1 = 0;
        int x0 = 0, x1 = 0;  // the columns, over all of those rows
    };
    std::vector<Rows> extents;
    std::vector<SDL_Rect> extentClips;
    std::vector<int> dirtyX0, dirtyX1;  // per row, the columns to draw again (none when x0 >= x1)
    std::vector<SDL_Rect> spans;
    // Small rectangles drawn again besides the bands, apart from them and from each other.
    std::vector<SDL_Rect> patches, patchPieces, patchTos;
    static constexpr size_t maxPatches = 1024;
    static constexpr size_t noPatchSource = ~size_t{0};
    size_t patchSource = noPatchSource;  // the command whose texels made the patches
    int tallestPatch = 1;
    std::vector<uint8_t> rowDrawn;
    std::vector<uint8_t> drewCommand;
    SDL_Rect damage{0, 0, 0, 0};  // the rows being drawn, the whole screen when not limited
    uint64_t drawCalls = 0;
    static constexpr int spanGap = 8;  // dirty rows this close are drawn as one span
    static constexpr size_t maxSpans = 8;

    void Extents(const UI::DrawList& list) {
        extents.resize(list.size());
        extentClips.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            const UI::DrawCommand& c = list[i];
            Rows& e = extents[i];
            e = {};
            auto within = [&](double lo, double hi, double left = -1e7, double right = 1e7) {
                int a = static_cast<int>(std::max(0.0, std::floor(lo))), b = static_cast<int>(std::min<double>(outH, std::ceil(hi)));
                int l = static_cast<int>(std::max(0.0, std::floor(left))), r = static_cast<int>(std::min<double>(outW, std::ceil(right)));
                if (!extentClips.empty()) {
                    const SDL_Rect& k = extentClips.back();
                    if (Empty(k)) return;  // SDL draws nothing under an empty clip
                    a = std::max(a, k.y);
                    b = std::min(b, k.y + k.h);
                    l = std::max(l, k.x);
                    r = std::min(r, k.x + k.w);
                }
                if (b > a && r > l) e = {a, b, l, r};
            };
            switch (c.kind) {
                case UI::DrawCommand::Kind::Clear: e = {0, outH, 0, outW}; break;  // the clip does not hold it
                case UI::DrawCommand::Kind::Rect:
                case UI::DrawCommand::Kind::Quad: {
                    if (c.kind == UI::DrawCommand::Kind::Quad && !c.texture) break;
                    SDL_FRect r = ToSdl(c.rect, outH);
                    int lo, hi, left, right;
                    Touched(r.y, r.h, lo, hi);
                    Touched(r.x, r.w, left, right);
                    within(lo, hi, left, right);
                    break;
                }
                case UI::DrawCommand::Kind::Triangles: {
                    if (c.vertices.empty()) break;
                    float y0 = 1e6f, y1 = -1e6f, x0 = 1e6f, x1 = -1e6f;
                    for (const auto& v : c.vertices) {
                        float y = static_cast<float>(outH) - std::clamp(v.position.y, -1e6f, 1e6f);
                        float x = std::clamp(v.position.x, -1e6f, 1e6f);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                    }
                    within(y0 - 2.0, y1 + 2.0, x0 - 2.0, x1 + 2.0);
                    break;
                }
                case UI::DrawCommand::Kind::Text: {
                    if (c.lines.empty()) break;
                    TTF_Font* f = Font(c.fontSize, c.bold);
                    if (!f) break;
                    // As DrawText lays the lines out; no run is taller than runH.
                    double lineH = TTF_FontLineSkip(f), blockH = lineH * static_cast<double>(c.lines.size());
                    double runH = 2 * std::max<double>(TTF_FontHeight(f), lineH);
                    int row = static_cast<int>(c.alignment) / 3;
                    double top = row == 0 ? c.rect.yMax() : row == 1 ? c.rect.center().y + blockH / 2 : c.rect.yMin() + blockH;
                    top = std::clamp(top, -1e7, 1e7);
                    // Across: the lines' runs as rendered; a line not rendered yet may go anywhere.
                    const int px = FontPixels(c.fontSize), col = static_cast<int>(c.alignment) % 3;
                    double left = 1e7, right = -1e7;
                    for (const std::string& line : c.lines) {
                        if (line.empty()) continue;
                        auto it = runs.find(RunKeyView{line, px, c.bold});
                        if (it == runs.end()) {
                            left = -1e7;
                            right = 1e7;
                            break;
                        }
                        const double w = it->second.w;
                        const double x = col == 0 ? c.rect.x : col == 1 ? c.rect.center().x - w / 2 : c.rect.xMax() - w;
                        left = std::min(left, x - 2);
                        right = std::max(right, x + w + 2);
                    }
                    if (right < left) break;  // no line to draw
                    within(outH - top - 2, outH - (top - lineH * static_cast<double>(c.lines.size() - 1)) + runH + 2, left, right);
                    break;
                }
                case UI::DrawCommand::Kind::PushClip: {
                    const SDL_Rect r = NestedClip(c, extentClips);
                    // The clip's own area: what shows through it changes there when it moves.
                    if (!Empty(r)) within(r.y, r.y + r.h, r.x, r.x + r.w);
                    extentClips.push_back(r);
                    break;
                }
                case UI::DrawCommand::Kind::PopClip:
                    if (!extentClips.empty()) extentClips.pop_back();
                    break;
            }
        }
    }

    void MarkRows(int y0, int y1, int x0, int x1) {
        y0 = std::max(y0, 0);
        y1 = std::min(y1, outH);
        x0 = std::max(x0, 0);
        x1 = std::min(x1, outW);
        if (x1 <= x0) return;
        for (int y = y0; y < y1; ++y) {
            dirtyX0[static_cast<size_t>(y)] = std::min(dirtyX0[static_cast<size_t>(y)], x0);
            dirtyX1[static_cast<size_t>(y)] = std::max(dirtyX1[static_cast<size_t>(y)], x1);
        }
    }
    void MarkRows(const Rows& e) { MarkRows(e.y0, e.y1, e.x0, e.x1); }

    // A copy of a changing picture's texels as last drawn: a new version dirties only the
    // rows showing texel rows that really differ.
    // Texels [x0, x1) of texel row `row` that changed (a few unchanged ones between may be
    // taken in).
    struct TexelRun {
        int row = 0, x0 = 0, x1 = 0;
    };
    static constexpr int runGap = 2;          // changed texels this close are one run
    static constexpr size_t maxTexelRuns = 2048;  // more: the rows alone are known
    struct TexelCopy {
        int w = 0, h = 0;
        uint64_t version = 0;
        std::vector<uint32_t> texels;
        std::vector<uint8_t> changed;  // per texel row, against the copy before this frame
        std::vector<TexelRun> runs;    // the changed texels, row by row (unless `manyRuns`)
        bool manyRuns = false;
        uint64_t compared = 0;         // the draw call that compared it
        uint64_t lastUsed = 0;
        std::weak_ptr<Texture2D> owner;
    };
    std::unordered_map<uint64_t, TexelCopy> texelCopies;
    static constexpr size_t maxCopyTexels = size_t{1} << 20;

    // The texture's rows that differ from its copy (compared once a draw, then taken into
    // it); null when there is no copy to compare with (one is taken for the next frame).
    const uint8_t* ChangedTexelRows(const std::shared_ptr<Texture2D>& t) {
        const int w = t->width(), h = t->height();
        if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) > maxCopyTexels) return nullptr;
        auto [it, fresh] = texelCopies.try_emplace(t->id());
        TexelCopy& k = it->second;
        k.lastUsed = frame;
        const auto texels = t->GetRawTextureData();
        if (fresh || k.w != w || k.h != h || texels.size() != static_cast<size_t>(w) * h) {
            k.w = w;
            k.h = h;
            k.owner = t;
            k.texels.resize(static_cast<size_t>(w) * h);
            std::memcpy(k.texels.data(), texels.data(), k.texels.size() * 4);
            k.version = t->version();
            k.compared = drawCalls;
            k.changed.assign(static_cast<size_t>(h), 1);
            return nullptr;
        }
        if (k.compared != drawCalls) {
            k.changed.assign(static_cast<size_t>(h), 0);
            k.runs.clear();
            k.manyRuns = false;
            if (k.version != t->version()) {
                const size_t rowBytes = static_cast<size_t>(w) * 4;
                for (int y = 0; y < h; ++y) {
                    uint32_t* was = k.texels.data() + static_cast<size_t>(y) * w;
                    const uint32_t* now = reinterpret_cast<const uint32_t*>(texels.data() + static_cast<size_t>(y) * w);
                    if (std::memcmp(was, now, rowBytes) != 0) {
                        if (!k.manyRuns) FindRuns(k, y, was, now);
                        std::memcpy(was, now, rowBytes);
                        k.changed[static_cast<size_t>(y)] = 1;
                    }
                }
                k.version = t->version();
            }
            k.compared = drawCalls;
        }
        return k.changed.data();
    }

    // The runs of texels of row `y` that differ between `was` and `now`.
    static void FindRuns(TexelCopy& k, int y, const uint32_t* was, const uint32_t* now) {
        for (int x = 0; x < k.w; ++x) {
            if (was[x] == now[x]) continue;
            int last = x;
            for (int n = x + 1; n < k.w && n - last <= runGap; ++n)
                if (was[n] != now[n]) last = n;
            if (k.runs.size() == maxTexelRuns) {
                k.manyRuns = true;
                k.runs.clear();
                return;
            }
            k.runs.push_back({y, x, last + 1});
            x = last;
        }
    }

    // Marks the rows of a quad that show changed texel rows; false when the whole quad is to
    // be taken as changed. A point-filtered picture's changed texels become patches instead.
    bool MarkChangedTexels(const UI::DrawCommand& c, const Rows& e, size_t at) {
        const uint8_t* changed = ChangedTexelRows(c.texture);
        if (!changed) return false;
        if (e.y1 <= e.y0) return true;
        const int th = c.texture->height();
        SDL_Rect src = QuadSource(c), whole{0, 0, c.texture->width(), th}, part;
        if (!SDL_IntersectRect(&src, &whole, &part)) return true;
        const SDL_FRect dst = ToSdl(c.rect, outH);
        if (!(dst.h > 0)) return true;
        if (PatchChangedTexels(c, e, at)) return true;
        const double scale = static_cast<double>(dst.h) / part.h;
        // Flipped: the part's last texel row is the top screen row. A row and its neighbours
        // either way (a filtered picture mixes two rows; the scaling rounds).
        for (int t = std::max(0, part.y - 1); t < std::min(th, part.y + part.h + 1); ++t) {
            if (!changed[t]) continue;
            const int k = part.y + part.h - 1 - t;
            const double lo = std::floor(dst.y + (k - 1) * scale) - 2, hi = std::ceil(dst.y + (k + 2) * scale) + 2;
            MarkRows(std::max(e.y0, static_cast<int>(std::max(lo, -1.0))), std::min(e.y1, static_cast<int>(std::min(hi, 1e7))), e.x0,
                     e.x1);
        }
        return true;
    }

    // The pixels showing a point-filtered picture's changed texels, exactly as the scale maps
    // place them, as patches (one picture's a frame); false when they are not known so.
    bool PatchChangedTexels(const UI::DrawCommand& c, const Rows& e, size_t at) {
        if (c.texture->filterMode != FilterMode::Point || patchSource != noPatchSource) return false;
        auto it = texelCopies.find(c.texture->id());
        if (it == texelCopies.end() || it->second.manyRuns) return false;
        SDL_Rect part, full;
        bool scaled = false;
        if (!PlaceQuad(*c.texture, QuadSource(c), ToSdl(c.rect, outH), part, full, scaled)) return true;
        const auto maps = MapsFor(*c.texture, part, full.w, full.h, scaled);
        if (!maps || !maps->ascending) return false;
        const std::vector<int>& columnOf = maps->columnOf;
        const std::vector<int>& rowOf = maps->rowOf;
        const size_t first = patches.size();
        // A patch goes on up the screen while the next texel row changed in the same columns.
        size_t lastRowFrom = first, rowFrom = first;
        int lastRow = -1;
        for (const TexelRun& run : it->second.runs) {
            if (run.row != lastRow) {
                lastRowFrom = run.row == lastRow + 1 ? rowFrom : patches.size();
                rowFrom = patches.size();
                lastRow = run.row;
            }
            const int i0 = columnOf[static_cast<size_t>(run.x0)], i1 = columnOf[static_cast<size_t>(run.x1)];
            const int j0 = rowOf[static_cast<size_t>(run.row)], j1 = rowOf[static_cast<size_t>(run.row + 1)];
            // Flipped: the image's last row is the top screen row.
            const int x0 = std::max(full.x + i0, e.x0), x1 = std::min(full.x + i1, e.x1);
            const int y0 = std::max(full.y + full.h - j1, e.y0), y1 = std::min(full.y + full.h - j0, e.y1);
            if (x1 <= x0 || y1 <= y0) continue;
            SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
            bool joined = false;
            for (size_t k = lastRowFrom; k < rowFrom && !joined; ++k) {
                SDL_Rect& below = patches[k];
                if (below.x == r.x && below.w == r.w && below.y == r.y + r.h) {
                    below.y = r.y;
                    below.h += r.h;
                    // Kept in this row's range for the row above.
                    std::swap(below, patches[rowFrom - 1]);
                    --rowFrom;
                    joined = true;
                }
            }
            if (joined) continue;
            if (patches.size() - first == maxPatches) {
                patches.resize(first);
                return false;
            }
            patches.push_back(r);
        }
        patchSource = at;
        return true;
    }

    // Takes from the patches what the bands draw: what is left lies outside them.
    void PatchesOutsideBands() {
        for (const SDL_Rect& band : spans) {
            patchPieces.clear();
            for (const SDL_Rect& p : patches) {
                if (!SDL_HasIntersection(&p, &band)) {
                    patchPieces.push_back(p);
                    continue;
                }
                ForEachOutside(p, band, [this](int x, int y, int w, int h) { patchPieces.push_back({x, y, w, h}); });
            }
            patches.swap(patchPieces);
        }
    }

    // Fills `spans` with the rows to draw again (none when the frame is the same), merged
    // into a few full-width bands.
    void FindDamage(const UI::DrawList& list) {
        Extents(list);
        const bool all = drawnCount == 0 || drawnCount != list.size() || drawnW != outW || drawnH != outH ||
                         !DamageOfCommands(list);
        // Every copy of a picture follows what is drawn now.
        for (const UI::DrawCommand& c : list)
            if (c.kind == UI::DrawCommand::Kind::Quad && c.texture)
                if (auto it = texelCopies.find(c.texture->id()); it != texelCopies.end() && it->second.compared != drawCalls)
                    ChangedTexelRows(c.texture);
        if (all) {
            patches.clear();
            spans.push_back({0, 0, outW, outH});
            return;
        }
        // Bands of rows, each over the columns any of its rows needs.
        auto widen = [](SDL_Rect& band, int y1, int x0, int x1) {
            const int right = std::max(band.x + band.w, x1);
            band.x = std::min(band.x, x0);
            band.w = right - band.x;
            band.h = y1 - band.y;
        };
        for (int y = 0; y < outH; ++y) {
            const int x0 = dirtyX0[static_cast<size_t>(y)], x1 = dirtyX1[static_cast<size_t>(y)];
            if (x0 >= x1) continue;
            if (!spans.empty() && y - (spans.back().y + spans.back().h) < spanGap) widen(spans.back(), y + 1, x0, x1);
            else spans.push_back({x0, y, x1 - x0, 1});
        }
        // Past the bound, the two spans closest together become one.
        while (spans.size() > maxSpans) {
            size_t best = 0;
            for (size_t k = 1; k + 1 < spans.size(); ++k)
                if (spans[k + 1].y - (spans[k].y + spans[k].h) < spans[best + 1].y - (spans[best].y + spans[best].h)) best = k;
            const SDL_Rect next = spans[best + 1];
            widen(spans[best], next.y + next.h, next.x, next.x + next.w);
            spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        }
        if (!patches.empty()) PatchesOutsideBands();
        std::sort(patches.begin(), patches.end(), [](const SDL_Rect& a, const SDL_Rect& b) { return a.y < b.y; });
        tallestPatch = 1;
        for (const SDL_Rect& r : patches) tallestPatch = std::max(tallestPatch, r.h);
    }

    // Marks what each command changed; false when the list's structure changed (all is drawn).
    bool DamageOfCommands(const UI::DrawList& list) {
        dirtyX0.assign(static_cast<size_t>(outH), outW);
        dirtyX1.assign(static_cast<size_t>(outH), 0);
        for (size_t i = 0; i < list.size(); ++i) {
            const DrawnCommand& d = drawn[i];
            const UI::DrawCommand& c = list[i];
            if (d.kind != c.kind) return false;
            if (SameCommand(d, c)) {
                // The same command under a moved clip: the clip's rows hold it.
                continue;
            }
            if (c.kind == UI::DrawCommand::Kind::Quad && SameCommand(d, c, false) && MarkChangedTexels(c, extents[i], i)) continue;
            MarkRows(d.extent);
            MarkRows(extents[i]);
        }
        return true;
    }

    // The last list drawn offscreen, as it was drawn (its textures by id and version).
    struct DrawnCommand {
        UI::DrawCommand::Kind kind = UI::DrawCommand::Kind::Clear;
        Rect rect, uv;
        Color color;
        uint64_t texture = 0, version = 0;
        FilterMode filter = FilterMode::Point;
        std::vector<UI::Vertex> vertices;
        std::vector<std::string> lines;
        float fontSize = 0;
        bool bold = false;
        UI::TextAnchor alignment = UI::TextAnchor::MiddleCenter;
        Rows extent;  // what it may have touched
    };
    std::vector<DrawnCommand> drawn;
    size_t drawnCount = 0;  // 0: nothing drawn to compare with
    int drawnW = 0, drawnH = 0;

    // `version`: the texture's version counts too (else only which texture it is).
    static bool SameCommand(const DrawnCommand& d, const UI::DrawCommand& c, bool version = true) {
        if (d.kind != c.kind || !(d.rect == c.rect) || !(d.color == c.color) || !(d.uv == c.uv)) return false;
        if (d.texture != (c.texture ? c.texture->id() : 0)) return false;
        if (c.texture && ((version && d.version != c.texture->version()) || d.filter != c.texture->filterMode)) return false;
        if (d.vertices.size() != c.vertices.size()) return false;
        for (size_t i = 0; i < c.vertices.size(); ++i)
            if (!(d.vertices[i].position == c.vertices[i].position) || !(d.vertices[i].uv == c.vertices[i].uv)) return false;
        // Only a text's lines are drawn (another kind's slot may keep stale ones).
        if (c.kind != UI::DrawCommand::Kind::Text) return true;
        return d.fontSize == c.fontSize && d.bold == c.bold && d.alignment == c.alignment && d.lines == c.lines;
    }

    // Kept in the storage of the last list: a command that did not change is not copied.
    void RememberDrawn(const UI::DrawList& list) {
        if (drawn.size() < list.size()) drawn.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const UI::DrawCommand& c = list[i];
            DrawnCommand& d = drawn[i];
            d.extent = extents[i];
            if (SameCommand(d, c)) continue;
            d.kind = c.kind;
            d.rect = c.rect;
            d.uv = c.uv;
            d.color = c.color;
            d.texture = c.texture ? c.texture->id() : 0;
            d.version = c.texture ? c.texture->version() : 0;
            d.filter = c.texture ? c.texture->filterMode : FilterMode::Point;
            d.vertices = c.vertices;
            d.lines = c.lines;
            d.fontSize = c.fontSize;
            d.bold = c.bold;
            d.alignment = c.alignment;
        }
        drawnCount = list.size();
        drawnW = outW;
        drawnH = outH;
    }
};

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
SdlPlatform::~SdlPlatform() = default;

std::expected<std::unique_ptr<SdlPlatform>, std::string> SdlPlatform::Create(const Options& o) {
    auto impl = std::make_unique<Impl>();
    impl->options = o;
    Uint32 flags = SDL_INIT_EVENTS;
    if (o.headless) {
        // No display is needed: the software renderer draws into plain memory.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    } else {
        flags |= SDL_INIT_VIDEO | SDL_INIT_SENSOR;
        if (o.audio) flags |= SDL_INIT_AUDIO;
    }
    if (SDL_Init(flags) != 0) return std::unexpected(std::string("SDL start-up failed: ") + SDL_GetError());
    impl->sdlStarted = true;
    if (TTF_Init() != 0) return std::unexpected(std::string("SDL_ttf start-up failed: ") + TTF_GetError());
    impl->ttfStarted = true;
    if (o.headless) {
        impl->surface = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!impl->surface) return std::unexpected(std::string("offscreen surface failed: ") + SDL_GetError());
        impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    } else {
        impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                        o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!impl->window) return std::unexpected(std::string("window failed: ") + SDL_GetError());
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without one, frames are composed into a canvas of our own (kept between frames, so
        // only what changed is drawn) and copied to the window's surface.
        if (!impl->renderer && !impl->MakeWindowCanvas())
            return std::unexpected(std::string("window canvas failed: ") + SDL_GetError());
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                impl->accel = SDL_SensorOpen(i);
                break;
            }
        if (o.audio) {
            SDL_AudioSpec want{}, have{};
            want.freq = AudioMixer::outputRate;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = 1024;
            want.callback = AudioCallback;
            impl->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (impl->audio) SDL_PauseAudioDevice(impl->audio, 0);
            else Log::Warning(std::string("No sound device: ") + SDL_GetError());
        }
        SDL_StartTextInput();
    }
    if (!impl->renderer) return std::unexpected(std::string("renderer failed: ") + SDL_GetError());
    SDL_RendererInfo info{};
    impl->software = SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    Impl* raw = impl.get();
    impl->measurer.font = [raw](float size, bool bold) { return raw->Font(size, bold); };
    if (!raw->Font(20, false)) return std::unexpected("font " + o.fontPath + " could not be opened");
    UI::SetTextMeasurer(&impl->measurer);

    float dpi = 0;
    if (impl->window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl->window), nullptr, &dpi, nullptr) != 0) dpi = 0;
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(std::move(impl)));
    Screen::Set(p->width(), p->height(), dpi);
    return p;
}

int SdlPlatform::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_impl->renderer, &w, &h);
    return w;
}

int SdlPlatform::height() const { return _impl->OutputHeight(); }

bool SdlPlatform::HasAccelerometer() const { return _impl->accel != nullptr; }

bool SdlPlatform::PumpEvents() {
    bool open = true;
    int outH = height();
    // Mouse events come in window points; the renderer may have more pixels (high dpi).
    float sx = 1, sy = 1;
    if (_impl->window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_impl->window, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(width()) / ww;
            sy = static_cast<float>(outH) / wh;
        }
    }
    auto toScreen = [&](int x, int y) { return Vector2{x * sx, outH - y * sy}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) Input::PointerDown(toScreen(e.button.x, e.button.y), 0);
                if (e.button.button == SDL_BUTTON_RIGHT) Input::PointerDown(toScreen(e.button.x, e.button.y), 1);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT)
                    Input::PointerUp(toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: Input::SetPointerPosition(toScreen(e.motion.x, e.motion.y)); break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::KeyDown(MapKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP: Input::KeyUp(MapKey(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: Input::AddText(e.text.text); break;
            case SDL_SENSORUPDATE:
                // The sensor reports the reaction to gravity in m/s^2; the game wants gravity in g.
                Input::SetAcceleration({-e.sensor.data[0] / 9.81f, -e.sensor.data[1] / 9.81f, -e.sensor.data[2] / 9.81f});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && onPause) onPause(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED && onPause) onPause(false);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    _impl->FollowWindowSize();
                    Screen::Set(width(), height(), Screen::reportedDpi());
                }
                break;
            default: break;
        }
    }
    return open;
}

void SdlPlatform::Render(const UI::DrawList& list) {
    Impl& m = *_impl;
    m.FollowWindowSize();
    const bool drew = m.Draw(list);
    if (m.windowCanvas) {
        m.PresentToWindow();
        return;
    }
    if (m.window) {
        SDL_RenderPresent(m.renderer);
        return;
    }
    if (m.options.presentEveryFrame) {
        m.Present();
        return;
    }
    if (!drew) ++m.framesKept;
}

size_t SdlPlatform::cachedTextRuns() const { return _impl->runs.size(); }
SdlPlatform::DrawStats SdlPlatform::lastFrameStats() const { return _impl->lastStats; }
size_t SdlPlatform::texturesUploaded() const { return _impl->uploads; }
size_t SdlPlatform::framesKept() const { return _impl->framesKept; }
size_t SdlPlatform::framesPresented() const { return _impl->framesPresented; }
size_t SdlPlatform::framesDrawn() const { return _impl->framesDrawn; }

std::expected<PngImage, std::string> SdlPlatform::ReadPresented() {
    Impl& m = *_impl;
    SDL_Surface* shown = m.windowCanvas ? SDL_GetWindowSurface(m.window) : m.backBuffer;
    if (!shown) return std::unexpected(std::string("nothing was presented"));
    PngImage img{shown->w, shown->h, {}};
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_RGBA32,
                          img.rgba.data(), img.width * 4) != 0)
        return std::unexpected(std::string("reading the presented frame failed: ") + SDL_GetError());
    return img;
}

std::expected<PngImage, std::string> SdlPlatform::ReadPixels() {
    PngImage img{width(), height(), {}};
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
        return std::unexpected(std::string("reading the frame failed: ") + SDL_GetError());
    return img;
}

}  // namespace Tessark::Engine::Sdl
