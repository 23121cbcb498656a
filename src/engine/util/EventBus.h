#pragma once
// A typed event bus: subscribers register for an event type and receive every event of
// that type published afterwards, synchronously on the publisher's thread, in the order
// they subscribed. Game-level mediators build on it.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/util/Reactive.h"

namespace Tessark::Engine {

class EventBus {
public:
    template <class E>
    DisposablePtr Subscribe(std::function<void(const E&)> handler) {
        auto& subject = SubjectFor<E>();
        return subject.Subscribe(std::move(handler));
    }
    template <class E>
    void Publish(const E& event) {
        auto it = _subjects.find(typeid(E));
        if (it != _subjects.end()) static_cast<Subject<E>*>(it->second.get())->OnNext(event);
    }
    template <class E>
    size_t SubscriberCount() const {
        auto it = _subjects.find(typeid(E));
        return it == _subjects.end() ? 0 : static_cast<Subject<E>*>(it->second.get())->ObserverCount();
    }

private:
    template <class E>
    Subject<E>& SubjectFor() {
        auto& slot = _subjects[typeid(E)];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<Subject<E>>());
        return *static_cast<Subject<E>*>(slot.get());
    }
    std::map<std::type_index, std::shared_ptr<void>> _subjects;
};

}  // namespace Tessark::Engine
