#pragma once
// The game flow's handle on the ad break: starting and stopping its timer loop.
#include "world/AdBreak/AdBreakController.h"
#include "world/Flow/IAdBreakController.h"

namespace Tessark {

class AdBreakFlowLink final : public IAdBreakController {
public:
    explicit AdBreakFlowLink(AdBreakController& controller) : _controller(&controller) {}
    void StartSequence() override { _controller->StartSequence(); }
    void StopSequence() override { _controller->StopSequence(); }

private:
    AdBreakController* _controller;
};

}  // namespace Tessark
