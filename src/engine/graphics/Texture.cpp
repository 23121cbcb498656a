/*
 * Holds texture pixels in memory, moves them to and from PNG images, and maps between screen and
 * world positions. Pixel writers such as SetPixel and Fill leave the version alone, so Apply must
 * follow them before the backend uploads; ApplyPixels, Resize and LoadImage call it themselves.
 * Rows are flipped wherever pixels cross to or from a PngImage.
 */
#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace Tessark::Engine {
namespace {
// Atomic, so textures made on different threads still get distinct ids.
std::atomic<uint64_t> g_nextId{1};
}

Texture2D::Texture2D(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _id(g_nextId++),
      _pixels(static_cast<size_t>(_width) * _height) {}

Color32 Texture2D::GetPixel(int x, int y) const {
    // Reads outside the texture return the nearest edge pixel, whereas SetPixel ignores writes
    // there.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * _width + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<size_t>(y) * _width + x] = c;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    // A shorter span changes only the first pixels, from the bottom row up, and a longer one is
    // cut off.
    std::copy_n(pixels.begin(), std::min(pixels.size(), _pixels.size()), _pixels.begin());
}

bool Texture2D::ApplyPixels(std::span<const Color32> pixels) {
    // Equal sizes are settled first, since the comparison and the copy below both run over the
    // full length.
    if (pixels.size() != _pixels.size()) return false;
    if (std::memcmp(pixels.data(), _pixels.data(), pixels.size_bytes()) == 0) return false;
    std::memcpy(_pixels.data(), pixels.data(), pixels.size_bytes());
    Apply();
    return true;
}

void Texture2D::Fill(Color32 c) { std::fill(_pixels.begin(), _pixels.end(), c); }

void Texture2D::Resize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
    // Old pixels are dropped, not scaled, and the storage may move, so spans taken earlier from
    // GetRawTextureData must not be used afterwards.
    _pixels.assign(static_cast<size_t>(_width) * _height, Color32{});
    Apply();
}

std::expected<void, std::string> Texture2D::LoadImage(std::span<const uint8_t> png, int maxWidth, int maxHeight) {
    // Decoding finishes before anything is changed, so a bad image leaves the texture as it was.
    auto img = DecodePng(png, maxWidth, maxHeight);
    if (!img) return std::unexpected(img.error());
    // Sets the members that the row loop below uses for its bounds and offsets.
    Resize(img->width, img->height);
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = img->rgba.data() + static_cast<size_t>(_height - 1 - y) * _width * 4;
        std::memcpy(&_pixels[static_cast<size_t>(y) * _width], row, static_cast<size_t>(_width) * 4);
    }
    Apply();
    return {};
}

PngImage Texture2D::ToImage() const {
    PngImage img{_width, _height, std::vector<uint8_t>(static_cast<size_t>(_width) * _height * 4)};
    for (int y = 0; y < _height; ++y)
        std::memcpy(img.rgba.data() + static_cast<size_t>(_height - 1 - y) * _width * 4,
                    &_pixels[static_cast<size_t>(y) * _width], static_cast<size_t>(_width) * 4);
    return img;
}

std::expected<std::vector<uint8_t>, std::string> Texture2D::EncodeToPNG() const { return EncodePng(ToImage()); }

std::shared_ptr<Texture2D> Texture2D::FromImage(const PngImage& image) {
    auto t = std::make_shared<Texture2D>(image.width, image.height);
    // Goes through PNG, which is lossless, so that LoadImage does the checking and row flipping.
    auto bytes = EncodePng(image);
    if (bytes) (void)t->LoadImage(*bytes);
    return t;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    // Reads the size while the pointer is still held; the next line moves it away.
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

Camera* Camera::main() {
    SceneManager* sm = SceneManager::Current();
    if (!sm) return nullptr;
    // The search covers active objects only, so what remains to test is the component's own
    // enabled flag.
    for (Camera* c : sm->FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1.f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    Vector3 p = position();
    // Maps pixels to -1..1 across the view. On a 1920 x 1080 screen with size 5, x = 1440 gives
    // 0.5, which is about 4.44 units right of the camera. An axis without pixels maps to the
    // centre.
    float nx = Screen::width() > 0 ? screen.x / Screen::width() * 2 - 1 : 0;
    float ny = Screen::height() > 0 ? screen.y / Screen::height() * 2 - 1 : 0;
    return {p.x + nx * halfW, p.y + ny * halfH, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    Vector3 p = position();
    // The inverse mapping: a point at the camera's position lands in the middle of the screen, and
    // z passes through unchanged.
    return {((world.x - p.x) / halfW + 1) / 2 * Screen::width(), ((world.y - p.y) / halfH + 1) / 2 * Screen::height(),
            world.z};
}

Vector3 SpriteRenderer::WorldPosition() const {
    Vector3 sum{};
    // Adds offsets only, so a parent's scale or rotation does not move the result.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) sum = sum + o->rectTransform().localPosition;
    return sum;
}

}  // namespace Tessark::Engine
