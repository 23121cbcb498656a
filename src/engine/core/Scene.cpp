/*
 * Drives scenes and their objects from building to release. A load replaces the active scene, runs
 * its installers, builds its container, injects every object and only then wakes the active ones.
 * The frame passes gather due components from the keep-alive and active scenes and call them,
 * using the tree generation to tell whether earlier findings still hold, so code that changes what
 * a pass would find must call TouchTree. Destroy requests are queued and carried out by
 * FlushDestroys. Flags on each component keep its callbacks paired and in order.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/Log.h"

namespace Tessark::Engine {
namespace {
// The manager that the free Instantiate works on; not owned. Each manager remembers the one before
// it and puts it back when destroyed.
SceneManager* g_current = nullptr;

// Runs one callback and logs whatever it throws, so that a failing component does not keep the
// others from their turn. Callers set the matching flag before the call, so a one-time callback
// that threw is not tried again.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed on " + c.gameObject().name() + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed on " + c.gameObject().name());
    }
}
}  // namespace

// Frees the objects while the scene's other members still exist; no component callbacks run.
Scene::~Scene() {
    _roots.clear();
    TouchTree();
}

// The scene owns the new root; nothing is injected or woken here.
GameObject& Scene::CreateGameObject(std::string name) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    obj->_scene = this;
    _roots.push_back(std::move(obj));
    TouchTree();
    return *_roots.back();
}

// "Panel/Title" is split at the slash: "Panel" is looked up among the roots and "Title" is left to
// that root's own Find. The first root of that name not awaiting destruction decides the result;
// later ones of the same name are not tried.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : _roots)
        if (r->name() == first && !r->IsDestroyPending())
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

SceneManager::SceneManager() : _keepAlive(std::make_unique<Scene>("DontDestroyOnLoad")), _previous(g_current) {
    // This scene never goes through ActivateScene, so it is marked here; it counts as loaded from
    // the start.
    _keepAlive->_activated = true;
    TouchTree();
    g_current = this;
}

SceneManager::~SceneManager() {
    // Free without callbacks: the program calls UnloadAll first when it quits cleanly.
    _loads.clear();
    _active.reset();
    _keepAlive.reset();
    TouchTree();
    if (g_current == this) g_current = _previous;
}

SceneManager* SceneManager::Current() { return g_current; }

// Registering a name again replaces its builder.
void SceneManager::Register(std::string name, SceneBuilder builder) { _builders[std::move(name)] = std::move(builder); }

// Loads at once: on return the former scene is gone and the new one has been woken. An unknown
// name leaves the current scene in place. A builder that throws is logged, and what it had built
// until then is still activated. The manager owns the returned scene.
Scene* SceneManager::LoadScene(const std::string& name) {
    auto it = _builders.find(name);
    if (it == _builders.end()) {
        Log::Error("Unknown scene " + name);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name);
    try {
        it->second(*scene);
    } catch (const std::exception& e) {
        Log::Error("Building scene " + name + " failed: " + e.what());
    }
    Scene* raw = scene.get();
    ActivateScene(std::move(scene));
    return raw;
}

// An unknown name gives an operation that is already done and never queued, so its completed
// callback does not run.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneName = name;
    if (!_builders.contains(name)) {
        Log::Error("Unknown scene " + name);
        op->_done = true;
        return op;
    }
    _loads.push_back(op);
    return op;
}

void SceneManager::ProcessLoads() {
    // Works on a copy, since finished operations are erased from the list below and callbacks may
    // queue new loads.
    auto loads = _loads;
    for (auto& op : loads) {
        if (!op->_scene) {
            op->_scene = std::make_unique<Scene>(op->_sceneName);
            try {
                _builders[op->_sceneName](*op->_scene);
            } catch (const std::exception& e) {
                Log::Error("Building scene " + op->_sceneName + " failed: " + e.what());
            }
            op->_progress = 0.9f;
            continue;  // activation comes in a later frame at the earliest
        }
        // A built scene waits here, at progress 0.9, for as long as the caller holds activation
        // back.
        if (!op->allowSceneActivation) continue;
        ActivateScene(std::move(op->_scene));
        op->_progress = 1;
        op->_done = true;
        // Off the list and marked done before the callback, which therefore sees a finished
        // operation.
        std::erase(_loads, op);
        if (op->completed) op->completed();
    }
}

void SceneManager::ActivateScene(std::unique_ptr<Scene> scene) {
    if (_active) {
        // Moved out first, so callbacks of the dying objects find no active scene. Each DestroyNow
        // takes its root off the list, which ends the loop; roots that callbacks add to the old
        // scene meanwhile are destroyed too.
        auto old = std::move(_active);
        while (!old->_roots.empty()) DestroyNow(*old->_roots.back());
    }
    _active = std::move(scene);
    Scene& s = *_active;
    s._container.SetParent(&_project);
    // Each installer is guarded by itself: when one fails, the rest still bind.
    for (auto& installer : s._installers) {
        try {
            installer->InstallBindings(s._container);
        } catch (const std::exception& e) {
            Log::Error("Installer of scene " + s.name() + " failed: " + e.what());
        }
    }
    try {
        s._container.Build();
    } catch (const std::exception& e) {
        Log::Error("Container of scene " + s.name() + " failed: " + e.what());
    }
    // The whole scene, inactive objects included, is injected before the first Awake, so a waking
    // component can use others that already have their collaborators.
    for (auto& root : s._roots) InjectSubtree(*root, s._container);
    // Set before waking, so that wake callbacks already find this scene among the loaded ones.
    s._activated = true;
    TouchTree();
    // Waking may add roots; iterate by index over a stable snapshot.
    std::vector<GameObject*> roots;
    for (auto& r : s._roots) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->activeSelf()) ActivateSubtree(*r);
}

void SceneManager::InjectSubtree(GameObject& object, DiContainer& container) {
    for (auto& c : object._components)
        if (auto* inj = dynamic_cast<IInjectable*>(c.get()))
            Guarded(*c, "Construct", [&] { inj->InjectFrom(container); });
    for (auto& child : object._children) InjectSubtree(*child, container);
}

// Awake runs at most once, even for a disabled component, while OnEnable also needs the enabled
// flag and an active hierarchy. Those are read after Awake, which may have changed them. The flags
// go up before the calls, so a nested wake does not repeat a callback.
void SceneManager::WakeComponent(Component& c) {
    if (c._destroyPending) return;
    if (!c._awoken) {
        c._awoken = true;
        TouchTree();
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    if (c._enabled && !c._enableCalled && c._gameObject->activeInHierarchy()) {
        c._enableCalled = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void SceneManager::ActivateSubtree(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // A cancelled source stays cancelled, so an object that is switched on again needs a new one
    // for tokens taken from now on.
    if (object._disableSource.IsCancellationRequested()) object._disableSource = CancellationTokenSource();
    // Wake callbacks may add components or children, so both loops walk snapshots. The children
    // are listed only after the components have woken and so include those made in Awake.
    std::vector<Component*> comps;
    for (auto& c : object._components) comps.push_back(c.get());
    for (Component* c : comps) {
        if (!object.activeInHierarchy()) return;  // a wake callback switched it off again
        WakeComponent(*c);
    }
    std::vector<GameObject*> kids;
    for (auto& k : object._children) kids.push_back(k.get());
    // A callback may have switched a child off or moved it elsewhere in the meantime; such a child
    // is left alone.
    for (GameObject* k : kids)
        if (k->_activeSelf && k->_parent == &object) ActivateSubtree(*k);
}

// Goes by the record of OnEnable calls, not by the current active state, so each OnDisable answers
// one OnEnable. The object's token is cancelled after its own callbacks and before its children
// are visited. Children with their own flag off were inactive already and are skipped.
void SceneManager::DeactivateSubtree(GameObject& object) {
    for (auto& c : object._components)
        if (c->_enableCalled) {
            c->_enableCalled = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    object._disableSource.Cancel();
    for (auto& k : object._children)
        if (k->_activeSelf) DeactivateSubtree(*k);
}

// Marks only the object itself; its descendants are marked when DestroyNow reaches them.
void SceneManager::QueueDestroy(GameObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    TouchTree();
    _pendingObjects.push_back(&object);
}

void SceneManager::QueueDestroy(Component& component) {
    if (component._destroyPending) return;
    component._destroyPending = true;
    TouchTree();
    _pendingComponents.push_back(&component);
}

// Parents come before children, and components that never woke get no OnDestroy.
void SceneManager::DestroyComponentsOf(GameObject& object) {
    for (auto& c : object._components)
        if (c->_awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& k : object._children) DestroyComponentsOf(*k);
}

// Carries out a destruction in fixed steps: mark the subtree, OnDisable, OnDestroy, cancel tokens
// and notify, then unlink and free. The object must not be used after this returns.
void SceneManager::DestroyNow(GameObject& object) {
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o._destroyPending = true;
        for (auto& k : o._children) mark(*k);
    };
    // Marking everything first makes QueueDestroy ignore requests that callbacks make for these
    // objects; otherwise the queue would keep pointers to freed memory.
    mark(object);
    if (object.activeInHierarchy()) DeactivateSubtree(object);
    DestroyComponentsOf(object);
    std::function<void(GameObject&)> release = [&](GameObject& o) {
        o._disableSource.Cancel();
        o._destroySource.Cancel();
        if (onObjectDestroyed) onObjectDestroyed(o);
        for (auto& k : o._children) release(*k);
    };
    release(object);
    // The owner is the parent's child list or, for a root, the scene's root list.
    auto* list = object._parent ? &object._parent->_children : (object._scene ? &object._scene->_roots : nullptr);
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &object; });
        if (it != list->end()) {
            // Ownership is taken out before the erase, so the object is freed at the end of this
            // block, when the list is consistent again and the generation has moved on.
            auto owned = std::move(*it);
            list->erase(it);
            TouchTree();
        }
    }
}

void SceneManager::FlushDestroys() {
    // Callbacks may queue further destructions, which the next round picks up. The limit of 8
    // stops callbacks that keep queuing from holding up the frame forever; what is left waits for
    // the next flush.
    for (int round = 0; round < 8 && (!_pendingObjects.empty() || !_pendingComponents.empty()); ++round) {
        // Components go before objects, because freeing an object frees its components and would
        // leave pointers in this list dangling.
        auto comps = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (Component* c : comps) {
            GameObject& o = *c->_gameObject;
            if (c->_enableCalled) {
                c->_enableCalled = false;
                Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (c->_awoken) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            std::erase_if(o._components, [c](auto& p) { return p.get() == c; });
            TouchTree();
        }
        auto objs = std::move(_pendingObjects);
        _pendingObjects.clear();
        // Keeps only objects with no queued ancestor, since DestroyNow frees whole subtrees. With
        // Panel and its child Title both queued, only Panel is passed on; Title goes with it and
        // must not be touched again.
        std::vector<GameObject*> tops;
        for (GameObject* o : objs) {
            bool underPending = false;
            for (GameObject* p = o->_parent; p; p = p->_parent)
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) underPending = true;
            if (!underPending) tops.push_back(o);
        }
        for (GameObject* o : tops) DestroyNow(*o);
    }
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    if (_keepAlive) out.push_back(_keepAlive.get());
    if (_active && _active->_activated) out.push_back(_active.get());
    return out;
}

namespace {
// Below an active object a child is active with its own flag, so the walk need not climb
// back to the root for every object.
template <class F>
void WalkComponents(GameObject& o, F& f, bool activeOnly) {
    // The visitor must not change the tree, as the live lists are walked; the passes below only
    // collect pointers and make their calls afterwards.
    for (auto& c : o.components()) f(*c);
    for (size_t i = 0; i < o.childCount(); ++i)
        if (GameObject& k = o.GetChild(i); !activeOnly || k.activeSelf()) WalkComponents(k, f, activeOnly);
}
}  // namespace

template <class F>
void SceneManager::ForEachComponent(F&& f, bool activeOnly) const {
    auto visit = [&](Scene& s) {
        for (auto& r : s._roots)
            if (!activeOnly || r->activeInHierarchy()) WalkComponents(*r, f, activeOnly);
    };
    if (_keepAlive) visit(*_keepAlive);
    if (_active && _active->_activated) visit(*_active);
}

void SceneManager::RunStarts() {
    // Nothing can have become due to start while the tree stood still.
    if (_startsCheckedAt == TreeGeneration()) return;
    DueList due(_due);
    ForEachComponent(
        [&](Component& c) {
            if (c._awoken && !c._started && c._enabled && !c._destroyPending) due.push_back(&c);
        },
        true);
    // Taken before the Start calls, so changes they make cause another scan. If the scan sees
    // generation 40 and one Start runs, the tree is at 41 but 40 is stored; the next call scans
    // again, finds nothing, stores 41, and later calls return early until something changes.
    const uint64_t seen = TreeGeneration();
    for (Component* c : due) {
        // An earlier Start in this loop may have disabled, deactivated or marked this one.
        if (c->_started || !c->isActiveAndEnabled() || c->_destroyPending) continue;
        c->_started = true;
        TouchTree();
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    _startsCheckedAt = seen;
}

// Calls one frame callback on the started components due for it and returns how many were called,
// failed ones included. The list is gathered anew only when the tree generation has moved. With
// objectAlive set, components whose own object awaits destruction are left out.
template <class Call>
size_t SceneManager::RunPass(PassList& kept, uint8_t idle, bool objectAlive, const char* what, Call&& call) {
    auto stillDue = [objectAlive](const Component& c) {
        return c._enabled && !c._destroyPending && !(objectAlive && c._gameObject->_destroyPending);
    };
    if (kept.generation != TreeGeneration()) {
        kept.list.clear();
        ForEachComponent([&](Component& c) { if (c._started && !(c._idlePasses & idle) && stillDue(c)) kept.list.push_back(&c); },
                         true);
        kept.generation = TreeGeneration();
    }
    // A copy: a pass run from inside this one may build the kept list anew.
    DueList due(_due);
    for (Component* c : kept.list) due.push_back(c);
    // Once a callback moves the generation past this value, every remaining component is checked
    // again before its call. A first call to the base Update does so through Idle, and the next
    // pass then rebuilds its list without that component.
    const uint64_t built = kept.generation;
    size_t called = 0;
    for (Component* c : due)
        // While the tree stands still, every listed component is still due.
        if (TreeGeneration() == built || (c->isActiveAndEnabled() && stillDue(*c))) {
            ++called;
            Guarded(*c, what, [&] { call(*c); });
        }
    return called;
}

void SceneManager::RunUpdates() {
    _updatesCalled = RunPass(_updates, Component::IdleUpdate, true, "Update", [](Component& c) { c.Update(); });
}

void SceneManager::RunLateUpdates() {
    RunPass(_lateUpdates, Component::IdleLateUpdate, true, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void SceneManager::RunEndOfFrame() {
    // Passes false for objectAlive: components of an object destroyed during this frame still get
    // their end-of-frame call.
    RunPass(_endOfFrames, Component::IdleEndOfFrame, false, "OnEndOfFrame", [](Component& c) { c.OnEndOfFrame(); });
}

void SceneManager::BroadcastPause(bool paused) {
    std::vector<Component*> due;
    // Pausing reaches awoken components in the active hierarchy, even disabled ones; quitting
    // below also reaches those on inactive objects.
    ForEachComponent([&](Component& c) { if (c._awoken) due.push_back(&c); }, true);
    for (Component* c : due) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void SceneManager::BroadcastQuit() {
    std::vector<Component*> due;
    ForEachComponent([&](Component& c) { if (c._awoken) due.push_back(&c); }, false);
    for (Component* c : due) Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

void SceneManager::UnloadAll() {
    // Empties the queues first, while the objects they point to still exist.
    FlushDestroys();
    if (_active)
        while (!_active->_roots.empty()) DestroyNow(*_active->_roots.back());
    while (!_keepAlive->_roots.empty()) DestroyNow(*_keepAlive->_roots.back());
    // The active scene itself is released, whereas the keep-alive scene is only emptied and can be
    // used further.
    _active.reset();
    TouchTree();
}

// Depth first, the keep-alive scene before the active one; the first match wins. An object
// awaiting destruction hides its whole subtree, as does an inactive one unless includeInactive is
// set.
GameObject* SceneManager::FindByName(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (found || (!includeInactive && !o.activeInHierarchy()) || o._destroyPending) return;
        if (o.name() == name) {
            found = &o;
            return;
        }
        for (auto& k : o._children) walk(*k);
    };
    for (Scene* s : LoadedScenes())
        for (auto& r : s->_roots) walk(*r);
    return found;
}

// Builds a detached copy, without scene or callbacks. Component's copy constructor takes over only
// the enabled flag, so cloned components count as not yet woken or started, however far the
// originals have come.
std::unique_ptr<GameObject> SceneManager::CloneTree(const GameObject& original) {
    auto copy = std::make_unique<GameObject>(original._name);
    copy->_rect = original._rect;
    copy->_activeSelf = original._activeSelf;
    for (auto& c : original._components) {
        if (c->_destroyPending) continue;
        auto cloned = c->Clone();
        if (!cloned) {
            Log::Warning("A component of " + original._name + " cannot be cloned and was left out");
            continue;
        }
        cloned->_gameObject = copy.get();
        copy->_components.push_back(std::move(cloned));
    }
    for (auto& k : original._children) {
        if (k->_destroyPending) continue;
        auto child = CloneTree(*k);
        child->_parent = copy.get();
        copy->_children.push_back(std::move(child));
    }
    return copy;
}

GameObject& SceneManager::Instantiate(const GameObject& original, GameObject* parent, DiContainer* container) {
    // The copy is complete before it is attached, so a parent inside the original subtree does not
    // make the cloning recurse into its own result.
    auto copy = CloneTree(original);
    GameObject& ref = *copy;
    Scene* scene = parent ? parent->_scene : (_active ? _active.get() : _keepAlive.get());
    copy->_parent = parent;
    if (parent) parent->_children.push_back(std::move(copy));
    else scene->_roots.push_back(std::move(copy));
    ref.SetSceneRecursive(scene);
    TouchTree();
    // Injected after it has its scene and before it wakes, the same order as in a scene load.
    if (container) InjectSubtree(ref, *container);
    if (ref.activeInHierarchy()) ActivateSubtree(ref);
    return ref;
}

GameObject& Instantiate(const GameObject& original, GameObject* parent, DiContainer* container) {
    SceneManager* sm = SceneManager::Current();
    // There is no object to return a reference to without a manager, hence the exception.
    if (!sm) throw std::logic_error("Instantiate needs a scene manager");
    return sm->Instantiate(original, parent, container);
}

}  // namespace Tessark::Engine
