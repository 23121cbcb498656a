#pragma once
// A stamp at one point of the preview world every frame for the duration (60 stamps for
// one second of data), as a finger held still.
#include "world/Unlock/PreviewAction.h"

namespace Tessark::Data {

class ElementHoldPreviewAction final : public PreviewAction {
public:
    PixelMaterialId material = PixelMaterialId::Empty;
    float x = 0.5f;
    float y = 0.8f;
    float duration = 1;
    int drawRange = 5;

    Engine::Task<void> ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                      Engine::CancellationToken token) override;
};

}  // namespace Tessark::Data
