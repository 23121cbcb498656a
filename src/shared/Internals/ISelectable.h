#pragma once
// An item that wants to hear when a selection service picks it or lets it go.

namespace Game::Core::Internals {

class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual void OnSelected() = 0;
    virtual void OnDeselected() = 0;
};

}  // namespace Game::Core::Internals
