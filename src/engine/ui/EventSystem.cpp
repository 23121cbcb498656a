/*
 * Turns the state of the left mouse button into pointer, click and drag calls on UI components,
 * and tracks which input field has focus. A press raycasts the UI and fixes the targets, movement
 * while pressed may become a drag, and the release ends in either a drag end or a click. Process
 * does these steps in that order on one shared state, so a press and release within the same frame
 * still pass through all of them. It has to run once per frame to see each button change.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace Tessark::Engine::UI {
namespace {

// A pointer that knows when its object has been destroyed.
struct Tracked {
    GameObject* object = nullptr;
    CancellationToken destroyed;
    void Set(GameObject* o) {
        object = o;
        destroyed = o ? o->destroyCancellationToken() : CancellationToken{};
    }
    // The token is asked before the pointer is handed out, so a target destroyed between press and
    // release reads as null.
    GameObject* Get() const { return object && !destroyed.IsCancellationRequested() ? object : nullptr; }
};

struct State {
    Tracked downTarget, clickTarget, dragTarget, focused;
    bool dragging = false;
    bool pressed = false;
    Vector2 pressPos, lastPos;
};
State g;

// Climbs from the object hit to the nearest ancestor with an enabled handler, so pressing a label
// inside a button reaches the button.
template <class I>
std::pair<GameObject*, I*> FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled()) return {o, h};
    return {nullptr, nullptr};
}

// Does not climb, unlike FindHandler: the target was chosen at the press. A handler disabled since
// then is no longer found.
template <class I>
I* HandlerOn(GameObject* o) {
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> out;
    SceneManager* sm = SceneManager::Current();
    if (!sm) return out;
    std::vector<Canvas*> canvases;
    for (Canvas* c : sm->FindObjectsOfType<Canvas>())
        if (c->enabled() && CanvasOf(c->gameObject()) == c) canvases.push_back(c);
    // Higher sorting orders come first, and canvases with equal order keep the order in which they
    // were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        std::vector<RaycastResult> inCanvas;  // in drawing order
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy() || o.IsDestroyPending()) return;
            // Returning here drops the whole subtree, not just this object.
            if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return;
            Rect r = ScreenRect(o);
            // A mask hides its children outside its rectangle, so they are skipped too. Without a
            // mask, children are tested even when the point is outside their parent.
            if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled() && !r.Contains(p)) return;
            if (r.Contains(p))
                for (auto& c : o.components())
                    if (auto* gr = dynamic_cast<Graphic*>(c.get());
                        gr && gr->enabled() && gr->raycastTarget && gr->IsRaycastLocationValid(p, r))
                        inCanvas.push_back({&o, gr});
            for (size_t i = 0; i < o.childCount(); ++i) walk(o.GetChild(i));
        };
        walk(canvas->gameObject());
        // What is drawn later lies on top, so the order is reversed: a panel followed by its label
        // is returned as label, panel. Callers take the front entry as the topmost hit.
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    }
    return out;
}

bool EventSystem::IsPointerOverUI() { return !RaycastAll(Input::mousePosition()).empty(); }

// Drops a press or drag in progress without sending its up or end call.
void EventSystem::Reset() { g = State{}; }

void EventSystem::Process() {
    Vector2 pos = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        auto hits = RaycastAll(pos);
        GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
        PointerEventData e{pos, pos, {}};
        auto [downObj, down] = FindHandler<IPointerDownHandler>(top);
        g.downTarget.Set(downObj);
        if (down) down->OnPointerDown(e);
        // Each kind of handler is searched for separately, so a press on a button inside a
        // draggable area can click the button or drag the area.
        g.clickTarget.Set(FindHandler<IPointerClickHandler>(top).first);
        g.dragTarget.Set(FindHandler<IDragHandler>(top).first);
        // Pressing the focused field again leaves it active; pressing anywhere else closes it.
        if (GameObject* f = g.focused.Get(); f && f != g.clickTarget.Get())
            if (auto* field = HandlerOn<InputField>(f)) field->DeactivateInputField();
        g.focused.Set(nullptr);
        if (auto* field = HandlerOn<InputField>(g.clickTarget.Get())) g.focused.Set(&field->gameObject());
        g.pressed = true;
        g.dragging = false;
        g.pressPos = g.lastPos = pos;
    }
    // The release frame is included so that its last movement reaches the drag handler before
    // OnEndDrag.
    if (g.pressed && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) {
        Vector2 delta = pos - g.lastPos;
        GameObject* dragObj = g.dragTarget.Get();
        // Distance is measured from the press, not from the last frame, so slow movement adds up:
        // with a threshold of 10, three moves of 4 pixels in one direction start a drag.
        if (!g.dragging && dragObj && (pos - g.pressPos).Length() >= dragThreshold) {
            g.dragging = true;
            if (auto* d = HandlerOn<IDragHandler>(dragObj)) d->OnBeginDrag({pos, g.pressPos, delta});
        }
        if (g.dragging && delta != Vector2{})
            if (auto* d = HandlerOn<IDragHandler>(dragObj)) d->OnDrag({pos, g.pressPos, delta});
        g.lastPos = pos;
    }
    if (g.pressed && Input::GetMouseButtonUp(0)) {
        PointerEventData e{pos, g.pressPos, {}};
        // The object that took the press gets the release, even if the pointer has left it.
        if (auto* up = HandlerOn<IPointerUpHandler>(g.downTarget.Get())) up->OnPointerUp(e);
        // Once a drag has started, the release is never a click, even if the drag target is gone.
        if (g.dragging) {
            if (auto* d = HandlerOn<IDragHandler>(g.dragTarget.Get())) d->OnEndDrag(e);
        } else if (GameObject* target = g.clickTarget.Get()) {
            // The UI is raycast again because the pointer or the objects may have moved. The click
            // counts only if the topmost hit is the target or lies inside it, so sliding off or
            // being covered cancels it.
            auto hits = RaycastAll(pos);
            GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
            bool still = top && (top == target || top->IsChildOf(*target));
            if (still)
                if (auto* click = HandlerOn<IPointerClickHandler>(target)) click->OnPointerClick(e);
        }
        g.pressed = false;
        g.dragging = false;
        // Focus is not cleared with the others, since it outlasts the press.
        g.downTarget.Set(nullptr);
        g.clickTarget.Set(nullptr);
        g.dragTarget.Set(nullptr);
    }
}

}  // namespace Tessark::Engine::UI
