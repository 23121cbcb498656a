#pragma once
// Scenes and the scene manager. A scene is a set of root objects plus the installers of
// its dependency container; the program has a boot scene and a gameplay scene, the
// second loaded in the background with its activation held back until asked. Objects
// flagged to be kept alive move to a keep-alive scene and survive the switch.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"

namespace Tessark::Engine {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return _name; }
    bool isLoaded() const { return _activated; }

    GameObject& CreateGameObject(std::string name);
    size_t rootCount() const { return _roots.size(); }
    GameObject& GetRoot(size_t index) const { return *_roots.at(index); }
    // The root object or descendant at a path ("Canvas/Home/Play"), active or not.
    GameObject* Find(std::string_view path) const;

    // Installers run, in order, when the scene activates.
    void AddInstaller(std::unique_ptr<Installer> installer) { _installers.push_back(std::move(installer)); }
    DiContainer& container() { return _container; }

private:
    friend class GameObject;
    friend class SceneManager;
    std::string _name;
    bool _activated = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<std::unique_ptr<Installer>> _installers;
    DiContainer _container;
};

// Progress of a background scene load. Building ends at progress 0.9; the scene then
// waits until allowSceneActivation is set, activates, and the operation is done.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation = true;
    std::function<void()> completed;

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    std::string _sceneName;
    std::unique_ptr<Scene> _scene;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneBuilder builder);
    // Builds and activates a scene now, unloading the current one.
    Scene* LoadScene(const std::string& name);
    // Starts building a scene on the next frame; it activates once allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* GetActiveScene() const { return _active.get(); }
    Scene& KeepAliveScene() { return *_keepAlive; }
    // The container scene containers fall back to (program-wide services).
    DiContainer& projectContainer() { return _project; }

    // Every component of type T in loaded scenes, active only unless includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (auto& root : s->_roots) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    // The first object with this name anywhere in the loaded scenes.
    GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
    std::vector<Scene*> LoadedScenes() const;

    // Frame loop phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunEndOfFrame();
    // Components the last Update pass called: those without an Update of their own are left
    // out once found to have none.
    size_t updatesCalled() const { return _updatesCalled; }
    void FlushDestroys();
    void ProcessLoads();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void UnloadAll();

    // Called for every object just before it is freed (tweens drop their targets).
    std::function<void(GameObject&)> onObjectDestroyed;

    // Lifecycle plumbing used by GameObject.
    void ActivateSubtree(GameObject& object);
    void DeactivateSubtree(GameObject& object);
    void WakeComponent(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    GameObject& Instantiate(const GameObject& original, GameObject* parent, DiContainer* container);

    static SceneManager* Current();

private:
    void ActivateScene(std::unique_ptr<Scene> scene);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original);
    void InjectSubtree(GameObject& object, DiContainer& container);
    void DestroyNow(GameObject& object);
    void DestroyComponentsOf(GameObject& object);
    template <class F>
    void ForEachComponent(F&& f, bool activeOnly) const;

    // The components due in a frame pass, in storage kept from pass to pass (a pass run
    // from inside another gets fresh storage).
    class DueList {
    public:
        explicit DueList(std::vector<Component*>& kept) : _kept(kept), _list(std::move(kept)) { _list.clear(); }
        ~DueList() { _kept = std::move(_list); }
        DueList(const DueList&) = delete;
        DueList& operator=(const DueList&) = delete;
        void push_back(Component* c) { _list.push_back(c); }
        auto begin() { return _list.begin(); }
        auto end() { return _list.end(); }

    private:
        std::vector<Component*>& _kept;
        std::vector<Component*> _list;
    };
    std::vector<Component*> _due;
    // The components a pass calls, in tree order, as found at a generation of the tree.
    struct PassList {
        std::vector<Component*> list;
        uint64_t generation = ~uint64_t{0};
    };
    // Returns how many components it called.
    template <class Call>
    size_t RunPass(PassList& kept, uint8_t idle, bool objectAlive, const char* what, Call&& call);
    PassList _updates, _lateUpdates, _endOfFrames;
    size_t _updatesCalled = 0;
    uint64_t _startsCheckedAt = ~uint64_t{0};

    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _keepAlive;
    std::vector<std::shared_ptr<AsyncOperation>> _loads;
    std::vector<GameObject*> _pendingObjects;
    std::vector<Component*> _pendingComponents;
    DiContainer _project;
    SceneManager* _previous;
};

}  // namespace Tessark::Engine
