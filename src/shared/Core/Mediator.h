#pragma once
// The event bus of a feature: one handler per event type, called at once on the sender's
// thread; a send that nobody registered for is dropped. No unregistration and no queue.
#include <typeindex>
#include <unordered_map>

#include "shared/Core/IMediator.h"

namespace Core {

template <class TEventBase>
class Mediator : public IMediator<TEventBase> {
public:
    using typename IMediator<TEventBase>::Handler;
    using IMediator<TEventBase>::SendEvent;
    using IMediator<TEventBase>::RegisterEvent;

    Mediator() = default;

    void SendEvent(std::type_index type, const TEventBase& event) override {
        auto it = _actionMap.find(type);
        if (it == _actionMap.end() || !it->second) return;
        it->second(event);  // exceptions pass to the sender
    }
    void RegisterEvent(std::type_index type, Handler handler) override { _actionMap[type] = std::move(handler); }

private:
    std::unordered_map<std::type_index, Handler> _actionMap;
};

}  // namespace Core
