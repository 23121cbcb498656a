#pragma once
// Base of the scene components of which one instance serves the whole program through a
// static Instance: the first to wake is published, a later one destroys its own object,
// and destroying the published one clears Instance again. A flag keeps the object alive
// across scene loads.
#include "engine/core/GameObject.h"

namespace Tessark::Util {

template <class T>
class Singleton : public Engine::Component {
public:
    // Editor data: the object that keeps the instance survives scene loads.
    bool isDontDestroyOnLoad = false;

    // The live instance of T, or nullptr before one woke or after it was destroyed.
    static T* Instance() { return _instance; }

protected:
    void Awake() override {
        if (_instance == nullptr)
            _instance = static_cast<T*>(this);
        else
            Engine::Destroy(&gameObject());
        if (isDontDestroyOnLoad) gameObject().DontDestroyOnLoad();
    }
    void OnDestroy() override {
        // A destroyed duplicate leaves the published instance in place.
        if (_instance == static_cast<T*>(this)) _instance = nullptr;
    }

private:
    static inline T* _instance = nullptr;
};

}  // namespace Tessark::Util
