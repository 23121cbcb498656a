#pragma once
// Textures, sprites, the orthographic camera and world sprite renderers. A Texture2D is
// an RGBA32 pixel array (row 0 at the bottom, like the world grid) that the backend
// uploads whole whenever Apply() bumped its version; filtering is point by default, as
// the pixel world needs. Camera maps between screen pixels and world units.
#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/graphics/Png.h"

namespace Tessark::Engine {

enum class FilterMode { Point, Bilinear };

class Texture2D {
public:
    Texture2D(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    FilterMode filterMode = FilterMode::Point;
    uint64_t id() const { return _id; }
    // Bumped by Apply; the backend re-uploads when it changed.
    uint64_t version() const { return _version; }

    std::span<Color32> GetRawTextureData() { return _pixels; }
    std::span<const Color32> GetRawTextureData() const { return _pixels; }
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void SetPixels32(std::span<const Color32> pixels);
    // Takes a whole picture of width x height pixels and applies it, unless it is the one
    // held already: a picture that did not change is not uploaded or scaled again. False
    // (and nothing taken) when it is unchanged or of another size.
    bool ApplyPixels(std::span<const Color32> pixels);
    void Fill(Color32 c);
    void Apply() { ++_version; }
    void Resize(int width, int height);

    // Replaces size and pixels with a PNG image.
    std::expected<void, std::string> LoadImage(std::span<const uint8_t> png, int maxWidth = MaxPngSide,
                                               int maxHeight = MaxPngSide);
    PngImage ToImage() const;
    std::expected<std::vector<uint8_t>, std::string> EncodeToPNG() const;
    static std::shared_ptr<Texture2D> FromImage(const PngImage& image);

private:
    int _width, _height;
    uint64_t _id;
    uint64_t _version = 1;
    std::vector<Color32> _pixels;
};

// A part of a texture with its pivot (0..1 of the rectangle) and scale in world units.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    // Texels kept unstretched at each edge when a sliced image draws the sprite.
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    } border;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100);
};

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    // The first enabled camera; world sprites are drawn through it.
    static Camera* main();
    float aspect() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 position() const { return gameObject().rectTransform().localPosition; }
};

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    // Position in the world: the sum of the local positions up the tree.
    Vector3 WorldPosition() const;
};

}  // namespace Tessark::Engine
