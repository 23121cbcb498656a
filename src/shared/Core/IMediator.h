#pragma once
// The typed event bus interface: events derive from one base type, and a sender names the
// event type at the call. The virtual pair works on the type identity; the templates
// above it are what callers use.
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Core {

template <class TEventBase>
class IMediator {
public:
    using Handler = std::function<void(const TEventBase&)>;
    virtual ~IMediator() = default;

    // Calls the handler registered for T (the static type at the call), if any.
    template <class T>
    void SendEvent(const T& event) {
        SendEvent(std::type_index(typeid(T)), static_cast<const TEventBase&>(event));
    }
    // Keeps one handler for T, replacing an earlier one.
    template <class T>
    void RegisterEvent(std::function<void(const T&)> handler) {
        Handler erased;
        if (handler)
            // The key is T itself, so only events sent as T reach this cast.
            erased = [h = std::move(handler)](const TEventBase& e) { h(static_cast<const T&>(e)); };
        RegisterEvent(std::type_index(typeid(T)), std::move(erased));
    }

    virtual void SendEvent(std::type_index type, const TEventBase& event) = 0;
    virtual void RegisterEvent(std::type_index type, Handler handler) = 0;
};

}  // namespace Core
