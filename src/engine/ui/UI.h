#pragma once
// The retained interface toolkit: canvases with their scaler, images, texts, buttons,
// toggles, scroll views, input fields, canvas groups, masks, vertical, horizontal and grid
// layouts, content-size fitters and the safe-area fitter. Geometry follows the rectangle
// transform of each object; canvas units become screen pixels through the canvas scaler.
// Pointer events reach components through the handler interfaces (see EventSystem.h).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/DrawList.h"

namespace Tessark::Engine::UI {

struct PointerEventData {
    Vector2 position;       // screen pixels
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement since the last event, screen pixels
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

// A list of listeners; each call of AddListener returns an id for RemoveListener.
template <class... Args>
class UnityEvent {
public:
    int AddListener(std::function<void(Args...)> listener) {
        _listeners.emplace(_nextId, std::move(listener));
        return _nextId++;
    }
    void RemoveListener(int id) { _listeners.erase(id); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }
    void Invoke(Args... args);

private:
    std::map<int, std::function<void(Args...)>> _listeners;
    int _nextId = 1;
};

class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height
    // Canvas units to screen pixels for a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;
};

// The root of an interface tree, drawn over the world in sorting order.
class Canvas : public Cloneable<Canvas> {
public:
    int sortingOrder = 0;
    // The camera that maps the canvas onto the world (positions of controls in world
    // units); null when nothing needs that mapping.
    Camera* worldCamera = nullptr;
    float ScaleFactor() const;
    Vector2 CanvasSize() const;  // in canvas units
};

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the drawing and hits of its descendants to its rectangle.
class RectMask2D : public Cloneable<RectMask2D> {};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Adds this graphic's commands for its screen rectangle at the given inherited alpha.
    virtual void Populate(DrawList& out, const Rect& screenRect, float alpha) const = 0;
    // Whether a pointer at this screen point hits the graphic (inside its rectangle); a
    // graphic with a hole lets the pointer through there.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Rect& screenRect) const {
        (void)screenPoint, (void)screenRect;
        return true;
    }
    // Where everything Populate adds for the screen rectangle lies (give or take a pixel
    // of rounding), so that a graphic wholly outside a mask need not populate; anywhere
    // unless a graphic knows better.
    virtual Rect DrawnBounds(const Rect& screenRect) const {
        (void)screenRect;
        return {-1e9f, -1e9f, 2e9f, 2e9f};
    }
};

class Image : public Cloneable<Image, Graphic> {
public:
    // Sliced keeps the sprite's border at its size (times sliceScale) and stretches the rest,
    // so rounded corners stay round on any rectangle.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;     // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 2 top
    bool fillClockwise = true;
    bool preserveAspect = false;
    float sliceScale = 1;
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float v) { _fillAmount = Clamp01(v); }
    void Populate(DrawList& out, const Rect& screenRect, float alpha) const override;
    Rect DrawnBounds(const Rect& screenRect) const override { return screenRect; }

private:
    void PopulateSliced(DrawList& out, const Rect& r, Color tint) const;
    float _fillAmount = 1;
};

class Text : public Cloneable<Text, Graphic> {
public:
    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Shrink to fit: the largest size from maxSize down to minSize whose wrapped lines fit.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    Text() { raycastTarget = false; }
    // The size used for a rectangle of this many canvas units, drawn at scale 1.
    float ResolvedFontSize(Vector2 rectSize) const;
    // The size in pixels for a rectangle of width x height pixels drawn at scale (pixels
    // per canvas unit): best fit measures each candidate at the drawn size, so the layout
    // and the drawing agree on the lines.
    float FitSize(float width, float height, float scale) const;
    void Populate(DrawList& out, const Rect& screenRect, float alpha) const override;

private:
    // The last layout drawn (size and wrapped lines) and what it was made from: unchanged
    // text in an unchanged rectangle is not measured again.
    struct Layout {
        uint64_t measurer = 0;
        std::string text;
        float width = -1, height = -1, scale = 0, fontSize = 0, minSize = 0, maxSize = 0;
        bool bold = false, bestFit = false;
        float resolvedSize = 0;
        std::vector<std::string> lines;
    };
    const Layout& LayoutFor(const Rect& screenRect, float scale) const;
    mutable Layout _layout;

public:
    // Its lines may run past the rectangle's sides; above and below, no further than the
    // height of all its lines (and two more).
    Rect DrawnBounds(const Rect& screenRect) const override;
};

class Selectable : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Interactable itself and under no canvas group that forbids it.
    bool IsInteractable() const;
    // The tint the target graphic should show now.
    Color CurrentTint() const;

protected:
    bool _pressed = false;
};

