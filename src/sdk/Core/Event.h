#pragma once
// The callback lists the SDK raises: handlers are kept in subscription order and called
// synchronously on the raising thread. Subscriptions are identified by id so that an
// owner can drop its handler again.
#include <functional>
#include <utility>
#include <vector>

namespace CorvaneSDK::Ads::Core {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler handler) {
        _handlers.emplace_back(++_nextId, std::move(handler));
        return _nextId;
    }
    int operator+=(Handler handler) { return Subscribe(std::move(handler)); }
    void Unsubscribe(int id) {
        std::erase_if(_handlers, [id](const auto& h) { return h.first == id; });
    }
    void Clear() { _handlers.clear(); }
    bool HasSubscribers() const { return !_handlers.empty(); }
    size_t Count() const { return _handlers.size(); }
    // Calls a copy of the list, so a handler may subscribe or unsubscribe while raised.
    void Invoke(Args... args) const {
        auto copy = _handlers;
        for (auto& [id, h] : copy)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 0;
};

}  // namespace CorvaneSDK::Ads::Core
