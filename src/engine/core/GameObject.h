#pragma once
// Scene objects and their components. A GameObject is a named node of a scene tree with
// an active-self flag, a rectangle transform, children and components; a Component is
// the base of every behaviour attached to one, called by the frame loop when it wakes,
// is enabled or disabled, on its first frame, every frame and when it is destroyed.
// Destruction is deferred to the end of the frame. Main thread only.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace Tessark::Engine {

class GameObject;
class Scene;
class SceneManager;
class DiContainer;

// Placement of an object: for interface objects the anchors, pivot, anchored position and
// size of a rectangle inside the parent's; for world objects a local position. Scale
// applies to both.
struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    Vector3 localPosition{};

    // Fills the parent rectangle with the given inset on every side.
    void Stretch(float inset = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {};
        sizeDelta = {-2 * inset, -2 * inset};
    }
    // The rectangle's size inside a parent of the given size.
    Vector2 SizeIn(Vector2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    // The rectangle in the parent's local space (origin at the parent's lower-left corner).
    Rect RectIn(Vector2 parentSize) const {
        Vector2 size = SizeIn(parentSize);
        Vector2 anchorRef{parentSize.x * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                          parentSize.y * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
        Vector2 pivotPos = anchorRef + anchoredPosition;
        return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
    }
};

// Handle of a routine started by a component; stopping it cancels its waits.
class RoutineHandle {
public:
    struct State {
        CancellationTokenSource source;
        bool done = false;
    };
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<State> s) : _state(std::move(s)) {}
    void Stop() {
        if (_state) _state->source.Cancel();
    }
    bool IsRunning() const { return _state && !_state->done && !_state->source.IsCancellationRequested(); }
    explicit operator bool() const { return static_cast<bool>(_state); }

private:
    std::shared_ptr<State> _state;
};

// Grows with every change of what the frame passes walk: objects made, moved, switched on
// or off or destroyed, components added, woken, started, enabled, disabled or found to have
// nothing to do in a pass. The passes keep their lists of due components while it stands
// still.
namespace Detail {
inline std::atomic<uint64_t> treeGeneration{0};
}
inline uint64_t TreeGeneration() { return Detail::treeGeneration.load(std::memory_order_relaxed); }
inline void TouchTree() { Detail::treeGeneration.fetch_add(1, std::memory_order_relaxed); }

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *_gameObject; }
    RectTransform& rectTransform() const;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Marked for destruction at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }
    template <class T>
    T* GetComponent() const;

    // Cancelled when the object is destroyed.
    CancellationToken GetCancellationTokenOnDestroy() const;
    // Cancelled when the object leaves the active hierarchy or is destroyed.
    CancellationToken GetCancellationTokenOnDisable() const;
    // Starts a routine that stops when the object is deactivated or destroyed, or on Stop().
    RoutineHandle StartRoutine(const std::function<Task<void>(CancellationToken)>& routine);

    // A copy for cloning a subtree; components that cannot be copied return nullptr.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    friend class GameObject;
    friend class SceneManager;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base ones do nothing and take the component out of their pass from then on, so
    // that the many components without them cost nothing per frame (an override need not
    // call them).
    virtual void Update() { Idle(IdleUpdate); }
    virtual void LateUpdate() { Idle(IdleLateUpdate); }
    virtual void OnEndOfFrame() { Idle(IdleEndOfFrame); }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    Component(const Component& o) : _enabled(o._enabled) {}
    Component& operator=(const Component&) = delete;

private:
    static constexpr uint8_t IdleUpdate = 1, IdleLateUpdate = 2, IdleEndOfFrame = 4;
    void Idle(uint8_t pass) {
        _idlePasses |= pass;
        TouchTree();
    }
    GameObject* _gameObject = nullptr;
    uint8_t _idlePasses = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableCalled = false;
    bool _started = false;
    bool _destroyPending = false;
};

// Mixin that clones a component through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A component that receives its collaborators from the scene's container after the
// container is built and before the component wakes.
class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void InjectFrom(DiContainer& container) = 0;
};

// dynamic_cast<T*> of a component, remembered by its dynamic type (a cast walks the class
// tree comparing type names, and a frame's lookups would repeat that thousands of times).
// The step from a type's Component part to its T part never changes, so it is kept in a
// table per T and thread, by the address of the type's info; once the table is full, the
// types not in it are cast every time.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Seen {
        const std::type_info* type = nullptr;
        std::ptrdiff_t step = 0;
        bool is = false;
    };
    static thread_local std::array<Seen, 256> seen{};
    const std::type_info* type = &typeid(*c);
    size_t at = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56);
    for (size_t probe = 0; probe < seen.size(); ++probe, at = (at + 1) % seen.size()) {
        Seen& s = seen[at];
        if (s.type == type) return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.step) : nullptr;
        if (s.type) continue;
        T* t = dynamic_cast<T*>(c);
        s = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
        return t;
    }
    return dynamic_cast<T*>(c);
}

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    RectTransform& rectTransform() { return _rect; }
    const RectTransform& rectTransform() const { return _rect; }
    GameObject* parent() const { return _parent; }
    Scene* scene() const { return _scene; }
    size_t childCount() const { return _children.size(); }
    GameObject& GetChild(size_t index) const { return *_children.at(index); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(_parent ? _parent->childCount() : 0) - 1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    GameObject& CreateChild(std::string name);
    // Moves this object under newParent (nullptr: a root of its scene).
    void SetParent(GameObject* newParent);
    // The descendant at a path of child names ("Panel/Title"), active or not.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyPending) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Kept when the scene it was in is unloaded (moved to the keep-alive scene).
    void DontDestroyOnLoad();
    bool IsDestroyPending() const { return _destroyPending; }
    CancellationToken destroyCancellationToken() const { return _destroySource.Token(); }
    CancellationToken disableCancellationToken() const { return _disableSource.Token(); }

private:
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyPending) out.push_back(t);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);

    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    RectTransform _rect;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    CancellationTokenSource _destroySource;
    CancellationTokenSource _disableSource;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

// Marks an object (and its subtree) or a single component for destruction at the end of
// the frame. Safe to call twice.
void Destroy(GameObject* object);
void Destroy(Component* component);

// Copies a subtree: every object with its flags and transform, every component that can
// be cloned. The copy goes under parent (or becomes a root of the active scene), is
// injected from container when one is given, and wakes if it is active.
GameObject& Instantiate(const GameObject& original, GameObject* parent, DiContainer* container = nullptr);

}  // namespace Tessark::Engine
