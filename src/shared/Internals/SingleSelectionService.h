#pragma once
// Holds at most one selected item of a picker and publishes it as an observable value:
// selecting the current item does nothing, otherwise the old item is deselected, the new
// one stored and selected (when not empty) and the subscribers told. Items are shared
// objects; "the same item" means the same object.
#include <functional>
#include <memory>

#include "engine/util/Reactive.h"

namespace Game::Core::Internals {

// A read-only view of an observable property.
template <class V>
class ReadOnlyReactiveProperty {
public:
    explicit ReadOnlyReactiveProperty(Tessark::Engine::ReactiveProperty<V>& property) : _property(&property) {}
    const V& Value() const { return _property->Value(); }
    // The new subscriber hears the current value at once, then every change.
    Tessark::Engine::DisposablePtr Subscribe(std::function<void(const V&)> handler) const {
        return _property->Subscribe(std::move(handler));
    }

private:
    Tessark::Engine::ReactiveProperty<V>* _property;
};

template <class T>
class SingleSelectionService {
public:
    using ItemPtr = std::shared_ptr<T>;

    SingleSelectionService() = default;
    virtual ~SingleSelectionService() = default;
    SingleSelectionService(const SingleSelectionService&) = delete;
    SingleSelectionService& operator=(const SingleSelectionService&) = delete;

    const ItemPtr& Current() const { return _current; }
    ReadOnlyReactiveProperty<ItemPtr> Selected() { return ReadOnlyReactiveProperty<ItemPtr>(_selected); }

    virtual void Select(ItemPtr item) {
        if (item == _current) return;
        if (_current) OnDeselect(_current);
        _current = std::move(item);
        if (_current) OnSelect(_current);
        _selected.SetValueAndForceNotify(_current);
    }
    virtual void Deselect() { Select(nullptr); }

protected:
    virtual void OnSelect(const ItemPtr& item) = 0;
    virtual void OnDeselect(const ItemPtr& item) = 0;

private:
    ItemPtr _current;
    Tessark::Engine::ReactiveProperty<ItemPtr> _selected{nullptr};
};

}  // namespace Game::Core::Internals
