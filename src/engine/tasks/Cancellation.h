#pragma once
// Cancellation for waits and tasks: a source that can be cancelled once, and tokens that
// observers hold. Scene objects own sources that fire when they are destroyed or
// deactivated, so the routines they start stop with them. Main thread only.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tessark::Engine {

// Thrown into a waiting task when its token is cancelled; a fire-and-forget task that
// ends this way is not an error and is not logged.
class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("operation cancelled") {}
};

class CancellationToken {
public:
    CancellationToken() = default;  // a token that never cancels
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Runs callback at cancellation (at once if already cancelled).
    void Register(std::function<void()> callback) const;
    static CancellationToken None() { return {}; }

private:
    friend class CancellationTokenSource;
    struct State {
        bool cancelled = false;
        std::vector<std::function<void()>> callbacks;
    };
    explicit CancellationToken(std::shared_ptr<State> s) : _state(std::move(s)) {}
    std::shared_ptr<State> _state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : _state(std::make_shared<CancellationToken::State>()) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state->cancelled; }
    void Cancel();
    // A source that is cancelled when any of the given tokens is.
    static CancellationTokenSource CreateLinked(const CancellationToken& a, const CancellationToken& b = {});

private:
    std::shared_ptr<CancellationToken::State> _state;
};

inline void CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return;
    if (_state->cancelled) {
        callback();
        return;
    }
    _state->callbacks.push_back(std::move(callback));
}

inline void CancellationTokenSource::Cancel() {
    if (_state->cancelled) return;
    _state->cancelled = true;
    auto callbacks = std::move(_state->callbacks);
    for (auto& c : callbacks) c();
}

inline CancellationTokenSource CancellationTokenSource::CreateLinked(const CancellationToken& a,
                                                                     const CancellationToken& b) {
    CancellationTokenSource linked;
    std::weak_ptr<CancellationToken::State> weak = linked._state;
    auto fire = [weak] {
        if (auto s = weak.lock()) {
            CancellationTokenSource tmp;
            tmp._state = s;
            tmp.Cancel();
        }
    };
    a.Register(fire);
    b.Register(fire);
    return linked;
}

}  // namespace Tessark::Engine
