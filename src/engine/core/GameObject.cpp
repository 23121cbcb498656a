/*
 * Keeps the tree of game objects and tells the scene manager when a change makes part of it active
 * or inactive. Parents own their children and components, and scenes own their roots, so moving an
 * object means moving its unique_ptr from one list to another. Methods that can change activity
 * compare activeInHierarchy before and after, and wake or stop the subtree only when it differs.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/core/Scene.h"

namespace Tessark::Engine {

RectTransform& Component::rectTransform() const { return _gameObject->rectTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    TouchTree();
    SceneManager* sm = SceneManager::Current();
    // On an inactive object only the flag changes; no callback runs here.
    if (!_gameObject || !sm || !_gameObject->activeInHierarchy()) return;
    if (enabled) {
        sm->WakeComponent(*this);
    } else if (_enableCalled) {
        // OnDisable answers an earlier enable, so it is skipped when none was recorded. The mark
        // is cleared before the call, so it stays cleared even if OnDisable throws.
        _enableCalled = false;
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Log::Error(std::string("OnDisable failed on ") + _gameObject->name() + ": " + e.what());
        }
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

CancellationToken Component::GetCancellationTokenOnDestroy() const { return _gameObject->destroyCancellationToken(); }
CancellationToken Component::GetCancellationTokenOnDisable() const { return _gameObject->disableCancellationToken(); }

namespace {
// Both parameters are taken by value so that the coroutine frame owns them after StartRoutine has
// returned. Cancellation counts as a normal end; other exceptions mark the routine done and are
// passed on.
Task<void> RunRoutine(std::function<Task<void>(CancellationToken)> routine,
                      std::shared_ptr<RoutineHandle::State> state) {
    try {
        co_await routine(state->source.Token());
    } catch (const OperationCanceledException&) {
    } catch (...) {
        state->done = true;
        throw;
    }
    state->done = true;
}
}  // namespace

RoutineHandle Component::StartRoutine(const std::function<Task<void>(CancellationToken)>& routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("A routine cannot start on the inactive object " + _gameObject->name());
        return {};
    }
    auto state = std::make_shared<RoutineHandle::State>();
    // Linked to the object's disable token, so the routine is cancelled either through its own
    // source or when the object is disabled.
    state->source = CancellationTokenSource::CreateLinked(GetCancellationTokenOnDisable());
    RunRoutine(routine, state).Forget();
    return RoutineHandle(state);
}

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    TouchTree();
    // Children go first so that components never outlive their parents' components.
    _children.clear();
    _components.clear();
}

// Asks each parent up to the root, where the scene must be activated too. A root without a scene
// is therefore inactive.
bool GameObject::activeInHierarchy() const {
    if (!_activeSelf) return false;
    if (_parent) return _parent->activeInHierarchy();
    return _scene && _scene->_activated;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    bool was = activeInHierarchy();
    _activeSelf = active;
    TouchTree();
    // Under an inactive parent the result is false both times, so only the object's own flag
    // changes.
    bool now = activeInHierarchy();
    SceneManager* sm = SceneManager::Current();
    if (!sm || was == now) return;
    if (now) sm->ActivateSubtree(*this);
    else sm->DeactivateSubtree(*this);
}

int GameObject::GetSiblingIndex() const {
    if (!_parent) {
        if (!_scene) return 0;
        auto& roots = _scene->_roots;
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    // The index counts places after the object is taken out: with A, B, C, moving A to 2 leaves B,
    // C and then gives B, C, A. Values outside the list are clamped to its ends.
    index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    // The pointer is moved out before the erase, which would otherwise destroy the object.
    auto node = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + index, std::move(node));
    TouchTree();
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    child->_parent = this;
    child->_scene = _scene;
    _children.push_back(std::move(child));
    TouchTree();
    return *_children.back();
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == _parent) return;
    // Placing an object under itself or a descendant would close a cycle that no scene owns and
    // that walks up the parents would never leave.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot move " + _name + " under its own descendant");
        return;
    }
    // Read before the move, because the answer depends on the old parent and scene.
    bool was = activeInHierarchy();
    std::vector<std::unique_ptr<GameObject>>* from = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    std::unique_ptr<GameObject> self;
    if (from) {
        auto it = std::find_if(from->begin(), from->end(), [this](auto& p) { return p.get() == this; });
        if (it == from->end()) return;
        self = std::move(*it);
        from->erase(it);
    }
    // Without a new parent the object becomes a root of the scene it is already in.
    Scene* target = newParent ? newParent->_scene : _scene;
    _parent = newParent;
    if (newParent) newParent->_children.push_back(std::move(self));
    else if (target) target->_roots.push_back(std::move(self));
    // The whole subtree takes over the scene pointer before activity is read again, since a root's
    // activity comes from its scene.
    SetSceneRecursive(target);
    TouchTree();
    bool now = activeInHierarchy();
    if (SceneManager* sm = SceneManager::Current(); sm && was != now) {
        if (now) sm->ActivateSubtree(*this);
        else sm->DeactivateSubtree(*this);
    }
}

// Follows names separated by slashes, one level of children per name; an empty path gives the
// object itself. The first child with a matching name is taken without going back, so with two
// children named A, "A/B" looks for B only in the first. Children waiting to be destroyed are
// passed over, so a replacement with the same name is found.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : node->_children)
            if (c->_name == part && !c->_destroyPending) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

// The walk starts at the parent, so an object is not a child of itself; SetParent tests that case
// separately.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set before the component can be woken, so its callbacks can reach the object.
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    TouchTree();
    if (SceneManager* sm = SceneManager::Current(); sm && activeInHierarchy()) sm->WakeComponent(c);
}

void GameObject::DontDestroyOnLoad() {
    // Only roots sit in a scene's list, so the call moves the whole tree that this object belongs
    // to.
    GameObject* root = this;
    while (root->_parent) root = root->_parent;
    SceneManager* sm = SceneManager::Current();
    if (!sm || root->_scene == &sm->KeepAliveScene()) return;
    Scene* from = root->_scene;
    bool was = root->activeInHierarchy();
    std::unique_ptr<GameObject> self;
    if (from) {
        auto it = std::find_if(from->_roots.begin(), from->_roots.end(), [root](auto& p) { return p.get() == root; });
        if (it == from->_roots.end()) return;
        self = std::move(*it);
        from->_roots.erase(it);
    }
    if (!self) return;
    Scene& keep = sm->KeepAliveScene();
    keep._roots.push_back(std::move(self));
    TouchTree();
    root->SetSceneRecursive(&keep);
    // A tree that was already active carries on in the new scene without being activated a second
    // time.
    if (!was && root->activeInHierarchy()) sm->ActivateSubtree(*root);
}

// Only queues the object, so the pointer is not freed by this line itself. Null, an object already
// queued and a missing scene manager are all ignored.
void Destroy(GameObject* object) {
    if (!object || object->IsDestroyPending()) return;
    if (SceneManager* sm = SceneManager::Current()) sm->QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (SceneManager* sm = SceneManager::Current()) sm->QueueDestroy(*component);
}

}  // namespace Tessark::Engine
