#pragma once
// What the game flow needs of the idle ad break: starting and stopping its timer sequence.

namespace Tessark {

class IAdBreakController {
public:
    virtual ~IAdBreakController() = default;
    virtual void StartSequence() = 0;
    virtual void StopSequence() = 0;
};

}  // namespace Tessark
