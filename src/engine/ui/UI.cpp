/*
 * Lays out, draws and drives the interface of the loaded scenes, with y growing upwards. RunLayout
 * writes sizes and positions into the rect transforms, and BuildDrawList reads them, so layout has
 * to run first for a frame to show its results. Drawing goes from parent to child, handing down
 * offset, scale, alpha and clip, while graphics append commands in screen pixels. Layout and
 * scrolling work in canvas units, which the canvas scale factor turns into pixels. Both passes
 * keep raw pointers in thread-local lists until TreeGeneration changes. Pointer handlers, updates
 * and tweens change the state that the next draw reads.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Tessark::Engine::UI {
namespace {

// Where an object lies in its root canvas. The size is the object's own, before scaling; the scale
// is the product of the local scales on the way down, so the size on the canvas is size times
// scale.
struct Xf {
    Vector2 offset{};
    Vector2 scale{1, 1};
    Vector2 size{};
};

// The climb goes on to the top and keeps overwriting its find, so the outermost canvas wins over
// nested ones. Null when there is none on the way.
Canvas* RootCanvasComponent(const GameObject& o) {
    Canvas* found = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) found = c;
    return found;
}

Xf ChildXf(const Xf& parent, const GameObject& o);

// Climbs to the root canvas, or to the top of the tree when there is no canvas, and applies
// ChildXf on the way back down. The starting object sits at offset 0 with scale 1; its own anchors
// and position are not read. The cost grows with the depth, which is why DrawTree hands the
// transform down instead of calling this for its children.
Xf LocalToCanvas(const GameObject& o) {
    const GameObject* parent = o.parent();
    // A canvas with another canvas above it is not a start: it is placed like an ordinary child.
    if (!parent || (o.GetComponent<Canvas>() && !RootCanvasComponent(*parent))) {
        Xf x;
        if (auto* c = o.GetComponent<Canvas>()) x.size = c->CanvasSize();
        else x.size = o.rectTransform().sizeDelta;
        return x;
    }
    return ChildXf(LocalToCanvas(*parent), o);
}

// Places a child inside its parent and scales it about its pivot, which stays where it was. For a
// child 40 wide at x 0 with pivot 0.5 and scale 2, the pivot lies at 20 and the offset becomes 20
// - 0.5 * 40 * 2 = -20, so it covers -20 to 60.
Xf ChildXf(const Xf& p, const GameObject& o) {
    const RectTransform& rt = o.rectTransform();
    Rect r = rt.RectIn(p.size);
    Vector2 s{rt.localScale.x, rt.localScale.y};
    Vector2 pivotPos{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    Vector2 localOffset = pivotPos - Vector2{rt.pivot.x * r.width * s.x, rt.pivot.y * r.height * s.y};
    Xf x;
    // The offset is in the parent's unscaled units, so it takes the parent's scale but not the
    // child's, which is already in it.
    x.offset = p.offset + localOffset.Scale(p.scale);
    x.scale = p.scale.Scale(s);
    x.size = {r.width, r.height};
    return x;
}

// A negative scale gives a negative width or height. The rectangle is turned round so that tests
// on its edges hold: offset 50 with width -30 becomes x 20 with width 30.
Rect ToRect(const Xf& x) {
    float w = x.size.x * x.scale.x, h = x.size.y * x.scale.y;
    Rect r{x.offset.x, x.offset.y, w, h};
    if (w < 0) { r.x += w; r.width = -w; }
    if (h < 0) { r.y += h; r.height = -h; }
    return r;
}

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Below an active object a child is active with its own flag.
template <class F>
void WalkActiveBelow(GameObject& o, int depth, F& visit) {
    // An object waiting to be destroyed takes its whole subtree out of the walk.
    if (o.IsDestroyPending()) return;
    visit(o, depth);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject& child = o.GetChild(i); child.activeSelf()) WalkActiveBelow(child, depth + 1, visit);
}

// Visits the active objects of the loaded scenes, parents before children, with the depth counted
// from 0 at each scene root. The visitor is passed on by reference, so it can gather state across
// scenes. Without a scene manager nothing is visited.
template <class F>
void WalkActive(F&& visit) {
    SceneManager* sm = SceneManager::Current();
    if (!sm) return;
    for (Scene* s : sm->LoadedScenes())
        for (size_t i = 0; i < s->rootCount(); ++i)
            if (GameObject& root = s->GetRoot(i); root.activeInHierarchy()) WalkActiveBelow(root, 0, visit);
}

// The canvas scale of the tree being drawn (0 while none is): a text under it takes this
// instead of climbing to its canvas.
thread_local float t_drawScale = 0;

}  // namespace

Canvas* CanvasOf(const GameObject& o) { return RootCanvasComponent(o); }

Rect CanvasRect(const GameObject& o) { return ToRect(LocalToCanvas(o)); }

// Without a canvas the factor is 1, so canvas units and pixels are the same.
float ScaleFactorOf(const GameObject& o) {
    Canvas* c = CanvasOf(o);
    return c ? c->ScaleFactor() : 1.f;
}

// The canvas rectangle is scaled as a whole, position included, because canvas and screen share
// their origin.
Rect ScreenRect(const GameObject& o) {
    Rect r = CanvasRect(o);
    float s = ScaleFactorOf(o);
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// The object's own group counts too. Factors multiply: a group at 0.5 inside another at 0.5 gives
// 0.25. A disabled group changes nothing.
float InheritedAlpha(const GameObject& o) {
    float a = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    return a;
}

// Blends the width and height ratios by their logarithms, so that twice as wide and half as high
// cancel out. With a reference of 1000 by 500, a screen of 2000 by 500 and a match of 0.5, the
// logarithms are 1 and 0, and the factor is 2 to the power 0.5, about 1.41.
float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    // A size of zero or less would make the division or the logarithm meaningless.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::pow(2.f, Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
    if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled())
        return s->ScaleFactorFor({float(Screen::width()), float(Screen::height())});
    return 1;
}

// The screen measured in canvas units: 2000 pixels at a factor of 2 make a canvas 1000 wide.
Vector2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    return {Screen::width() / s, Screen::height() / s};
}

// ---- Image and Text ---------------------------------------------------------------

void Image::Populate(DrawList& out, const Rect& rIn, float alpha) const {
    Color tint = color;
    // A selectable on the same object colours the image by its state, multiplied with the image's
    // own colour.
    if (auto* sel = GetComponent<Selectable>()) tint = tint * sel->CurrentTint();
    tint = Faded(tint, alpha);
    if (tint.a <= 0) return;
    Rect r = rIn;
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture) {
        float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
        // The sprite's part of its texture as fractions of the texture's size, since a sprite may
        // cover only a piece of it.
        uv = {sprite->rect.x / tw, sprite->rect.y / th, sprite->rect.width / tw, sprite->rect.height / th};
        if (preserveAspect && sprite->rect.width > 0 && sprite->rect.height > 0) {
            float aspect = sprite->rect.width / sprite->rect.height;
            // A rectangle too wide for the sprite loses width, one too high loses height, and the
            // rest is split evenly on both sides. A square sprite in 200 by 100 is drawn 100 wide,
            // moved 50 to the right.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) / 2;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) / 2;
                r.height = h;
            }
        }
    }
    // Slicing needs a texture and a border; without them a sliced image falls through to the plain
    // quad below.
    if (type == Type::Sliced && sprite && sprite->texture && !sprite->border.empty()) {
        PopulateSliced(out, r, tint);
        return;
    }
    if (type == Type::Filled && _fillAmount <= 0) return;
    // A partial radial fill is a fan of triangles round the centre. A full one goes on to the
    // single quad at the end, which covers the same area.
    if (type == Type::Filled && fillMethod == FillMethod::Radial360 && _fillAmount < 1) {
        DrawCommand& cmd = out.Add(DrawCommand::Kind::Triangles);
        cmd.color = tint;
        cmd.texture = sprite ? sprite->texture : nullptr;
        Vector2 c = r.center();
        auto pointAt = [&](float angle) {
            // Walk from the centre to the rectangle's edge at this angle (0 = origin side).
            float dx = std::sin(angle), dy = fillOrigin == 2 ? std::cos(angle) : -std::cos(angle);
            if (!fillClockwise) dx = -dx;
            if (fillOrigin == 2) dx = -dx;
            // The distance along the ray to the side edges and to the upper and lower edges; the
            // nearer one is where the ray leaves the rectangle. A direction with no part along an
            // axis gets a huge distance there instead of a division by zero. At angle 0 in a box
            // 50 high, the result is 25.
            float tx = dx != 0 ? (r.width / 2) / std::abs(dx) : 1e9f;
            float ty = dy != 0 ? (r.height / 2) / std::abs(dy) : 1e9f;
            float t = std::min(tx, ty);
            return Vector2{c.x + dx * t, c.y + dy * t};
        };
        // Maps a point by its place in the rectangle, so the picture stays still while the fill
        // uncovers it.
        auto uvOf = [&](Vector2 p) {
            return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
        };
        const int steps = 64;
        float total = _fillAmount * 2 * std::numbers::pi_v<float>;
        Vector2 prev = pointAt(0);
        // Each triangle starts at the point where the last one ended, so the fan has no gaps. The
        // number of steps is fixed, and a smaller fill gets finer ones.
        for (int i = 1; i <= steps; ++i) {
            Vector2 next = pointAt(total * i / steps);
            cmd.vertices.push_back({c, uvOf(c)});
            cmd.vertices.push_back({prev, uvOf(prev)});
            cmd.vertices.push_back({next, uvOf(next)});
            prev = next;
        }
        return;
    }
    if (type == Type::Filled && _fillAmount < 1) {
        if (fillMethod == FillMethod::Horizontal) {
            // The rectangle and its texture part are cut by the same fraction, so the picture is
            // cropped and not squeezed. With origin 1 the far end is kept: width 200 at 0.25
            // leaves 50, starting 150 further on, with the last quarter of the texture.
            float w = r.width * _fillAmount, uw = uv.width * _fillAmount;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                uv.x += uv.width - uw;
            }
            r.width = w;
            uv.width = uw;
        } else if (fillMethod == FillMethod::Vertical) {
            float h = r.height * _fillAmount, uh = uv.height * _fillAmount;
            if (fillOrigin == 1) {
                r.y += r.height - h;
                uv.y += uv.height - uh;
            }
            r.height = h;
            uv.height = uh;
        }
    }
    // Without a texture the same rectangle is drawn as a plain colour.
    DrawCommand& cmd = out.Add(sprite && sprite->texture ? DrawCommand::Kind::Quad : DrawCommand::Kind::Rect);
    cmd.rect = r;
    cmd.color = tint;
    cmd.uv = uv;
    if (sprite) cmd.texture = sprite->texture;
}

// Draws a three by three grid in which the corners keep their border size and the edges and the
// middle stretch. The caller has made sure that the sprite and its texture exist. sliceScale
// changes the borders on screen, not the texture parts they show.
void Image::PopulateSliced(DrawList& out, const Rect& r, Color tint) const {
    const auto& b = sprite->border;
    const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    // Borders shrink together when the rectangle is smaller than both of them.
    float left = b.left * sliceScale, right = b.right * sliceScale;
    float bottom = b.bottom * sliceScale, top = b.top * sliceScale;
    // With left 30 and right 10 in a width of 20, k is 0.5 and they become 15 and 5, leaving no
    // middle. The sum is tested against zero because k divides by it.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    const Rect& s = sprite->rect;
    // Whole pixels, so that the nine parts meet without a seam.
    const float xs[4] = {std::round(r.x), std::round(r.x + left), std::round(r.xMax() - right), std::round(r.xMax())};
    const float ys[4] = {std::round(r.y), std::round(r.y + bottom), std::round(r.yMax() - top), std::round(r.yMax())};
    // Texture cuts use the border as stored in the sprite, even where the drawn border was scaled
    // or shrunk, so a small corner still shows the whole corner picture.
    const float us[4] = {s.x / tw, (s.x + b.left) / tw, (s.xMax() - b.right) / tw, s.xMax() / tw};
    const float vs[4] = {s.y / th, (s.y + b.bottom) / th, (s.yMax() - b.top) / th, s.yMax() / th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Parts that rounding or shrinking left without area add no command.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            DrawCommand& cmd = out.Add(DrawCommand::Kind::Quad);
            cmd.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            cmd.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            cmd.color = tint;
            cmd.texture = sprite->texture;
        }
}

namespace {
// The renderer draws no text smaller than this many pixels.
constexpr float SmallestDrawnSize = 4;

// Splits at spaces and newlines. Runs of them give no empty words, so text of blanks alone gives
// an empty list, which WordsFit accepts at any width.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos) end = text.size();
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return words;
}
// Uses the same 0.01 allowance as WrapText; with a stricter test here, a word could be refused
// that WrapText would keep whole.
bool WordsFit(const std::vector<std::string>& words, float size, bool bold, float width, ITextMeasurer& m) {
    for (auto& w : words)
        if (m.Width(w, size, bold) > width + 0.01f) return false;
    return true;
}
}  // namespace

// At scale 1 the answer is in canvas units. It can differ from the drawn size divided by the
// scale, because LayoutFor fits at the drawn scale.
float Text::ResolvedFontSize(Vector2 size) const { return FitSize(size.x, size.y, 1); }

// Returns the size to draw at, already multiplied by the scale; width and height must be at that
// scale too. Best fit tries whole sizes from the largest down and takes the first that fits, so a
// box with room for 18 but not 19 gives 18 times the scale.
float Text::FitSize(float width, float height, float scale) const {
    if (!bestFit) return fontSize * scale;
    auto& m = TextMeasurer();
    // Each size is measured as it is drawn, in whole pixels at the rectangle's scale: a
    // text that fits in canvas units may not at the drawn size, whose rounding can widen
    // a line past its box or add a pixel to every line. Words are never split to fit: a
    // size fits only when every whole word fits a line.
    const std::vector<std::string> words = WordsOf(text);
    for (float s = std::floor(maxSize); s >= minSize; s -= 1) {
        const float drawn = s * scale;
        // The word test comes first because it is cheaper than wrapping, and because WrapText
        // would cut a long word and hide that it did not fit.
        bool fits = WordsFit(words, drawn, bold, width, m);
        if (!fits) continue;
        auto lines = WrapText(text, drawn, bold, width, m);
        fits = lines.size() * m.LineHeight(drawn) <= height + 0.01f;
        for (auto& l : lines) fits = fits && m.Width(l, drawn, bold) <= width + 0.01f;
        if (fits) return drawn;
    }
    // Nothing fitted: the smallest size is used although the text may overflow.
    return minSize * scale;
}

// Keeps the last layout and works it out anew only when something it depends on changed. Colour
// and alignment are left out because they do not move line breaks. A new setting that affects
// wrapping must be added both to the comparison and to the values stored at the end. The result
// refers to the cache, so the next call with other values overwrites it.
const Text::Layout& Text::LayoutFor(const Rect& r, float scale) const {
    Layout& l = _layout;
    uint64_t measurer = TextMeasurerGeneration();
    if (l.measurer == measurer && l.width == r.width && l.height == r.height && l.scale == scale &&
        l.fontSize == fontSize && l.minSize == minSize && l.maxSize == maxSize && l.bold == bold &&
        l.bestFit == bestFit && l.text == text)
        return l;
    float size = FitSize(r.width, r.height, scale);
    if (bestFit) {
        // A long word may not fit even at the smallest size asked for: shrink on, to the
        // smallest size drawn, until every word fits whole.
        const std::vector<std::string> words = WordsOf(text);
        // Taking the smaller of the two keeps the floor from raising a size that was asked to be
        // below it.
        const float least = std::min(minSize * scale, SmallestDrawnSize);
        // Each step takes off a twentieth, but at least 0.25 so that small sizes get on too: 10
        // goes to 9.5, then 9.025. The lower bound ends the loop when a word fits at no size. A
        // text that is only too high is not shrunk here, since its words fit.
        while (size > least && !WordsFit(words, size, bold, r.width, TextMeasurer()))
            size = std::max(least, size - std::max(0.25f, size * 0.05f));
    }
    l.lines = WrapText(text, size, bold, r.width, TextMeasurer());
    l.resolvedSize = size;
    l.measurer = measurer;
    l.text = text;
    l.width = r.width;
    l.height = r.height;
    l.scale = scale;
    l.fontSize = fontSize;
    l.minSize = minSize;
    l.maxSize = maxSize;
    l.bold = bold;
    l.bestFit = bestFit;
    return l;
}

// Bounds for the clip test in DrawTree, generous on purpose because lines may run past their box.
// Sideways they are practically endless, so text is not dropped for lying to the left or right. Up
// and down they add the height of all lines plus two. For 3 lines of height 20, that is 100 on
// either side.
Rect Text::DrawnBounds(const Rect& r) const {
    if (text.empty() || r.width < 1 || r.height < 1) return r;  // nothing is drawn
    // Outside a draw t_drawScale is 0, and the scale is looked up through the canvas.
    const Layout& layout = LayoutFor(r, t_drawScale > 0 ? t_drawScale : ScaleFactorOf(gameObject()));
    float block = TextMeasurer().LineHeight(layout.resolvedSize) * static_cast<float>(layout.lines.size() + 2);
    return {r.x - 1e9f, r.y - block, r.width + 2e9f, r.height + 2 * block};
}

void Text::Populate(DrawList& out, const Rect& r, float alpha) const {
    Color tint = Faded(color, alpha);
    // A text scaled down to nothing (a label that popped out) leaves no smudge.
    if (text.empty() || tint.a <= 0 || r.width < 1 || r.height < 1) return;
    // Asks with the same rectangle and scale as DrawnBounds, so the layout worked out for the clip
    // test is used again here.
    const Layout& layout = LayoutFor(r, t_drawScale > 0 ? t_drawScale : ScaleFactorOf(gameObject()));
    DrawCommand& cmd = out.Add(DrawCommand::Kind::Text);
    cmd.rect = r;
    cmd.color = tint;
    cmd.fontSize = layout.resolvedSize;
    cmd.bold = bold;
    cmd.alignment = alignment;
    cmd.lines = layout.lines;
}

// ---- Selectables --------------------------------------------------------------------

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* p = &gameObject(); p; p = p->parent())
        if (auto* g = p->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

// Being disabled wins over being pressed.
Color Selectable::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return _pressed ? pressedColor : normalColor;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) onClick.Invoke();
}

// Does what a click does, without a pointer, and tells the caller whether the listeners were
// called.
bool Button::SimulateClick() {
    if (!IsInteractable() || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

// Waits for the next click, and ends early when the caller's token is cancelled or the button is
// destroyed. The flag is shared because the listener and the wait both need it, and either may
// outlive the other.
Task<void> Button::OnClickAsync(CancellationToken token) {
    auto clicked = std::make_shared<bool>(false);
    int id = onClick.AddListener([clicked] { *clicked = true; });
    // Taken before the wait, since the button's members must not be touched afterwards until this
    // token has shown that it still exists.
    CancellationToken destroyed = GetCancellationTokenOnDestroy();
    auto linked = CancellationTokenSource::CreateLinked(token, destroyed);
    std::exception_ptr error;
    try {
        // Named, not a temporary: g++ 12 can destroy a temporary awaiter's captures twice.
        auto wait = WaitUntil([clicked] { return *clicked; }, linked.Token());
        co_await wait;
    } catch (...) {
        // Kept rather than passed on at once, so that the listener is also removed after a
        // cancelled wait.
        error = std::current_exception();
    }
    // The button may be gone by now; its listener list went with it.
    if (!destroyed.IsCancellationRequested()) onClick.RemoveListener(id);
    if (error) std::rethrow_exception(error);
}

// Setting the same value is silent. The new value is stored before the event, so a listener reads
// the new state and may set it again without starting a loop.
void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!_isOn);
}

// ---- Input field --------------------------------------------------------------------

void InputField::SetText(const std::string& value) {
    std::string v = value;
    if (characterLimit > 0 && static_cast<int>(v.size()) > characterLimit) v.resize(characterLimit);
    // An unchanged text raises no event, which also lets a listener write the same text back
    // without an endless loop.
    if (v == _text) return;
    _text = v;
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    _text = value;
    Refresh();
}

// The placeholder shows only while the text is empty. Both references are optional.
void InputField::Refresh() {
    if (textComponent) textComponent->text = _text;
    if (placeholder) placeholder->SetActive(_text.empty());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that calls this again returns at once.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) _focused = true;
}

void InputField::Update() {
    if (!_focused) return;
    // This frame's typing is appended before backspace is handled, so backspace takes off the last
    // character typed in the same frame.
    std::string next = _text + Input::inputString();
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Goes back over continuation bytes to the first byte of the character: for a two-byte
        // letter, i steps from the second byte to the first and both are erased.
        size_t i = next.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;  // one UTF-8 character
        next.erase(i);
    }
    if (next != _text) SetText(next);
    // Comes after SetText so that onEndEdit receives what was typed in this frame.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

// ---- Scroll view --------------------------------------------------------------------

ScrollRect::ScrollRect(const ScrollRect& o)
    : Cloneable<ScrollRect>(o), horizontal(o.horizontal), vertical(o.vertical), movementType(o.movementType),
      elasticity(o.elasticity), inertia(o.inertia), decelerationRate(o.decelerationRate) {}

// The move, in canvas units, that would bring the content back within its limits; zero when it is
// in place. With a view from 0 to 100 and content from -150 to 80, the right edge falls short by
// 20, so x is 20. Content smaller than the view is held at the left and at the top.
Vector2 ScrollRect::CalculateOffset() const {
    if (!content || movementType == MovementType::Unrestricted) return {};
    Rect v = CanvasRect(ViewportObject()), c = CanvasRect(*content);
    Vector2 off{};
    if (horizontal) {
        if (c.width <= v.width) off.x = v.xMin() - c.xMin();
        else if (c.xMin() > v.xMin()) off.x = v.xMin() - c.xMin();
        else if (c.xMax() < v.xMax()) off.x = v.xMax() - c.xMax();
    }
    if (vertical) {
        if (c.height <= v.height) off.y = v.yMax() - c.yMax();
        else if (c.yMax() < v.yMax()) off.y = v.yMax() - c.yMax();
        else if (c.yMin() > v.yMin()) off.y = v.yMin() - c.yMin();
    }
    return off;
}

// The single way by which dragging, gliding and springing back move the content. Locked axes are
// dropped first, so onValueChanged is raised only for a real move.
void ScrollRect::MoveContent(Vector2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (d.x == 0 && d.y == 0) return;
    content->rectTransform().anchoredPosition += d;
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    // Touching the content stops a glide that is still running.
    velocity = {};
    _lastDragVelocity = {};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    float scale = ScaleFactorOf(gameObject());
    // The pointer moves in screen pixels and the content in canvas units.
    Vector2 d = e.delta / scale;
    if (movementType == MovementType::Elastic) {
        Vector2 off = CalculateOffset();
        // Past the end the content follows the finger at half speed.
        if ((off.x > 0 && d.x < 0) || (off.x < 0 && d.x > 0)) d.x *= 0.5f;
        if ((off.y > 0 && d.y < 0) || (off.y < 0 && d.y > 0)) d.y *= 0.5f;
    }
    MoveContent(d);
    // The step is made and then taken back as far as it went too far, so the content stops exactly
    // at the edge.
    if (movementType == MovementType::Clamped) MoveContent(CalculateOffset());
    float dt = Time::unscaledDeltaTime();
    // Averages each frame's speed with the earlier ones, so one jerky frame does not decide the
    // glide. At a steady 100 units a second from rest it goes 50, 75, 87.5. A frame without time
    // is skipped, as it would divide by zero.
    if (dt > 0) _lastDragVelocity = Vector2::Lerp(_lastDragVelocity, d / dt, 0.5f);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    velocity = inertia ? _lastDragVelocity : Vector2{};
}

// Moves the content while no finger holds it: it springs back from past the end or glides on. The
// velocity comes from OnEndDrag, and unscaled time keeps this independent of the game's time
// scale.
void ScrollRect::LateUpdate() {
    if (!content || _dragging) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 off = CalculateOffset();
    Vector2 move{};
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? velocity.x : velocity.y;
        float o = axis == 0 ? off.x : off.y;
        float& m = axis == 0 ? move.x : move.y;
        if (movementType == MovementType::Elastic && o != 0) {
            // Covers a share of the remaining way that depends on the time passed and not on the
            // frame count. With 100 to go, an elasticity of 0.1 and a frame of 0.016 s, the share
            // is 1 - exp(-0.64), so about 47. A smaller elasticity returns faster, and its lower
            // bound avoids a division by zero.
            m = o * (1 - std::exp(-dt * 4 / std::max(elasticity, 0.01f)));
            // The curve alone would only come nearer, so the last half unit is taken in one step.
            if (std::abs(o - m) < 0.5f) m = o;
            v = 0;
        } else if (inertia && v != 0) {
            // decelerationRate is the share of speed kept after one second: at 0.25 and half a
            // second, 1000 drops to 500 and the content moves 250. Below 1 unit a second the glide
            // stops.
            v *= std::pow(decelerationRate, dt);
            if (std::abs(v) < 1) v = 0;
            m = v * dt;
        } else {
            v = 0;
        }
    }
    MoveContent(move);
    if (movementType == MovementType::Clamped) {
        Vector2 o = CalculateOffset();
        // Hitting an edge ends the glide on that axis only; otherwise the content would push
        // against the edge again in the next frames.
        if (o.x != 0) velocity.x = 0;
        if (o.y != 0) velocity.y = 0;
        MoveContent(o);
    }
}

// 0 shows the bottom of the content and 1 the top. With a view from 0 to 100 and content from -150
// to 150, 200 are hidden and 150 of them lie below, so the result is 0.75. Content that fits has
// nothing to divide by and gives 1 or 0 by whether it sits above the view's bottom.
float ScrollRect::verticalNormalizedPosition() const {
    if (!content) return 0;
    Rect v = CanvasRect(ViewportObject()), c = CanvasRect(*content);
    float hidden = c.height - v.height;
    return hidden <= 0 ? (c.yMin() > v.yMin() ? 1.f : 0.f) : (v.yMin() - c.yMin()) / hidden;
}

// The reverse of the getter: for 0.75 in that example the content's lower edge has to lie at -150.
// The position is set directly, so onValueChanged is not raised and the velocity stays as it is.
void ScrollRect::SetVerticalNormalizedPosition(float n) {
    if (!content) return;
    Rect v = CanvasRect(ViewportObject()), c = CanvasRect(*content);
    float hidden = std::max(0.f, c.height - v.height);
    float wantMin = v.yMin() - Clamp01(n) * hidden;
    content->rectTransform().anchoredPosition.y += wantMin - c.yMin();
}

// 0 shows the left end and 1 the right end; content that fits gives 0.
float ScrollRect::horizontalNormalizedPosition() const {
    if (!content) return 0;
    Rect v = CanvasRect(ViewportObject()), c = CanvasRect(*content);
    float hidden = c.width - v.width;
    return hidden <= 0 ? 0.f : (v.xMin() - c.xMin()) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    if (!content) return;
    Rect v = CanvasRect(ViewportObject()), c = CanvasRect(*content);
    float hidden = std::max(0.f, c.width - v.width);
    float wantMin = v.xMin() - Clamp01(n) * hidden;
    content->rectTransform().anchoredPosition.x += wantMin - c.xMin();
}

// ---- Layout -------------------------------------------------------------------------

std::vector<GameObject*> LayoutGroup::ActiveChildren() const {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        GameObject& c = gameObject().GetChild(i);
        // Inactive children and those about to be destroyed take no place, so the others close up.
        if (c.activeSelf() && !c.IsDestroyPending()) out.push_back(&c);
    }
    return out;
}

namespace {
// The size before scaling, which is what anchors and padding are measured in.
Vector2 OwnSize(const GameObject& o) { return LocalToCanvas(o).size; }
Vector2 ChildSize(const GameObject& child, Vector2 parentSize) { return child.rectTransform().SizeIn(parentSize); }
// Counts on TextAnchor being numbered row by row from the upper left: 5 gives 5 % 3 = 2, right,
// and 5 / 3 = 1, middle.
int HorizontalAlign(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalAlign(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

// topLeft is measured from the parent's top-left corner with y negative downwards, while the
// position set is that of the pivot. For a corner at (10, -20), size 100 by 40 and pivot 0.5, the
// position becomes (60, -40).
void PlaceTopLeft(GameObject& child, Vector2 topLeft, Vector2 size) {
    RectTransform& rt = child.rectTransform();
    // Keep the child's on-screen size while its anchors move to the top-left corner.
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    rt.anchoredPosition = {topLeft.x + rt.pivot.x * size.x, topLeft.y - (1 - rt.pivot.y) * size.y};
}
}  // namespace

// Lines the children up in a column, or in a row when horizontal is set. childAlignment acts only
// across that direction; along it, the children start at the padding and follow one another.
void VerticalLayoutGroup::SetLayout() {
    Vector2 own = OwnSize(gameObject());
    auto kids = ActiveChildren();
    float innerW = own.x - padding.left - padding.right;
    float innerH = own.y - padding.top - padding.bottom;
    float cursor = 0;
    for (GameObject* k : kids) {
        // Read before PlaceTopLeft changes the anchors. Afterwards the anchors coincide and the
        // size no longer depends on the parent, so a second run gives the same result.
        Vector2 size = ChildSize(*k, own);
        if (!horizontal) {
            if (childControlWidth) size.x = innerW;
            float x = padding.left;
            int h = HorizontalAlign(childAlignment);
            if (h == 1) x += (innerW - size.x) / 2;
            else if (h == 2) x += innerW - size.x;
            PlaceTopLeft(*k, {x, -(padding.top + cursor)}, size);
            // With a top padding of 5, children 40 high and a spacing of 10, the tops lie at -5,
            // -55 and -105.
            cursor += size.y + spacing;
        } else {
            if (childControlWidth) size.y = innerH;
            float y = padding.top;
            int v = VerticalAlign(childAlignment);
            if (v == 1) y += (innerH - size.y) / 2;
            else if (v == 2) y += innerH - size.y;
            PlaceTopLeft(*k, {padding.left + cursor, -y}, size);
            cursor += size.x + spacing;
        }
    }
}

// The sizes and gaps add up along the direction of the children, and the largest one counts across
// it.
Vector2 VerticalLayoutGroup::PreferredSize() const {
    Vector2 own = OwnSize(gameObject());
    auto kids = ActiveChildren();
    float along = 0, across = 0;
    for (GameObject* k : kids) {
        Vector2 s = ChildSize(*k, own);
        along += horizontal ? s.x : s.y;
        across = std::max(across, horizontal ? s.y : s.x);
    }
    // The test for an empty list matters because the size is unsigned and 0 - 1 would wrap round
    // to a huge number.
    if (!kids.empty()) along += spacing * (kids.size() - 1);
    if (horizontal) return {padding.left + padding.right + along, padding.top + padding.bottom + across};
    return {padding.left + padding.right + across, padding.top + padding.bottom + along};
}

// A column takes a cell and a gap, but the last one needs no gap, so one gap is added to the width
// first: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The result is at least 1 when
// worked out from the width, because callers divide by it.
int GridLayoutGroup::ColumnCount() const {
    if (constraintCount > 0) return constraintCount;
    float innerW = OwnSize(gameObject()).x - padding.left - padding.right;
    return std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::SetLayout() {
    auto kids = ActiveChildren();
    int cols = ColumnCount();
    float innerW = OwnSize(gameObject()).x - padding.left - padding.right;
    // The block is aligned by the columns really filled. Two children in four columns, with cells
    // of 100, gaps of 10 and an inner width of 430, use 210, so centring moves them by 110.
    int used = std::min<int>(cols, static_cast<int>(kids.size()));
    float usedW = used * cellSize.x + std::max(0, used - 1) * spacing.x;
    float x0 = padding.left;
    if (HorizontalAlign(childAlignment) == 1) x0 += (innerW - usedW) / 2;
    else if (HorizontalAlign(childAlignment) == 2) x0 += innerW - usedW;
    for (size_t i = 0; i < kids.size(); ++i) {
        // Fills row by row: with 4 columns, child 5 goes to row 1, column 1. A short last row
        // starts at the block's left edge and is not centred by itself.
        int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
        PlaceTopLeft(*kids[i], {x0 + col * (cellSize.x + spacing.x), -(padding.top + row * (cellSize.y + spacing.y))},
                     cellSize);
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    auto n = static_cast<int>(ActiveChildren().size());
    int cols = ColumnCount();
    // Rounds up, so 7 children in 3 columns need (7 + 2) / 3 = 3 rows. Without children there are
    // no rows and only the padding remains.
    int rows = (n + cols - 1) / cols;
    int usedCols = std::min(n, cols);
    return {padding.left + padding.right + usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

// Applies safe areas, groups and fitters to the active objects. The kept pointers are only good
// while TreeGeneration stands still, so whatever adds, removes or activates objects or these
// components has to change it.
void RunLayout() {
    // The objects to lay out, found again only when the tree changed.
    static thread_local std::vector<std::pair<int, GameObject*>> nodes;
    static thread_local uint64_t foundAt = ~uint64_t{0};
    if (foundAt != TreeGeneration()) {
        nodes.clear();
        WalkActive([](GameObject& o, int depth) {
            if (o.GetComponent<LayoutGroup>() || o.GetComponent<ContentSizeFitter>() || o.GetComponent<SafeArea>())
                nodes.emplace_back(depth, &o);
        });
        // Deepest first, so a nested group has its fitted size before the group around it places
        // it. Within a depth the walk's order stays.
        std::stable_sort(nodes.begin(), nodes.end(), [](auto& a, auto& b) { return a.first > b.first; });
        foundAt = TreeGeneration();
    }
    for (auto& [depth, o] : nodes) {
        if (auto* sa = o->GetComponent<SafeArea>(); sa && sa->enabled() && Screen::width() > 0 && Screen::height() > 0) {
            Rect area = Screen::safeArea();
            RectTransform& rt = o->rectTransform();
            // Anchors are fractions of the parent: a safe area from 50 to 950 on a screen 1000
            // wide gives 0.05 and 0.95. With the position and size delta at zero, the object fills
            // exactly that part.
            rt.anchorMin = {area.xMin() / Screen::width(), area.yMin() / Screen::height()};
            rt.anchorMax = {area.xMax() / Screen::width(), area.yMax() / Screen::height()};
            rt.anchoredPosition = {};
            rt.sizeDelta = {};
        }
        auto* group = o->GetComponent<LayoutGroup>();
        if (group && group->enabled()) group->SetLayout();
        if (auto* fit = o->GetComponent<ContentSizeFitter>(); fit && fit->enabled() && group) {
            Vector2 pref = group->PreferredSize();
            RectTransform& rt = o->rectTransform();
            Vector2 parentSize = o->parent() ? LocalToCanvas(*o->parent()).size : Vector2{};
            // sizeDelta is what is added to the stretch between the anchors, so that stretch is
            // taken off first. For a preferred width of 300, a parent 1000 wide and anchors from 0
            // to 0.2, it is 300 - 200 = 100.
            if (fit->fitHorizontal) rt.sizeDelta.x = pref.x - parentSize.x * (rt.anchorMax.x - rt.anchorMin.x);
            if (fit->fitVertical) rt.sizeDelta.y = pref.y - parentSize.y * (rt.anchorMax.y - rt.anchorMin.y);
        }
    }
}

// ---- Drawing ------------------------------------------------------------------------

namespace {

// What the draw walk finds (kept until the tree changes) and the frame's sorted lists.
struct DrawScratch {
    std::vector<Camera*> cameras;
    std::vector<SpriteRenderer*> sprites;
    std::vector<Canvas*> canvases;
    uint64_t foundAt = ~uint64_t{0};
    // Filled anew for a draw, because sorting orders and enabled flags can change while the tree
    // does not.
    std::vector<SpriteRenderer*> sortedSprites;
    std::vector<Canvas*> sortedCanvases;
};

// A stable sort by sorting order that needs no buffer (std::stable_sort allocates one);
// the lists are short.
template <class T>
void SortBySortingOrder(std::vector<T*>& items) {
    for (size_t i = 1; i < items.size(); ++i) {
        T* item = items[i];
        size_t j = i;
        // Only a strictly larger order moves up, so items of equal order keep the order of the
        // walk.
        for (; j > 0 && items[j - 1]->sortingOrder > item->sortingOrder; --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// Gathers components whether enabled or not; BuildDrawList tests that when drawing, so switching
// one on needs no new walk.
void CollectDrawables(GameObject& o, DrawScratch& scratch, bool underCanvas) {
    bool canvasHere = underCanvas;
    for (auto& c : o.components()) {
        if (c->IsDestroyPending()) continue;
        if (auto* sr = ComponentCast<SpriteRenderer>(c.get())) scratch.sprites.push_back(sr);
        else if (auto* cam = ComponentCast<Camera>(c.get())) scratch.cameras.push_back(cam);
        // Only root canvases are drawn from; nested ones are part of their tree.
        else if (auto* canvas = ComponentCast<Canvas>(c.get())) {
            // canvasHere also stops a second canvas on the same object from being drawn as another
            // root.
            if (!underCanvas && !canvasHere) scratch.canvases.push_back(canvas);
            canvasHere = true;
        }
    }
    // The walk comes down from active objects only, so a child is active with its own flag.
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject& child = o.GetChild(i); child.activeSelf()) CollectDrawables(child, scratch, canvasHere);
}

// Whether what a graphic draws lies more than a couple of pixels outside the clip (null:
// no clip).
bool OutsideClip(const Graphic* g, const Rect& screenRect, const Rect* clip) {
    if (!clip) return false;
    Rect r = g->DrawnBounds(screenRect);
    constexpr float slack = 2;
    return r.xMax() < clip->x - slack || r.x > clip->xMax() + slack || r.yMax() < clip->y - slack ||
           r.y > clip->yMax() + slack;
}

// Appends an object's own graphics and then its children's, so children lie over their parent and
// later siblings over earlier ones. alpha, xf and clip come from the parent, while scale is the
// same for the whole canvas.
void DrawTree(DrawList& out, GameObject& o, float alpha, const Xf& xf, float scale, const Rect* clip) {
    if (o.IsDestroyPending()) return;
    // The first group and the first mask of the object count, as GetComponent finds them.
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    // The graphics are found in the same pass (in their order; an object with more than a
    // few is looked through again).
    std::array<Graphic*, 8> graphics;
    size_t graphicCount = 0;
    bool moreGraphics = false;
    for (auto& comp : o.components()) {
        Component* k = comp.get();
        if (auto* gr = ComponentCast<Graphic>(k)) {
            if (graphicCount < graphics.size()) graphics[graphicCount++] = gr;
            else moreGraphics = true;
        }
        if (k->IsDestroyPending()) continue;
        if (!group) group = ComponentCast<CanvasGroup>(k);
        if (!mask) mask = ComponentCast<RectMask2D>(k);
    }
    if (group && group->enabled()) alpha *= group->alpha;
    // A fully faded object ends the walk here, since alpha is only multiplied on the way down in
    // this tree.
    if (alpha <= 0) return;
    Rect c = ToRect(xf);
    Rect r{c.x * scale, c.y * scale, c.width * scale, c.height * scale};
    // Under a mask, a graphic that keeps to its rectangle and lies outside the mask would
    // be clipped away whole (a long scrolled list keeps most of its items out of view).
    auto populate = [&](Graphic* gr) {
        if (gr->enabled() && !OutsideClip(gr, r, clip)) gr->Populate(out, r, alpha);
    };
    if (!moreGraphics) {
        for (size_t i = 0; i < graphicCount; ++i) populate(graphics[i]);
    } else {
        // Starts again from the first component, because the array holds only the first eight and
        // nothing has been drawn from it yet.
        for (auto& comp : o.components())
            if (auto* gr = ComponentCast<Graphic>(comp.get())) populate(gr);
    }
    bool masks = mask && mask->enabled();
    Rect inner = r;
    if (masks) {
        // Pushed after the object's own graphics, so the mask cuts its children and not itself.
        // The command carries the whole rectangle; the overlap with the outer clip worked out
        // below serves to skip hidden graphics.
        out.Add(DrawCommand::Kind::PushClip).rect = r;
        if (clip) {
            float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
            float x1 = std::min(r.xMax(), clip->xMax()), y1 = std::min(r.yMax(), clip->yMax());
            // Masks from 0 to 100 and from 60 to 200 leave 60 to 100. Masks that do not meet leave
            // a size of zero, not a negative one.
            inner = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
        }
        // Points to a local that lives until the children are drawn; the caller's clip is
        // untouched.
        clip = &inner;
    }
    // Drawn from an active object, a child is active with its own flag.
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = o.GetChild(i);
        if (child.activeSelf()) DrawTree(out, child, alpha, ChildXf(xf, child), scale, clip);
    }
    // Matches the push above: no return lies between them, so the clips stay paired.
    if (masks) out.Add(DrawCommand::Kind::PopClip);
}

}  // namespace

DrawList BuildDrawList(Color background) {
    DrawList out;
    BuildDrawList(out, background);
    return out;
}

// Refills a list that the caller keeps, so its slots can be used again. The order is the
// background, then world sprites, then canvases, so the interface lies over the world.
void BuildDrawList(DrawList& out, Color background) {
    out.Clear();
    SceneManager* sm = SceneManager::Current();
    if (!sm) {
        out.Add(DrawCommand::Kind::Clear).color = background;
        return;
    }
    // One walk over the loaded scenes, in their order (the keep-alive scene, then the active
    // one), finds the camera, the world sprites and the root canvases.
    static thread_local DrawScratch scratch;
    if (scratch.foundAt != TreeGeneration()) {
        scratch.cameras.clear();
        scratch.sprites.clear();
        scratch.canvases.clear();
        auto collect = [](Scene& scene) {
            for (size_t i = 0; i < scene.rootCount(); ++i)
                if (GameObject& root = scene.GetRoot(i); root.activeInHierarchy()) CollectDrawables(root, scratch, false);
        };
        collect(sm->KeepAliveScene());
        if (Scene* active = sm->GetActiveScene(); active && active->isLoaded()) collect(*active);
        scratch.foundAt = TreeGeneration();
    }
    Camera* cam = nullptr;
    // The first enabled camera in the order of the walk is used, and its background replaces the
    // one passed in. Without a camera no sprites are drawn, but the canvases still are.
    for (Camera* c : scratch.cameras)
        if (c->enabled()) {
            cam = c;
            break;
        }
    out.Add(DrawCommand::Kind::Clear).color = cam ? cam->backgroundColor : background;

    if (cam) {
        auto& sprites = scratch.sortedSprites;
        sprites.assign(scratch.sprites.begin(), scratch.sprites.end());
        SortBySortingOrder(sprites);
        for (SpriteRenderer* sr : sprites) {
            if (!sr->enabled() || !sr->sprite || !sr->sprite->texture) continue;
            const Sprite& sp = *sr->sprite;
            Vector3 scale = sr->gameObject().rectTransform().localScale;
            // Size in world units: 200 pixels at 100 pixels per unit and a scale of 1.5 make 3
            // units.
            Vector2 size{sp.rect.width / sp.pixelsPerUnit * scale.x, sp.rect.height / sp.pixelsPerUnit * scale.y};
            Vector3 pos = sr->WorldPosition();
            // Two opposite corners, measured from the pivot, are projected to the screen and span
            // the quad.
            Vector3 lo = cam->WorldToScreenPoint({pos.x - size.x * sp.pivot.x, pos.y - size.y * sp.pivot.y, 0});
            Vector3 hi = cam->WorldToScreenPoint({pos.x + size.x * (1 - sp.pivot.x), pos.y + size.y * (1 - sp.pivot.y), 0});
            float tw = float(sp.texture->width()), th = float(sp.texture->height());
            DrawCommand& cmd = out.Add(DrawCommand::Kind::Quad);
            // A negative scale swaps the corners, so the smaller coordinate is taken as the start
            // and the size stays positive.
            cmd.rect = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
            cmd.color = sr->color;
            cmd.texture = sp.texture;
            cmd.uv = {sp.rect.x / tw, sp.rect.y / th, sp.rect.width / tw, sp.rect.height / th};
        }
    }

    auto& canvases = scratch.sortedCanvases;
    canvases.clear();
    for (Canvas* c : scratch.canvases)
        if (c->enabled()) canvases.push_back(c);
    SortBySortingOrder(canvases);
    // Sets the scale for texts under the canvas and puts it back to 0 when the loop step ends,
    // also when an exception leaves it, so that a later call outside a draw looks up its own
    // canvas.
    struct Scale {
        explicit Scale(float s) { t_drawScale = s; }
        ~Scale() { t_drawScale = 0; }
    };
    for (Canvas* c : canvases) {
        GameObject& root = c->gameObject();
        if (!root.activeInHierarchy()) continue;
        float scale = c->ScaleFactor();
        Scale drawing(scale);
        DrawTree(out, root, 1, LocalToCanvas(root), scale, nullptr);
    }
}

// ---- Tweens -------------------------------------------------------------------------

TweenPtr DOFade(CanvasGroup& g, float end, float duration) {
    auto* p = &g;
    return Tweens::To<float>(p, &g.gameObject(), [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, end, duration);
}

// Changes only the alpha of the graphic's colour; the alpha of groups above is multiplied in when
// drawing.
TweenPtr DOFade(Graphic& g, float end, float duration) {
    auto* p = &g;
    return Tweens::To<float>(p, &g.gameObject(), [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, end,
                             duration);
}

TweenPtr DOColor(Graphic& g, Color end, float duration) {
    auto* p = &g;
    // The starting colour is read at the first step and not when the tween is made, so changes
    // made in between are taken up. It is shared so that copies of the callback agree on one
    // start.
    auto from = std::make_shared<std::optional<Color>>();
    return Tweens::Play(p, &g.gameObject(),
                        [p, from, end](float t) {
                            if (!*from) *from = p->color;
                            Color a = **from;
                            p->color = {Lerp(a.r, end.r, t), Lerp(a.g, end.g, t), Lerp(a.b, end.b, t), Lerp(a.a, end.a, t)};
                        },
                        duration);
}

TweenPtr DOFillAmount(Image& img, float end, float duration) {
    auto* p = &img;
    // Goes through the setter, as fillAmount is not written directly from outside.
    return Tweens::To<float>(p, &img.gameObject(), [p] { return p->fillAmount(); },
                             [p](float v) { p->SetFillAmount(v); }, end, duration);
}

}  // namespace Tessark::Engine::UI
