#pragma once
// A single stamp at a point of the preview world, then one frame.
#include "world/Unlock/PreviewAction.h"

namespace Tessark::Data {

class ElementTapPreviewAction final : public PreviewAction {
public:
    PixelMaterialId material = PixelMaterialId::Empty;
    float x = 0.5f;
    float y = 0.8f;
    int drawRange = 5;

    Engine::Task<void> ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                      Engine::CancellationToken token) override;
};

}  // namespace Tessark::Data
