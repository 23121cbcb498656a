#pragma once
// What a frame looks like, as a flat list of drawing commands in screen pixels (origin
// at the bottom left): filled rectangles, textured quads, triangle lists (radial fills),
// text runs and clip rectangles. The scene and UI tree are turned into this list once a
// frame; the SDL backend draws it into a window or, headless, into an offscreen surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"

namespace Tessark::Engine::UI {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct Vertex {
    Vector2 position;
    Vector2 uv;  // 0..1 over the texture, v up
};

struct DrawCommand {
    enum class Kind { Rect, Quad, Triangles, Text, PushClip, PopClip, Clear };
    Kind kind = Kind::Rect;
    Rect rect;                           // destination (Rect, Quad, Text) or clip
    Color color = Color::White();        // fill or tint
    std::shared_ptr<Texture2D> texture;  // Quad, Triangles (null: plain colour)
    Rect uv{0, 0, 1, 1};                 // Quad: part of the texture, 0..1, v up
    std::vector<Vertex> vertices;        // Triangles: three per triangle
    std::vector<std::string> lines;      // Text: already wrapped
    float fontSize = 0;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

// A frame's commands in order. Cleared slots are kept, so a list rebuilt every frame reuses
// its commands' storage (vertex arrays, text lines) instead of allocating it anew.
class DrawList {
public:
    // A command of this kind in the next slot, every field reset, except that a Text
    // command's lines keep their old contents (and storage) for the caller to assign.
    DrawCommand& Add(DrawCommand::Kind kind);
    void push_back(DrawCommand command);
    // Empties the list; the slots stay for the next frame.
    void Clear() { _used = 0; }
    size_t size() const { return _used; }
    bool empty() const { return _used == 0; }
    DrawCommand* begin() { return _slots.data(); }
    DrawCommand* end() { return _slots.data() + _used; }
    const DrawCommand* begin() const { return _slots.data(); }
    const DrawCommand* end() const { return _slots.data() + _used; }
    DrawCommand& operator[](size_t i) { return _slots[i]; }
    const DrawCommand& operator[](size_t i) const { return _slots[i]; }
    DrawCommand& front() { return _slots.front(); }
    DrawCommand& back() { return _slots[_used - 1]; }
    const DrawCommand& back() const { return _slots[_used - 1]; }

private:
    std::vector<DrawCommand> _slots;
    size_t _used = 0;
};

// Text metrics the layout needs; the backend supplies the real font, tests a fixed-width
// stand-in (0.5 em per character, 1.2 em per line).
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual float Width(const std::string& utf8, float fontSize, bool bold) = 0;
    virtual float LineHeight(float fontSize) { return fontSize * 1.2f; }
};

ITextMeasurer& TextMeasurer();
void SetTextMeasurer(ITextMeasurer* measurer);  // nullptr restores the stand-in
// Changes with every SetTextMeasurer, so that layouts made with another measurer are redone.
uint64_t TextMeasurerGeneration();

// Breaks text into lines no wider than maxWidth (at spaces where it can, inside words
// where it must); explicit newlines are kept.
std::vector<std::string> WrapText(const std::string& utf8, float fontSize, bool bold, float maxWidth,
                                  ITextMeasurer& measurer);

}  // namespace Tessark::Engine::UI