class Button : public Cloneable<Button, Selectable>,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
public:
    UnityEvent<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData&) override { _pressed = true; }
    void OnPointerUp(const PointerEventData&) override { _pressed = false; }
    // Completes at the next click; throws OperationCanceledException when token is cancelled.
    Task<void> OnClickAsync(CancellationToken token = {});
    // Clicks it as a tap would (interactable only); returns whether it fired.
    bool SimulateClick();

    Button() = default;
    Button(const Button& o) : Cloneable<Button, Selectable>(o) { interactable = o.interactable; }
};

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    UnityEvent<bool> onValueChanged;
    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { _isOn = on; }
    void OnPointerClick(const PointerEventData&) override;

    Toggle() = default;
    Toggle(const Toggle& o) : Cloneable<Toggle, Selectable>(o), _isOn(o._isOn) {}

private:
    bool _isOn = false;
};

class ScrollRect : public Cloneable<ScrollRect>, public IDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;  // the object itself when null
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Vector2 velocity{};  // canvas units per second
    UnityEvent<Vector2> onValueChanged;

    void StopMovement() { velocity = {}; }
    bool IsDragging() const { return _dragging; }
    // 0 at the bottom (or left) end of the content, 1 at the top (or right).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    // The move that brings the content back inside the viewport (zero when inside).
    Vector2 CalculateOffset() const;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& o);

protected:
    void LateUpdate() override;

private:
    void MoveContent(Vector2 canvasDelta);
    GameObject& ViewportObject() const { return viewport ? *viewport : gameObject(); }
    bool _dragging = false;
    Vector2 _lastDragVelocity{};
};

class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    UnityEvent<const std::string&> onValueChanged;
    UnityEvent<const std::string&> onEndEdit;
    Text* textComponent = nullptr;
    // Shown instead while the field is empty (a hint such as "Search").
    GameObject* placeholder = nullptr;
    int characterLimit = 0;  // 0: none
    const std::string& text() const { return _text; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return _focused; }
    void ActivateInputField() { _focused = true; }
    void DeactivateInputField();
    void OnPointerClick(const PointerEventData&) override;

    InputField() = default;
    InputField(const InputField& o) : Cloneable<InputField, Selectable>(o), characterLimit(o.characterLimit), _text(o._text) {}

protected:
    void Update() override;

private:
    void Refresh();
    std::string _text;
    bool _focused = false;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object; inactive children are skipped.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    virtual void SetLayout() = 0;
    // The size the children need (for content-size fitters), canvas units.
    virtual Vector2 PreferredSize() const = 0;

protected:
    std::vector<GameObject*> ActiveChildren() const;
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0;
    bool childControlWidth = false;  // stretch children to the inner width
    bool horizontal = false;         // lay out left to right instead (horizontal layout)
    void SetLayout() override;
    Vector2 PreferredSize() const override;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, VerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() { horizontal = true; }
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 0;  // fixed column count; 0: as many as fit
    void SetLayout() override;
    Vector2 PreferredSize() const override;
    int ColumnCount() const;
};

// Sizes its object to the preferred size of its layout group on the chosen axes.
class ContentSizeFitter : public Cloneable<ContentSizeFitter> {
public:
    bool fitHorizontal = false;
    bool fitVertical = true;
};

// Keeps its object's anchors on the screen's safe area.
class SafeArea : public Cloneable<SafeArea> {};

// Geometry: the rectangle of an object in its canvas's units and in screen pixels.
Canvas* CanvasOf(const GameObject& object);
Rect CanvasRect(const GameObject& object);
Rect ScreenRect(const GameObject& object);
// The scale from canvas units to screen pixels for an object (1 outside any canvas).
float ScaleFactorOf(const GameObject& object);
// Product of the canvas-group alphas from the object up.
float InheritedAlpha(const GameObject& object);

// Runs every layout group, fitter and safe area of the loaded scenes (the frame loop's
// layout step); deeper objects first, so that nested sizes are known.
void RunLayout();

// Turns the world sprites and every canvas into drawing commands.
DrawList BuildDrawList(Color background);
// The same into a list kept from frame to frame (its storage is reused).
void BuildDrawList(DrawList& out, Color background);

// Tween helpers for interface values.
TweenPtr DOFade(CanvasGroup& group, float end, float duration);
TweenPtr DOFade(Graphic& graphic, float end, float duration);
TweenPtr DOColor(Graphic& graphic, Color end, float duration);
TweenPtr DOFillAmount(Image& image, float end, float duration);

}  // namespace Tessark::Engine::UI

#include "engine/Log.h"

namespace Tessark::Engine::UI {
template <class... Args>
void UnityEvent<Args...>::Invoke(Args... args) {
    auto listeners = _listeners;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) {
        try {
            fn(args...);
        } catch (const std::exception& e) {
            Log::Error(std::string("Listener failed: ") + e.what());
        }
    }
}
}  // namespace Tessark::Engine::UI
