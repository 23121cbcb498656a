#pragma once
// A small dependency-injection container: installers fill it with bindings (an instance,
// a single lazily made instance, an eager one, a factory), optionally under a binding id;
// objects then resolve what they need, and scene components receive it in their
// Construct through IInjectable. A container may fall back to a parent (the program-wide
// one). Resolution failures throw ResolveError naming the type and id.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Tessark::Engine {

class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DiContainer;

// Makes T from arguments known only at the call; bound with BindFactory.
template <class T, class... Args>
class PlaceholderFactory {
public:
    explicit PlaceholderFactory(std::function<std::unique_ptr<T>(Args...)> make) : _make(std::move(make)) {}
    std::unique_ptr<T> Create(Args... args) const { return _make(std::forward<Args>(args)...); }

private:
    std::function<std::unique_ptr<T>(Args...)> _make;
};

class DiContainer {
    struct Binding {
        std::function<std::shared_ptr<void>(DiContainer&)> make;
        std::shared_ptr<void> instance;
        bool nonLazy = false;
        bool resolving = false;
    };
    using Key = std::pair<std::type_index, std::string>;

public:
    explicit DiContainer(DiContainer* parent = nullptr) : _parent(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;
    void SetParent(DiContainer* parent) { _parent = parent; }

    template <class T>
    class Binder {
    public:
        Binder(DiContainer& c, Key key) : _c(c), _key(std::move(key)) {}
        Binder& WithId(std::string id) {
            auto node = _c._bindings.extract(_key);
            _key.second = std::move(id);
            node.key() = _key;
            _c._bindings.insert(std::move(node));
            return *this;
        }
        // Binds an object owned elsewhere.
        Binder& FromInstance(T& instance) {
            B().instance = std::shared_ptr<void>(static_cast<void*>(&instance), [](void*) {});
            return *this;
        }
        // Binds an object the container owns from now on.
        Binder& FromNew(std::unique_ptr<T> instance) {
            B().instance = std::shared_ptr<T>(std::move(instance));
            return *this;
        }
        // Made from a method on first resolve.
        Binder& FromMethod(std::function<std::unique_ptr<T>(DiContainer&)> make) {
            B().make = [make = std::move(make)](DiContainer& c) { return std::shared_ptr<void>(std::shared_ptr<T>(make(c))); };
            return *this;
        }
        // Made as U (T or derived from it) on first resolve, from U(DiContainer&) or U().
        template <class U>
        Binder& To() {
            B().make = [](DiContainer& c) {
                std::shared_ptr<T> p;
                if constexpr (std::is_constructible_v<U, DiContainer&>) p = std::make_shared<U>(c);
                else p = std::make_shared<U>();
                return std::shared_ptr<void>(p);
            };
            return *this;
        }
        // One instance for the container's life (the default when nothing else is said).
        Binder& AsSingle() {
            if constexpr (!std::is_abstract_v<T>) {
                if (!B().make && !B().instance) To<T>();
            }
            return *this;
        }
        // Made when the container is built rather than on first use.
        Binder& NonLazy() {
            AsSingle();
            B().nonLazy = true;
            return *this;
        }

    private:
        Binding& B() { return _c._bindings[_key]; }
        DiContainer& _c;
        Key _key;
    };

    template <class T>
    Binder<T> Bind(std::string id = {}) {
        Key key{typeid(T), std::move(id)};
        _bindings[key];
        return Binder<T>(*this, key);
    }
    // make(container, args...) -> std::unique_ptr<T>; resolve PlaceholderFactory<T, Args...>.
    template <class T, class... Args, class F>
    void BindFactory(F make, std::string id = {}) {
        auto factory = std::make_unique<PlaceholderFactory<T, Args...>>(
            [this, make = std::move(make)](Args... a) { return make(*this, std::forward<Args>(a)...); });
        Bind<PlaceholderFactory<T, Args...>>(std::move(id)).FromNew(std::move(factory));
    }

    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        if (_bindings.contains(Key{typeid(T), std::string(id)})) return true;
        return _parent && _parent->HasBinding<T>(id);
    }
    template <class T>
    T* TryResolve(std::string_view id = {}) {
        auto it = _bindings.find(Key{typeid(T), std::string(id)});
        if (it == _bindings.end()) return _parent ? _parent->TryResolve<T>(id) : nullptr;
        return static_cast<T*>(Materialise(it->second, typeid(T).name()));
    }
    template <class T>
    T& Resolve(std::string_view id = {}) {
        if (T* t = TryResolve<T>(id)) return *t;
        throw ResolveError(std::string("nothing bound for ") + typeid(T).name() +
                           (id.empty() ? "" : " with id " + std::string(id)));
    }
    // Creates every eager binding.
    void Build() {
        for (auto& [key, b] : _bindings)
            if (b.nonLazy) Materialise(b, key.first.name());
    }
    void Clear() { _bindings.clear(); }

private:
    void* Materialise(Binding& b, const char* typeName) {
        if (b.instance) return b.instance.get();
        if (!b.make) throw ResolveError(std::string("binding without a source for ") + typeName);
        if (b.resolving) throw ResolveError(std::string("circular dependency on ") + typeName);
        b.resolving = true;
        try {
            b.instance = b.make(*this);
        } catch (...) {
            b.resolving = false;
            throw;
        }
        b.resolving = false;
        return b.instance.get();
    }

    DiContainer* _parent;
    std::map<Key, Binding> _bindings;
};

// Fills a container with the bindings of one feature or scene.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace Tessark::Engine
