#pragma once
// The world's "a panel covers the world" pause, as the shared popups see it: a popup stops
// the world while it is shown without depending on the world component itself.
namespace Tessark {

class IWorldPause {
public:
    virtual ~IWorldPause() = default;
    virtual bool GetUniversalPause() const = 0;
    virtual void SetUniversalPause(bool paused) = 0;
};

}  // namespace Tessark
