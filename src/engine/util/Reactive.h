#pragma once
// Observable values for views and view models: subjects, observable properties that
// notify on change, commands with an observable can-execute flag, and disposable
// subscriptions collected by their owner so that a view drops every binding at once.
// Notifications are synchronous, on the caller's thread.
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Tessark::Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
using DisposablePtr = std::shared_ptr<IDisposable>;

class Disposable final : public IDisposable {
public:
    explicit Disposable(std::function<void()> onDispose) : _onDispose(std::move(onDispose)) {}
    void Dispose() override {
        if (auto f = std::exchange(_onDispose, nullptr)) f();
    }
    static DisposablePtr Create(std::function<void()> onDispose) { return std::make_shared<Disposable>(std::move(onDispose)); }

private:
    std::function<void()> _onDispose;
};

// Disposes everything added to it when disposed or destroyed; later additions to a
// disposed collection are disposed at once.
class CompositeDisposable final : public IDisposable {
public:
    ~CompositeDisposable() override { Dispose(); }
    void Add(DisposablePtr d) {
        if (!d) return;
        if (_disposed) d->Dispose();
        else _items.push_back(std::move(d));
    }
    void Dispose() override {
        _disposed = true;
        Clear();
    }
    // Disposes the current items but stays usable.
    void Clear() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& d : items) d->Dispose();
    }
    size_t Count() const { return _items.size(); }
    bool IsDisposed() const { return _disposed; }

private:
    std::vector<DisposablePtr> _items;
    bool _disposed = false;
};

inline void AddTo(DisposablePtr d, CompositeDisposable& c) { c.Add(std::move(d)); }

struct Unit {};

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;
    DisposablePtr Subscribe(Handler handler) {
        int id = _state->nextId++;
        _state->handlers.emplace(id, std::move(handler));
        std::weak_ptr<State> weak = _state;
        return Disposable::Create([weak, id] {
            if (auto s = weak.lock()) s->handlers.erase(id);
        });
    }
    void OnNext(const T& value) {
        auto handlers = _state->handlers;  // a handler may unsubscribe
        for (auto& [id, h] : handlers)
            if (_state->handlers.contains(id)) h(value);
    }
    size_t ObserverCount() const { return _state->handlers.size(); }

private:
    struct State {
        int nextId = 0;
        std::map<int, Handler> handlers;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// A value that tells its subscribers when it changes; a new subscriber hears the
// current value at once.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
    const T& Value() const { return _value; }
    void SetValue(T value) {
        if (value == _value) return;
        _value = std::move(value);
        _subject.OnNext(_value);
    }
    void SetValueAndForceNotify(T value) {
        _value = std::move(value);
        _subject.OnNext(_value);
    }
    DisposablePtr Subscribe(typename Subject<T>::Handler handler) {
        handler(_value);
        return _subject.Subscribe(std::move(handler));
    }
    // Subscribes without hearing the current value.
    DisposablePtr SubscribeChanges(typename Subject<T>::Handler handler) { return _subject.Subscribe(std::move(handler)); }

private:
    T _value{};
    Subject<T> _subject;
};

template <class T = Unit>
class ReactiveCommand {
public:
    explicit ReactiveCommand(bool canExecute = true) : CanExecute(canExecute) {}
    ReactiveProperty<bool> CanExecute;
    // Runs the subscribers when the command can execute; returns whether it did.
    bool Execute(const T& parameter = T{}) {
        if (!CanExecute.Value()) return false;
        _subject.OnNext(parameter);
        return true;
    }
    DisposablePtr Subscribe(typename Subject<T>::Handler handler) { return _subject.Subscribe(std::move(handler)); }

private:
    Subject<T> _subject;
};

}  // namespace Tessark::Engine
