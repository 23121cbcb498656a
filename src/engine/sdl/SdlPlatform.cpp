#include "engine/sdl/SdlPlatform.h"

#include <algorithm>
#include <cmath>
#include <map>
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

class TtfMeasurer final : public UI::ITextMeasurer {
public:
    std::function<TTF_Font*(float, bool)> font;
    float Width(const std::string& text, float size, bool bold) override {
        TTF_Font* f = font(size, bold);
        int w = 0, h = 0;
        if (!f || text.empty() || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }
    float LineHeight(float size) override {
        TTF_Font* f = font(size, false);
        return f ? static_cast<float>(TTF_FontLineSkip(f)) : size * 1.2f;
    }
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
    TtfMeasurer measurer;
    std::vector<SDL_Rect> clips;

    ~Impl() {
        UI::SetTextMeasurer(nullptr);
        for (auto& [id, t] : textures) SDL_DestroyTexture(t.texture);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (audio) SDL_CloseAudioDevice(audio);
        if (accel) SDL_SensorClose(accel);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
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
        int px = std::clamp(static_cast<int>(std::lround(size)), 4, 400);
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
            // Rows go up as they are (row 0 first) and the quad is drawn flipped.
            SDL_UpdateTexture(c.texture, nullptr, t->GetRawTextureData().data(), t->width() * 4);
            c.version = t->version();
        }
        return c.texture;
    }

    void DropDeadTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void ApplyClip() {
        if (clips.empty()) SDL_RenderSetClipRect(renderer, nullptr);
        else SDL_RenderSetClipRect(renderer, &clips.back());
    }

    void DrawText(const UI::DrawCommand& c, int outH) {
        TTF_Font* f = Font(c.fontSize, c.bold);
        if (!f) return;
        float lineH = static_cast<float>(TTF_FontLineSkip(f));
        float blockH = lineH * c.lines.size();
        int row = static_cast<int>(c.alignment) / 3, col = static_cast<int>(c.alignment) % 3;
        float top = row == 0 ? c.rect.yMax() : row == 1 ? c.rect.center().y + blockH / 2 : c.rect.yMin() + blockH;
        SDL_Color white{255, 255, 255, 255};
        for (size_t i = 0; i < c.lines.size(); ++i) {
            if (c.lines[i].empty()) continue;
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, c.lines[i].c_str(), white);
            if (!s) continue;
            SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
            if (t) {
                float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
                float x = col == 0 ? c.rect.x : col == 1 ? c.rect.center().x - w / 2 : c.rect.xMax() - w;
                float yTop = top - lineH * i;
                SDL_FRect dst{x, static_cast<float>(outH) - yTop, w, h};
                SDL_SetTextureColorMod(t, Uint8(c.color.r * 255), Uint8(c.color.g * 255), Uint8(c.color.b * 255));
                SDL_SetTextureAlphaMod(t, Uint8(std::clamp(c.color.a, 0.f, 1.f) * 255));
                SDL_RenderCopyF(renderer, t, nullptr, &dst);
                SDL_DestroyTexture(t);
            }
            SDL_FreeSurface(s);
        }
    }

    void Draw(const UI::DrawList& list) {
        int outH = OutputHeight();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        clips.clear();
        ApplyClip();
        auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
        for (const auto& c : list) {
            switch (c.kind) {
                case UI::DrawCommand::Kind::Clear:
                    SDL_SetRenderDrawColor(renderer, byte(c.color.r), byte(c.color.g), byte(c.color.b), 255);
                    SDL_RenderClear(renderer);
                    break;
                case UI::DrawCommand::Kind::Rect: {
                    SDL_FRect r = ToSdl(c.rect, outH);
                    SDL_SetRenderDrawColor(renderer, byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a));
                    SDL_RenderFillRectF(renderer, &r);
                    break;
                }
                case UI::DrawCommand::Kind::Quad: {
                    SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
                    if (!t) break;
                    int tw = c.texture->width(), th = c.texture->height();
                    SDL_Rect src{static_cast<int>(std::lround(c.uv.x * tw)), static_cast<int>(std::lround(c.uv.y * th)),
                                 std::max(1, static_cast<int>(std::lround(c.uv.width * tw))),
                                 std::max(1, static_cast<int>(std::lround(c.uv.height * th)))};
                    SDL_FRect dst = ToSdl(c.rect, outH);
                    SDL_SetTextureColorMod(t, byte(c.color.r), byte(c.color.g), byte(c.color.b));
                    SDL_SetTextureAlphaMod(t, byte(c.color.a));
                    SDL_RenderCopyExF(renderer, t, &src, &dst, 0, nullptr, SDL_FLIP_VERTICAL);
                    break;
                }
                case UI::DrawCommand::Kind::Triangles: {
                    SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
                    std::vector<SDL_Vertex> v;
                    v.reserve(c.vertices.size());
                    SDL_Color col{byte(c.color.r), byte(c.color.g), byte(c.color.b), byte(c.color.a)};
                    for (auto& p : c.vertices)
                        v.push_back({{p.position.x, static_cast<float>(outH) - p.position.y}, col, {p.uv.x, p.uv.y}});
                    SDL_RenderGeometry(renderer, t, v.data(), static_cast<int>(v.size()), nullptr, 0);
                    break;
                }
                case UI::DrawCommand::Kind::Text:
                    DrawText(c, outH);
                    break;
                case UI::DrawCommand::Kind::PushClip: {
                    SDL_FRect f = ToSdl(c.rect, outH);
                    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                               static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
                    if (!clips.empty()) {
                        SDL_Rect inter;
                        if (!SDL_IntersectRect(&clips.back(), &r, &inter)) inter = {0, 0, 0, 0};
                        r = inter;
                    }
                    clips.push_back(r);
                    ApplyClip();
                    break;
                }
                case UI::DrawCommand::Kind::PopClip:
                    if (!clips.empty()) clips.pop_back();
                    ApplyClip();
                    break;
            }
        }
        clips.clear();
        ApplyClip();
        DropDeadTextures();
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
        if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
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
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::Set(width(), height(), Screen::reportedDpi());
                break;
            default: break;
        }
    }
    return open;
}

void SdlPlatform::Render(const UI::DrawList& list) {
    _impl->Draw(list);
    if (_impl->window) SDL_RenderPresent(_impl->renderer);
}

std::expected<PngImage, std::string> SdlPlatform::ReadPixels() {
    PngImage img{width(), height(), {}};
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    if (SDL_RenderReadPixels(_impl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4) != 0)
        return std::unexpected(std::string("reading the frame failed: ") + SDL_GetError());
    return img;
}

}  // namespace Tessark::Engine::Sdl
